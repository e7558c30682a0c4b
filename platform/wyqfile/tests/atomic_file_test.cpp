#include "wyqfile/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "suite/files.h"
#include "suite/locales.h"

namespace {

using suite::test::FolderEntries;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;
namespace wf = wyq::file;

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
  return info.st_mode & 07777;
}

// An environment variable set for one test and put back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wyqfile_test.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    folder_ = pattern;
    target_ = folder_ + "/report.pdf";
    WriteWholeFile(target_, "old");
  }
  void TearDown() override { wf::RemoveTree(folder_); }

  std::string folder_;
  std::string target_;
};

// A new file takes its permissions from the umask, or 0600 when private.
TEST_F(AtomicFileTest, ANewFileTakesItsPermissionsFromTheUmaskOrPrivate) {
  struct Case { wf::Access access; bool sync; mode_t umask; mode_t expected; };
  for (const Case& c : {Case{wf::Access::Shared, false, 027, 0640}, Case{wf::Access::Shared, true, 022, 0644},
                        Case{wf::Access::Private, false, 0, 0600}}) {
    ASSERT_EQ(0, ::unlink(target_.c_str()));
    const mode_t saved = ::umask(c.umask);
    wf::WriteReplacing(target_, "new content", wf::Options{c.access, c.sync});
    ::umask(saved);
    EXPECT_EQ("new content", ReadWholeFile(target_));
    EXPECT_EQ(c.expected, modeOf(target_)) << std::oct << c.umask;
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
  }
}

// A file that is there keeps its permission bits, whatever the umask: a
// private file stays private, a shared one shared; private content written
// over a shared file leaves it readable by its owner only. The set-id and
// sticky bits are not given to the new content. The same holds when the
// writer put a file of its own in place of the temporary one (as libzip
// does) or wrote it by name (as cairo does).
TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionBits) {
  enum class Writer { kFd, kByName, kOwnFile };
  struct Case { mode_t mode; mode_t kept; };
  const Case cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0604, 0604}, {0660, 0660}, {0666, 0666},
                        {0755, 0755}, {0200, 0200}, {0620, 0620}, {04755, 0755}, {02770, 0770}, {01666, 0666}};
  for (const Case& c : cases) {
    for (const wf::Access access : {wf::Access::Shared, wf::Access::Private}) {
      for (const Writer writer : {Writer::kFd, Writer::kByName, Writer::kOwnFile}) {
        SCOPED_TRACE(std::to_string(c.mode) + (access == wf::Access::Private ? " private" : " shared") + " writer " +
                     std::to_string(static_cast<int>(writer)));
        ASSERT_EQ(0, ::chmod(target_.c_str(), c.mode));
        const mode_t saved = ::umask(c.mode == 0600 ? 0 : 077);
        {
          wf::AtomicFile file(target_, {access, false});
          switch (writer) {
            case Writer::kFd: file.Write("new"); break;
            case Writer::kByName: WriteWholeFile(file.path(), "new"); break;
            case Writer::kOwnFile: {
              const std::string own = folder_ + "/own";
              WriteWholeFile(own, "new");
              ASSERT_EQ(0, ::chmod(own.c_str(), 0666));
              ASSERT_EQ(0, ::rename(own.c_str(), file.path().c_str()));
              break;
            }
          }
          file.Commit();
        }
        ::umask(saved);
        EXPECT_EQ(access == wf::Access::Private ? c.kept & 0700 : c.kept, modeOf(target_));
        ASSERT_EQ(0, ::chmod(target_.c_str(), 0600));  // readable, whoever runs the test
        EXPECT_EQ("new", ReadWholeFile(target_));
        EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
      }
    }
  }
}

// Run as root, the file keeps its owner and group too: a user's private file
// replaced by a program run as root stays that user's, readable by no one
// else.
TEST_F(AtomicFileTest, RunAsRootAReplacedFileKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  constexpr uid_t kUser = 65534;
  constexpr gid_t kGroup = 65534;
  for (const mode_t mode : {0600, 0640}) {
    ASSERT_EQ(0, ::chown(target_.c_str(), kUser, kGroup));
    ASSERT_EQ(0, ::chmod(target_.c_str(), mode));
    wf::WriteReplacing(target_, "new");
    struct stat info {};
    ASSERT_EQ(0, ::stat(target_.c_str(), &info));
    EXPECT_EQ(kUser, info.st_uid);
    EXPECT_EQ(kGroup, info.st_gid);
    EXPECT_EQ(mode, info.st_mode & 07777);
  }
}

TEST_F(AtomicFileTest, FailureRaisesANamedErrorAndLeavesNothing) {
  const std::string missing = folder_ + "/no such folder/out.rtf";
  try {
    wf::WriteReplacing(missing, "x");
    FAIL() << "no error";
  } catch (const wf::Error& e) {
    EXPECT_EQ(ENOENT, e.code());
    EXPECT_NE(std::string::npos, std::string(e.what()).find("no such folder")) << e.what();
  }
  std::string why;
  {
    // The reason is the system's text in the C locale, whatever the host's.
    const suite::test::LocaleScope french("fr_FR.UTF-8");
    ASSERT_TRUE(french.Set()) << "the fr_FR.UTF-8 locale is missing (scripts/setup generates it)";
    EXPECT_FALSE(wf::TryWriteReplacing(missing, "x", {}, &why));
  }
  // The longest name a folder takes still gets its temporary file.
  const std::string longest = folder_ + "/" + std::string(255, 'n');
  EXPECT_TRUE(wf::TryWriteReplacing(longest, "x", {}, &why)) << why;
  ASSERT_EQ(0, ::unlink(longest.c_str()));
  EXPECT_NE(std::string::npos, why.find("No such file or directory")) << why;

  // A write cut short by the file-size limit: the old file stays, no
  // temporary file is left. Run in a child so the limit stays there.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      wf::WriteReplacing(target_, std::string(100000, 'x'));
    } catch (const wf::Error& e) {
      ::_exit(e.code() == EFBIG ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "1: reported as written, 2: another error";
  EXPECT_EQ("old", ReadWholeFile(target_));
  EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
}

// A file whose mode grants writing to no one is refused, whoever runs the
// write (the tests may run as root, whom the kernel lets write anything):
// refused when opening, or before the rename when it became so meanwhile;
// the target keeps its content and mode, no temporary file is left. A mode
// that lets someone write does not stop the owner.
TEST_F(AtomicFileTest, AFileWritableByNoOneIsKept) {
  struct Case {
    mode_t mode;
    bool at_commit;  // made read-only between opening and the rename
    bool replaced;
  };
  for (const Case& c : {Case{0444, false, false}, Case{0400, false, false}, Case{0555, false, false},
                        Case{0000, false, false}, Case{0644, true, false}, Case{0200, false, true},
                        Case{0644, false, true}}) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.at_commit ? " at commit" : ""));
    ASSERT_EQ(0, ::chmod(target_.c_str(), 0644));
    WriteWholeFile(target_, "old");
    ASSERT_EQ(0, ::chmod(target_.c_str(), c.at_commit ? 0644 : c.mode));
    bool written = false;
    try {
      wf::AtomicFile file(target_);
      file.Write("new");
      if (c.at_commit) {
        ASSERT_EQ(0, ::chmod(target_.c_str(), 0444));
      }
      file.Commit();
      written = true;
    } catch (const wf::Error& e) {
      EXPECT_EQ(EACCES, e.code());
      EXPECT_EQ(target_, e.path());
    }
    EXPECT_EQ(c.replaced, written);
    ASSERT_EQ(0, ::chmod(target_.c_str(), 0644));  // readable again, whoever runs the test
    EXPECT_EQ(c.replaced ? "new" : "old", ReadWholeFile(target_));
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
  }
}

// A file the user may not write though its mode lets someone else (another
// user's file, in a folder anyone may write, where a rename alone would
// replace it) is refused. Run as root, the write runs in a child as the
// unprivileged user "nobody".
TEST_F(AtomicFileTest, AnotherUsersFileIsKept) {
  ASSERT_EQ(0, ::chmod(folder_.c_str(), 0777));
  const bool root = ::geteuid() == 0;
  // Not root: the owner may not write, the group may.
  ASSERT_EQ(0, ::chmod(target_.c_str(), root ? 0644 : 0464));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    try {
      wf::WriteReplacing(target_, "new");
    } catch (const wf::Error& e) {
      ::_exit(e.code() == EACCES ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "1: replaced, 2: another error, 3: could not become nobody";
  ASSERT_EQ(0, ::chmod(target_.c_str(), 0644));
  EXPECT_EQ("old", ReadWholeFile(target_));
  EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
}

std::string linkText(const std::string& path) {
  char text[4096];
  const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
  return n < 0 ? std::string() : std::string(text, static_cast<size_t>(n));
}

// A path that is a symbolic link names the file to replace: the file the
// chain of links ends at is replaced (created, for a dangling link), its
// temporary file made in that file's folder, and every link stays as it
// was. A loop, or a target that is no regular file, is refused before
// anything is written; the read-only rule holds through a link.
TEST_F(AtomicFileTest, LinksAreFollowedToTheFileTheyNameAndOtherKindsRefused) {
  const std::string real = folder_ + "/real";
  ASSERT_EQ(0, ::mkdir(real.c_str(), 0700));
  ASSERT_EQ(0, ::mkfifo((folder_ + "/fifo").c_str(), 0600));
  ASSERT_EQ(0, ::mkdir((folder_ + "/folder").c_str(), 0700));
  struct Link { const char* name; std::string to; };
  const std::vector<Link> links = {
      {"one", "real/data.txt"},                 // relative, read from the link's folder
      {"chain", folder_ + "/one"},             // absolute, then the relative one
      {"dangling", "real/new.txt"},             // names a file not there yet
      {"readonly", "real/locked.txt"},
      {"loop_a", "loop_b"}, {"loop_b", "loop_a"}, {"self", "self"},
      {"device", "/dev/null"}, {"to_fifo", "fifo"}, {"to_folder", "folder"},
  };
  for (const Link& link : links) ASSERT_EQ(0, ::symlink(link.to.c_str(), (folder_ + "/" + link.name).c_str()));
  WriteWholeFile(real + "/data.txt", "old");
  WriteWholeFile(real + "/locked.txt", "old");
  ASSERT_EQ(0, ::chmod((real + "/locked.txt").c_str(), 0444));

  struct Case { const char* path; const char* written; int code; };  // written: the file that receives the text
  for (const Case& c : {Case{"one", "real/data.txt", 0}, Case{"chain", "real/data.txt", 0},
                        Case{"dangling", "real/new.txt", 0}, Case{"readonly", nullptr, EACCES},
                        Case{"loop_a", nullptr, ELOOP}, Case{"self", nullptr, ELOOP},
                        Case{"device", nullptr, EINVAL}, Case{"to_fifo", nullptr, EINVAL},
                        Case{"fifo", nullptr, EINVAL}, Case{"to_folder", nullptr, EISDIR},
                        Case{"folder", nullptr, EISDIR}}) {
    SCOPED_TRACE(c.path);
    WriteWholeFile(real + "/data.txt", "old");
    const std::string path = folder_ + "/" + c.path;
    try {
      wf::AtomicFile file(path);
      EXPECT_EQ(real + "/", file.path().substr(0, real.size() + 1));
      file.Write(c.path);
      file.Commit();
      EXPECT_EQ(0, c.code) << "written";
    } catch (const wf::Error& e) {
      EXPECT_EQ(c.code, e.code()) << e.what();
    }
    if (c.written != nullptr) {
      EXPECT_EQ(c.path, ReadWholeFile(folder_ + "/" + c.written));
    }
    for (const Link& link : links) EXPECT_EQ(link.to, linkText(folder_ + "/" + link.name)) << link.name;
    EXPECT_EQ(c.written != nullptr && std::string(c.written) == "real/data.txt" ? c.path : "old",
              ReadWholeFile(real + "/data.txt"));
    EXPECT_EQ("old", ReadWholeFile(real + "/locked.txt"));
    struct stat info {};
    ASSERT_EQ(0, ::stat("/dev/null", &info));
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(std::vector<std::string>{}, suite::test::AllFolderEntries(folder_ + "/folder"));
    ::unlink((real + "/new.txt").c_str());
  }
  std::vector<std::string> expected = {"data.txt", "locked.txt"};
  EXPECT_EQ(expected, suite::test::AllFolderEntries(real));
}

TEST_F(AtomicFileTest, StreamedFileAppearsOnlyOnCommit) {
  {
    wf::AtomicFile file(target_, {wf::Access::Private, false});
    file.Write("abandoned");
    EXPECT_EQ(folder_, file.path().substr(0, folder_.size()));
  }
  EXPECT_EQ("old", ReadWholeFile(target_));
  EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));

  // A writer that opens the file by its name (as cairo and libzip do).
  ASSERT_EQ(0, ::unlink(target_.c_str()));
  wf::AtomicFile file(target_, {wf::Access::Private, true});
  WriteWholeFile(file.path(), "by name");
  EXPECT_NE(0, ::access(target_.c_str(), F_OK));
  file.Commit();
  EXPECT_TRUE(file.committed());
  EXPECT_EQ("by name", ReadWholeFile(target_));
  EXPECT_EQ(0600u, modeOf(target_));
  EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
}

TEST_F(AtomicFileTest, TemporaryFolderIsPrivateUnderTheRuntimeFolderAndRemoved) {
  const std::string runtime = folder_ + "/run";
  const std::string tmp = folder_ + "/tmp";
  ASSERT_EQ(0, ::mkdir(runtime.c_str(), 0700));
  ASSERT_EQ(0, ::mkdir(tmp.c_str(), 0700));
  ScopedEnv tmpdir("TMPDIR", tmp.c_str());
  {
    ScopedEnv xdg("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(tmp, wf::TemporaryRoot());
  }
  ScopedEnv xdg("XDG_RUNTIME_DIR", (runtime + "/").c_str());
  std::string made;
  {
    const mode_t saved = ::umask(0);
    wf::TempFolder folder("mail");
    ::umask(saved);
    made = folder.path();
    EXPECT_EQ(runtime + "/mail.", made.substr(0, runtime.size() + 6));
    EXPECT_EQ(0700u, modeOf(made));
    WriteWholeFile(made + "/Synthèse.pdf", "x");
    ASSERT_EQ(0, ::mkdir((made + "/sub").c_str(), 0700));
    ASSERT_EQ(0, ::symlink(target_.c_str(), (made + "/sub/link").c_str()));
  }
  EXPECT_NE(0, ::access(made.c_str(), F_OK));
  EXPECT_EQ("old", ReadWholeFile(target_)) << "a link inside was followed";

  wf::TempFolder kept("kept");
  const std::string owned = kept.Release();
  EXPECT_TRUE(kept.path().empty());
  EXPECT_EQ(0, ::access(owned.c_str(), F_OK));
  EXPECT_TRUE(wf::RemoveTree(owned));
  EXPECT_TRUE(wf::RemoveTree(owned)) << "a missing folder counts as removed";
}

}  // namespace

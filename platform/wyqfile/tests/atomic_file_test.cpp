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

TEST_F(AtomicFileTest, ReplacesTheTargetWithPermissionsFromTheUmaskOrPrivate) {
  struct Case { wf::Access access; bool sync; mode_t umask; mode_t expected; };
  for (const Case& c : {Case{wf::Access::Shared, false, 027, 0640}, Case{wf::Access::Shared, true, 022, 0644},
                        Case{wf::Access::Private, false, 0, 0600}}) {
    const mode_t saved = ::umask(c.umask);
    wf::WriteReplacing(target_, "new content", wf::Options{c.access, c.sync});
    ::umask(saved);
    EXPECT_EQ("new content", ReadWholeFile(target_));
    EXPECT_EQ(c.expected, modeOf(target_)) << std::oct << c.umask;
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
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
  EXPECT_FALSE(wf::TryWriteReplacing(missing, "x", {}, &why));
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

// A target kept when read-only is refused by its mode, whoever runs the
// write (the tests may run as root, whom the kernel lets write anything):
// refused when opening, or before the rename when it became read-only
// meanwhile; the target keeps its content and mode, no temporary file is
// left. Without the option, or with a mode that lets someone write, it is
// replaced.
TEST_F(AtomicFileTest, ReadOnlyTargetIsKeptWhenAsked) {
  struct Case {
    mode_t mode;
    bool keep;
    bool at_commit;  // made read-only between opening and the rename
    bool replaced;
  };
  for (const Case& c : {Case{0444, true, false, false}, Case{0400, true, false, false},
                        Case{0644, true, true, false}, Case{0200, true, false, true},
                        Case{0644, true, false, true}, Case{0444, false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.keep ? " kept" : "") + (c.at_commit ? " at commit" : ""));
    ASSERT_EQ(0, ::chmod(target_.c_str(), 0644));
    WriteWholeFile(target_, "old");
    ASSERT_EQ(0, ::chmod(target_.c_str(), c.at_commit ? 0644 : c.mode));
    wf::Options options;
    options.keep_read_only = c.keep;
    bool written = false;
    try {
      wf::AtomicFile file(target_, options);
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
    EXPECT_EQ(c.replaced ? "new" : "old", ReadWholeFile(target_));
    if (!c.replaced) {
      EXPECT_EQ(c.at_commit ? 0444u : c.mode, modeOf(target_));
    }
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, FolderEntries(folder_));
  }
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
    wf::Options options;
    options.keep_read_only = true;
    try {
      wf::AtomicFile file(path, options);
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
  wf::AtomicFile file(target_, {wf::Access::Private, true});
  WriteWholeFile(file.path(), "by name");
  EXPECT_EQ("old", ReadWholeFile(target_));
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

// The zip command block, and the zip library stand-in packing a folder:
// entries, names as every unzip reads them, permissions, and errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "suite/files.h"
#include "suite/link_targets.h"
#include "suite/shared_targets.h"
#include "suite/zip_entries.h"
#include "vrdscreens/zip_command.h"
#include "vrdscreens/zip_message.h"
#include "wyq/cp1252.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

extern char** environ;

namespace {

// Runs a program under a UTF-8 locale; answers what it wrote on its standard
// output, or "exit <code>" when it failed.
std::string Output(std::vector<std::string> args, const std::string& scratch) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"LC_ALL=C.UTF-8", "PYTHONIOENCODING=utf-8"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "PYTHONIOENCODING=", 17) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return "cannot start " + args[0];
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(WEXITSTATUS(status));
  const std::string out = suite::test::ReadWholeFile(scratch);
  std::remove(scratch.c_str());
  return out;
}

// The block read as the zip library gets it, byte by byte: its size field
// is its real size, and every byte that no field sets (the option words of
// value 0, the padding beside the pointers) is zero after a fill over a
// block that held something else.
TEST(ZipCommandBlock, EveryByteIsWrittenOverAnOlderBlock) {
  DZipCommandBlock block;
  std::memset(&block, 0xAB, sizeof block);
  const char* archive = "/tmp/x.zip";
  const char* items = "/tmp/x/*.*";
  vrd::zip::FillCommandBlock(block, archive, items);
  unsigned char bytes[sizeof block];
  std::memcpy(bytes, &block, sizeof block);

  // What each set byte range must hold: the size and command words, the
  // three pointers, and the option words of value 1 and 5 (their slots at
  // offsets 36, 40, 44, 68, 76 and 120 of the 32-bit layout, 16 + 4 per
  // word); every other byte is zero.
  std::vector<unsigned char> expected(sizeof block, 0);
  const auto put = [&](size_t offset, const void* value, size_t size) {
    std::memcpy(expected.data() + offset, value, size);
  };
  const uint32_t size = sizeof block, command = 4;
  put(offsetof(DZipCommandBlock, structSize), &size, 4);
  put(offsetof(DZipCommandBlock, command), &command, 4);
  put(offsetof(DZipCommandBlock, zipFileName), &archive, sizeof archive);
  put(offsetof(DZipCommandBlock, itemSpec), &items, sizeof items);
  const DZipMessageCallback callback = &MessageDisplayZip;
  put(offsetof(DZipCommandBlock, messageCallback), &callback, sizeof callback);
  for (const auto& [slot, value] : std::map<int, uint32_t>{{36, 1}, {40, 5}, {44, 1}, {68, 1}, {76, 1}, {120, 1}})
    put(offsetof(DZipCommandBlock, optionWords) + static_cast<size_t>(slot - 16), &value, 4);

  EXPECT_EQ(sizeof block, 208u);
  uint32_t sizeField = 0;
  std::memcpy(&sizeField, bytes, 4);
  EXPECT_EQ(sizeField, 208u);
  for (size_t i = 0; i < sizeof block; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

TEST(ZipCommandBlock, FolderItemSpecification) {
  EXPECT_EQ(vrd::zip::FolderItemSpec("/tmp/export"), "/tmp/export/*.*");
  EXPECT_EQ(vrd::zip::FolderItemSpec("/tmp/export/"), "/tmp/export/*.*");
  EXPECT_EQ(vrd::zip::FolderItemSpec("C:\\Temp\\"), "C:\\Temp/*.*");
}

class ZipFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/vrdzip_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    items_ = root_ + "/docs";
    ASSERT_EQ(mkdir(items_.c_str(), 0700), 0);
    write(items_ + "/rapport.rtf", "{\\rtf1 Rapport}");
    write(items_ + "/annexe.pdf", std::string(3000, 'p'));
    write(items_ + "/LISEZMOI", "sans extension");
    ASSERT_EQ(mkdir((items_ + "/sous").c_str(), 0700), 0);
  }
  void TearDown() override {
    for (const char* name : {"rapport.rtf", "annexe.pdf", "LISEZMOI", "docs.zip", "Synthèse.rtf", "Barème.pdf"})
      std::remove((items_ + "/" + name).c_str());
    rmdir((items_ + "/sous").c_str());
    rmdir(items_.c_str());
    std::remove((root_ + "/docs.zip").c_str());
    rmdir(root_.c_str());
    wyq::loader::ClearHiddenForTests();
  }
  static void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  std::string root_;
  std::string items_;
};

TEST_F(ZipFolder, PacksEveryFileOfTheFolder) {
  const std::string archive = root_ + "/docs.zip";
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  const std::map<std::string, std::string> expected = {
      {"LISEZMOI", "sans extension"}, {"annexe.pdf", std::string(3000, 'p')}, {"rapport.rtf", "{\\rtf1 Rapport}"}};
  EXPECT_EQ(suite::test::ZipEntries(archive), expected);
}

TEST_F(ZipFolder, ArchiveInsideTheFolderIsReplacedAndNotPackedIntoItself) {
  const std::string archive = items_ + "/docs.zip";
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, items_ + "/*.rtf"));
  const std::map<std::string, std::string> expected = {{"rapport.rtf", "{\\rtf1 Rapport}"}};
  EXPECT_EQ(suite::test::ZipEntries(archive), expected);
}

// Names are Windows-1252 bytes; the archive holds them in UTF-8, flagged as
// such, so unzip and Python read them as they were written.
TEST_F(ZipFolder, AccentedNamesReadBackTheSameWithUnzipAndPython) {
  for (const char* name : {"rapport.rtf", "annexe.pdf", "LISEZMOI"}) std::remove((items_ + "/" + name).c_str());
  write(items_ + "/Synthèse.rtf", "{\\rtf1 Synthèse}");
  write(items_ + "/Barème.pdf", "%PDF");
  const std::string archive = root_ + "/docs.zip";
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));

  const std::string synthese = wyq::cp1252::ToUtf8("Synthèse.rtf");
  const std::string bareme = wyq::cp1252::ToUtf8("Barème.pdf");
  const std::string listing = Output({"unzip", "-l", archive}, root_ + "/out.txt");
  EXPECT_NE(listing.find(" " + synthese + "\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" " + bareme + "\n"), std::string::npos) << listing;
  const std::string names = Output({"python3", "-c",
                                    "import sys, zipfile\n"
                                    "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                    "    print(i.filename, i.flag_bits & 0x800, sep='|')\n",
                                    archive},
                                   root_ + "/out.txt");
  EXPECT_EQ(names, bareme + "|2048\n" + synthese + "|2048\n");
}

// A new archive is no more readable than the files it packs, nor than the
// folder that leads to them from the archive's.
TEST_F(ZipFolder, ArchiveOfPrivateFilesIsPrivate) {
  const mode_t saved = umask(022);
  struct Case {
    mode_t folder;
    mode_t files;
    mode_t archive;
  };
  for (const Case& c : {Case{0755, 0644, 0644}, Case{0755, 0600, 0600}, Case{0700, 0644, 0600}}) {
    ASSERT_EQ(chmod(items_.c_str(), c.folder), 0);
    for (const char* name : {"rapport.rtf", "annexe.pdf", "LISEZMOI"}) chmod((items_ + "/" + name).c_str(), c.files);
    const std::string archive = root_ + "/docs.zip";
    std::remove(archive.c_str());
    ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
    struct stat info {};
    ASSERT_EQ(stat(archive.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.archive) << std::oct << c.folder << " " << c.files;
    EXPECT_EQ(suite::test::FolderEntries(root_), (std::vector<std::string>{"docs", "docs.zip"}));
  }
  umask(saved);
}

TEST_F(ZipFolder, MissingLibraryOrFunctionIsReported) {
  const std::string archive = root_ + "/docs.zip";
  wyq::loader::HideLibraryForTests("DZIP32.DLL");
  EXPECT_FALSE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  wyq::loader::ClearHiddenForTests();
  wyq::loader::HideSymbolForTests(dzip32::kEntryName);
  EXPECT_FALSE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  EXPECT_NE(access(archive.c_str(), F_OK), 0);
}

std::vector<int> g_reported;
int recordMessage(unsigned int type, unsigned int, int code, int, char* text, char*, void*) {
  g_reported.push_back(code);
  return MessageDisplayZip(type, 0, code, 0, text, nullptr, nullptr);
}

TEST_F(ZipFolder, LibraryReportsItsErrorsThroughTheCallback) {
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);

  struct Case {
    std::string archive;
    std::string items;
    int code;
  };
  const Case cases[] = {
      {root_ + "/docs.zip", root_ + "/absent/*.*", dzip32::kFileOpenError},
      {root_ + "/absent/docs.zip", items_ + "/*.*", dzip32::kCannotWriteZip},
  };
  for (const Case& c : cases) {
    DZipCommandBlock block;
    vrd::zip::FillCommandBlock(block, c.archive.c_str(), c.items.c_str());
    block.messageCallback = &recordMessage;
    g_reported.clear();
    EXPECT_EQ(zip(&block), c.code) << c.archive;
    EXPECT_EQ(g_reported, std::vector<int>{c.code}) << c.archive;
  }
  wyq::loader::Release(library);
}

// An archive written to a symbolic link lands in the file the link names
// (created where a dangling link points) and the link stays; a FIFO or a
// folder is "cannot write the archive", told through the callback, and left
// as it is. (The documents' folders are open to all, as the files are: an
// archive others read may pack them.)
TEST_F(ZipFolder, ArchiveThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(items_.c_str(), 0755), 0);
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  const auto run = [&](const std::string& archive) {
    DZipCommandBlock block;
    const std::string spec = vrd::zip::FolderItemSpec(items_);
    vrd::zip::FillCommandBlock(block, archive.c_str(), spec.c_str());
    block.messageCallback = &recordMessage;
    g_reported.clear();
    return zip(&block);
  };
  const std::map<std::string, std::string> packed = {
      {"LISEZMOI", "sans extension"}, {"annexe.pdf", std::string(3000, 'p')}, {"rapport.rtf", "{\\rtf1 Rapport}"}};
  suite::test::LinkTargets targets(".zip");
  for (const auto& w : targets.Writable()) {
    EXPECT_EQ(run(w.path), 0) << w.path;
    EXPECT_TRUE(g_reported.empty()) << w.path;
    EXPECT_EQ(suite::test::ZipEntries(w.named), packed) << w.path;
  }
  for (const std::string& refused : targets.Refused()) {
    EXPECT_EQ(run(refused), dzip32::kCannotWriteZip) << refused;
    EXPECT_EQ(g_reported, std::vector<int>{dzip32::kCannotWriteZip}) << refused;
  }
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
  wyq::loader::Release(library);
}

// An archive written by a second user over files of another that he may
// write (libzip writing a file of its own beside the temporary one) replaces
// them, keeping who may read and write them; over one he may not write, it
// is "cannot write the archive".
TEST_F(ZipFolder, ArchiveOverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(chmod(items_.c_str(), 0755), 0);
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  const auto run = [&](const std::string& archive) {
    DZipCommandBlock block;
    const std::string spec = vrd::zip::FolderItemSpec(items_);
    vrd::zip::FillCommandBlock(block, archive.c_str(), spec.c_str());
    return zip(&block) == 0;
  };
  const auto packed = [&](const std::string& content) {
    const std::string check = root_ + "/docs.zip";
    write(check, content);
    const auto found = suite::test::ZipEntries(check);
    std::remove(check.c_str());
    return found.size() == 3 && found.count("annexe.pdf") == 1 && found.at("annexe.pdf") == std::string(3000, 'p');
  };
  suite::test::SharedTargets targets(".zip");
  EXPECT_EQ(std::vector<std::string>{}, targets.Faults(run, packed));
  wyq::loader::Release(library);
}

}  // namespace

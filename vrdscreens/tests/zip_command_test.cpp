#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "vrdscreens/zip_command.h"
#include "vrdscreens/zip_message.h"
#include "wyq/loader.h"

namespace {

TEST(ZipCommandBlock, EveryFieldIsWrittenOverAnOlderBlock) {
  DZipCommandBlock block;
  std::memset(&block, 0xAB, sizeof block);
  const char* archive = "/tmp/x.zip";
  const char* items = "/tmp/x/*.*";
  vrd::zip::FillCommandBlock(block, archive, items);
  EXPECT_EQ(block.zipFileName, archive);
  EXPECT_EQ(block.itemSpec, items);
  EXPECT_EQ(block.messageCallback, &MessageDisplayZip);

  // The image as offset -> 32-bit word; every other byte is zero.
  std::vector<uint8_t> expected(188, 0);
  const std::map<int, uint32_t> words = {{0, 188}, {4, 4},  {36, 1}, {40, 5},
                                         {44, 1},  {68, 1}, {76, 1}, {120, 1}};
  for (const auto& [offset, value] : words)
    for (int i = 0; i < 4; ++i) expected[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  const auto image = vrd::zip::CommandBlockImage(block);
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), expected);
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
    for (const char* name : {"rapport.rtf", "annexe.pdf", "LISEZMOI", "docs.zip"}) std::remove((items_ + "/" + name).c_str());
    rmdir((items_ + "/sous").c_str());
    rmdir(items_.c_str());
    std::remove((root_ + "/docs.zip").c_str());
    rmdir(root_.c_str());
    wyq::loader::ClearHiddenForTests();
  }
  static void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // Entry name -> content, read back with libzip.
  static std::map<std::string, std::string> entries(const std::string& archive) {
    std::map<std::string, std::string> found;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) return found;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
      zip_stat_t st;
      zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
      std::string content(st.size, '\0');
      zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
      zip_fread(file, content.data(), st.size);
      zip_fclose(file);
      found[st.name] = content;
    }
    zip_close(zip);
    return found;
  }

  std::string root_;
  std::string items_;
};

TEST_F(ZipFolder, PacksEveryFileOfTheFolder) {
  const std::string archive = root_ + "/docs.zip";
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  const std::map<std::string, std::string> expected = {
      {"LISEZMOI", "sans extension"}, {"annexe.pdf", std::string(3000, 'p')}, {"rapport.rtf", "{\\rtf1 Rapport}"}};
  EXPECT_EQ(entries(archive), expected);
}

TEST_F(ZipFolder, ArchiveInsideTheFolderIsReplacedAndNotPackedIntoItself) {
  const std::string archive = items_ + "/docs.zip";
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, vrd::zip::FolderItemSpec(items_)));
  ASSERT_TRUE(vrd::zip::ZipFiles(archive, items_ + "/*.rtf"));
  const std::map<std::string, std::string> expected = {{"rapport.rtf", "{\\rtf1 Rapport}"}};
  EXPECT_EQ(entries(archive), expected);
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

}  // namespace

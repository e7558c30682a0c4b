// The zip library's one function while memory runs out: run with its first
// allocation failing, then its second, and so on until it runs whole, it
// answers "cannot write the archive" through the message callback with the
// older archive as it was, or it writes the whole archive. Nothing is
// thrown, nothing leaks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "dzip32/dzip32.h"
#include "suite/allocation_faults.h"
#include "suite/files.h"
#include "suite/zip_entries.h"
#include "wyq/loader.h"

namespace {

namespace allocations = suite::test::allocations;

std::vector<int> g_reported;
int Record(unsigned int type, unsigned int, int code, int, char* text, char*, void*) {
  if (type == dzip32::kMessageText) g_reported.push_back(code);
  std::strcpy(text, "erreur");
  return 1;
}

// The command block that adds `items` to `archive`, the host's callback told.
DZipCommandBlock AddCommand(const char* archive, const char* items, DZipMessageCallback callback) {
  DZipCommandBlock block{};
  block.structSize = dzip32::kCommandBlockSize;
  block.command = dzip32::kCommandAdd;
  block.zipFileName = archive;
  block.itemSpec = items;
  block.messageCallback = callback;
  return block;
}

TEST(DZipMemory, MemoryRunningOutIsCannotWriteTheArchive) {
  char made[] = "/tmp/dzipmemXXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::filesystem::path root = made;
  std::filesystem::create_directory(root / "docs");
  const std::map<std::string, std::string> packed = {{"rapport.rtf", "{\\rtf1 Rapport}"},
                                                     {"annexe.pdf", std::string(3000, 'p')}};
  for (const auto& [name, content] : packed) std::ofstream(root / "docs" / name, std::ios::binary) << content;
  const std::string archive = (root / "docs.zip").string(), items = (root / "docs" / "*.*").string();
  const std::string older = "une archive plus ancienne";

  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  DZipCommandBlock block = AddCommand(archive.c_str(), items.c_str(), &Record);

  long failures = 0;
  for (long n = 1;; ++n) {
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << older;
    g_reported.clear();
    g_reported.reserve(4);
    allocations::FailAt(n);
    const int code = zip(&block);
    const bool failed = allocations::Disarm();
    if (code == 0) {
      EXPECT_EQ(suite::test::ZipEntries(archive), packed) << "allocation " << n;
      EXPECT_TRUE(g_reported.empty()) << "allocation " << n;
    } else {
      ++failures;
      EXPECT_EQ(code, dzip32::kCannotWriteZip) << "allocation " << n;
      EXPECT_EQ(g_reported, std::vector<int>{dzip32::kCannotWriteZip}) << "allocation " << n;
      EXPECT_EQ(suite::test::ReadWholeFile(archive), older) << "allocation " << n;
    }
    if (!failed || HasFailure()) break;
  }
  EXPECT_GT(failures, 10);
  wyq::loader::Release(library);
  std::filesystem::remove_all(root);
}

// A message callback of the host's that throws: the library answers its
// code all the same, and nothing reaches the caller.
int Throwing(unsigned int, unsigned int, int, int, char*, char*, void*) { throw std::runtime_error("hôte"); }

TEST(DZipMemory, ACallbackThatThrowsLeavesTheAnswer) {
  wyq::loader::Handle library = wyq::loader::Load("DZIP32.DLL");
  ASSERT_NE(library, nullptr);
  auto zip = reinterpret_cast<int (*)(DZipCommandBlock*)>(wyq::loader::Symbol(library, dzip32::kEntryName));
  ASSERT_NE(zip, nullptr);
  DZipCommandBlock block = AddCommand("/tmp/dzip-absent-folder/docs.zip", "/tmp/dzip-absent-folder/*.*", &Throwing);
  EXPECT_EQ(zip(&block), dzip32::kFileOpenError);
  wyq::loader::Release(library);
}

}  // namespace

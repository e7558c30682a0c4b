/*
 * Gives each test a registry of its own and short ways to open, read, export and import its keys.
 * The helpers that touch keys all go through reg, which SetUp fills, so they work only between
 * SetUp and TearDown. The text file fixture also keeps the list of paths it handed out and removes
 * them before the base TearDown destroys the registry.
 */
#include "registry_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ywn::test {

void RegistryTest::SetUp() {
  ASSERT_TRUE(CreateYwnstore());
  ASSERT_TRUE(GetYwnstore(&reg));
  reg->ResetFirstError();
  reg->SelectValue();
}

void RegistryTest::TearDown() {
  reg->SelectValue();
  reg->ResetFirstError();
  DestroyYwnstore();
}

int32_t RegistryTest::Open(const std::string& path) {
  int32_t handle = -1;
  EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, path.c_str(), &handle), YWN_OK) << path;
  return handle;
}

std::string RegistryTest::ReadString(int32_t handle, const std::string& path) {
  int32_t size = 0;
  EXPECT_EQ(reg->GetSizeData(handle, path.c_str(), &size), YWN_OK) << path;
  // The buffer takes the size the registry reports; returning through c_str() then keeps only the
  // text before the first NUL, so a counted terminator does not end up in the result.
  std::string text(static_cast<size_t>(size), '\0');
  EXPECT_EQ(reg->GetDataString(handle, path.c_str(), text.data(), size), YWN_OK) << path;
  return text.c_str();
}

int32_t RegistryTest::ReadInteger(int32_t handle, const std::string& path) {
  int32_t value = -999;
  EXPECT_EQ(reg->GetDataInteger(handle, path.c_str(), &value), YWN_OK) << path;
  return value;
}

void TextFileTest::TearDown() {
  // The result of remove is ignored: a test that exports twice lists the same name twice, and the
  // second removal finds nothing.
  for (const auto& file : files_) std::remove(file.c_str());
  RegistryTest::TearDown();
}

std::string TextFileTest::File(const std::string& name) {
  files_.push_back(TempFile(name));
  return files_.back();
}

void TextFileTest::MakeKey(const char* path) {
  int32_t handle = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, path, &handle), YWN_OK) << path;
  reg->CloseDomain(handle);
}

std::string TextFileTest::ExportOf(const char* path) {
  const std::string file = File("export.txt");
  EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, path, file.c_str(), 0), YWN_OK) << path;
  return ReadWholeFile(file);
}

int32_t TextFileTest::ImportText(const std::string& text, const char* under) {
  const std::string file = File("import.txt");
  WriteWholeFile(file, text);
  return reg->Import(DN_SETUP_HANDLE, under, file.c_str(), 0);
}

}  // namespace ywn::test

/*
 * Gives each test its own registry and shorthand for reading it back. SetUp creates the store
 * before fetching the interface, and TearDown uses that interface before destroying the store. The
 * readers record a failed call as a test failure naming the path, and still return a value.
 */
#include "registry_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "wyq/assert.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

namespace vrd::test {

void RegistryTest::SetUp() {
  ASSERT_TRUE(CreateYwnstore());
  ASSERT_TRUE(GetYwnstore(&reg));
  wyq::Assert::ClearReports();
}

void RegistryTest::TearDown() {
  wyq::loader::ClearHiddenForTests();
  reg->SelectValue();
  DestroyYwnstore();
}

bool RegistryTest::Exists(const std::string& path) { return reg->ExistKey(DN_SETUP_HANDLE, path.c_str()) == YWN_OK; }

std::string RegistryTest::ReadString(const std::string& path, int32_t handle) {
  int32_t size = 0;
  EXPECT_EQ(reg->GetSizeData(handle, path.c_str(), &size), YWN_OK) << path;
  std::string text(static_cast<size_t>(size), '\0');
  EXPECT_EQ(reg->GetDataString(handle, path.c_str(), text.data(), size), YWN_OK) << path;
  // Going through c_str() cuts the text at the first null character, so a terminator counted in
  // the size does not end up in the result.
  return text.c_str();
}

int32_t RegistryTest::ReadInteger(const std::string& path, int32_t handle) {
  int32_t value = -999;
  EXPECT_EQ(reg->GetDataInteger(handle, path.c_str(), &value), YWN_OK) << path;
  return value;
}

bool RegistryTest::ReadBoolean(const std::string& path, int32_t handle) {
  bool value = false;
  EXPECT_EQ(reg->GetDataBoolean(handle, path.c_str(), &value), YWN_OK) << path;
  return value;
}

std::string RegistryTest::ExportText(const std::string& path) {
  // One file name serves all exports of a test, so the text is read back at once.
  const std::string file = TempFile("export.txt");
  EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, path.c_str(), file.c_str(), 0), YWN_OK) << path;
  return ReadWholeFile(file);
}

}  // namespace vrd::test

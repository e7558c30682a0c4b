#include "registry_fixture.h"

#include <unistd.h>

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
  std::string text(static_cast<size_t>(size), '\0');
  EXPECT_EQ(reg->GetDataString(handle, path.c_str(), text.data(), size), YWN_OK) << path;
  return text.c_str();
}

int32_t RegistryTest::ReadInteger(int32_t handle, const std::string& path) {
  int32_t value = -999;
  EXPECT_EQ(reg->GetDataInteger(handle, path.c_str(), &value), YWN_OK) << path;
  return value;
}

}  // namespace ywn::test

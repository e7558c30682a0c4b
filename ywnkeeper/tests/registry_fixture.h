// A fresh registry for every test, and small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ywnkeeper/data_registry.h"

namespace ywn::test {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a path under DN_SETUP, failing the test when it cannot.
  int32_t Open(const std::string& path);
  std::string ReadString(int32_t handle, const std::string& path);
  int32_t ReadInteger(int32_t handle, const std::string& path);

  IDataRegistry* reg = nullptr;
};

// A file in the test's own temporary folder.
std::string TempFile(const std::string& name);
std::string ReadWholeFile(const std::string& fileName);
void WriteWholeFile(const std::string& fileName, const std::string& content);

}  // namespace ywn::test

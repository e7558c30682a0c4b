// A fresh registry for every test, and small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "suite/files.h"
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
// A file of the test temporary folder, named after the running test.
inline std::string TempFile(const std::string& name) { return suite::test::TempFile("ywn", name); }
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

}  // namespace ywn::test

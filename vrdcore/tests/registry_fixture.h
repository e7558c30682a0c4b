// A fresh data registry for each test, reached both directly and, by the
// code under test, through loading "ywnkeeper" by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "suite/files.h"
#include "ywnkeeper/data_registry.h"

namespace vrd::test {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool Exists(const std::string& path);
  std::string ReadString(const std::string& path, int32_t handle = DN_SETUP_HANDLE);
  int32_t ReadInteger(const std::string& path, int32_t handle = DN_SETUP_HANDLE);
  bool ReadBoolean(const std::string& path, int32_t handle = DN_SETUP_HANDLE);
  // Exports a key of the setup domain and returns the file's text.
  std::string ExportText(const std::string& path);

  IDataRegistry* reg = nullptr;
};

// A file of the test's own in the temporary folder.
// A file of the test temporary folder, named after the running test.
inline std::string TempFile(const std::string& name) { return suite::test::TempFile("vrd", name); }
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

}  // namespace vrd::test

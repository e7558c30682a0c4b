// A fresh registry for every test, and small helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/files.h"
#include "ywnkeeper/data_registry.h"

namespace ywn::test {

// The logger the registry writes its lines to.
inline constexpr const char* kLogger = "tessaly.ywnstore";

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

// A file of the test temporary folder, named after the running test.
inline std::string TempFile(const std::string& name) { return suite::test::TempFile("ywn", name); }
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

// Tests of the text export and import: the files they write go when the
// test ends.
class TextFileTest : public RegistryTest {
 protected:
  void TearDown() override;

  // A file of the test's, removed at its end.
  std::string File(const std::string& name);
  // A key without value at `path` under DN_SETUP.
  void MakeKey(const char* path);
  // The export text of `path` under DN_SETUP.
  std::string ExportOf(const char* path);
  // Imports `text` from a file under `under` (under DN_SETUP).
  int32_t ImportText(const std::string& text, const char* under);

 private:
  std::vector<std::string> files_;
};

}  // namespace ywn::test

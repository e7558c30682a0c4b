// Files of the tests: a path in the test temporary folder named after the
// running test, and whole-file reads and writes in binary.
#pragma once

#include <string>
#include <vector>

namespace suite::test {

// <temp folder><prefix>_<pid>_<test name>_<name>, unique per test process.
std::string TempFile(const std::string& prefix, const std::string& name);
std::string ReadWholeFile(const std::string& fileName);
void WriteWholeFile(const std::string& fileName, const std::string& content);
// The names in a folder, sorted, without those starting with '.'.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace suite::test

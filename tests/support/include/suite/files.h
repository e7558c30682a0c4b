// Files of the tests: a path in the test temporary folder named after the
// running test, whole-file reads and writes in binary, and what a program
// writes on its standard output.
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
// The same with those starting with '.' (but "." and ".."): the hidden
// files a writer may leave behind, or names made of dots.
std::vector<std::string> AllFolderEntries(const std::string& folder);
// The standard output of a program run without a shell (argv[0] looked up on
// PATH), empty when it could not be run: RunProgram's `out`.
std::string ProgramOutput(const std::vector<std::string>& argv);

// A program run to its end without a shell: its exit status (-1 when it
// could not be run or did not exit), standard output and standard error.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
ProgramRun RunProgram(const std::vector<std::string>& argv);

}  // namespace suite::test

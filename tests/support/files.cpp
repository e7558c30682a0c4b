/*
 * Gives tests file paths of their own, whole-file reads and writes, folder listings and the
 * results of programs they run. The listing without hidden names filters the full one, and
 * ProgramOutput keeps one field of what RunProgram collects through ReadWholeFile. The reading and
 * listing helpers report no errors: a file or folder that cannot be opened looks like an empty
 * one.
 */
#include "suite/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace suite::test {

std::string TempFile(const std::string& prefix, const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info != nullptr ? info->name() : "none";
  // Parameterized tests have '/' in their names, which would point into a subfolder: "Reads/0"
  // becomes "Reads_0".
  for (char& c : test) c = c == '/' ? '_' : c;
  return ::testing::TempDir() + prefix + "_" + std::to_string(::getpid()) + "_" + test + "_" + name;
}

std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteWholeFile(const std::string& fileName, const std::string& content) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> AllFolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names = AllFolderEntries(folder);
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& name) { return name[0] == '.'; }),
              names.end());
  return names;
}

std::string ProgramOutput(const std::vector<std::string>& argv) { return RunProgram(argv).out; }

ProgramRun RunProgram(const std::vector<std::string>& argv) {
  ProgramRun run;
  if (argv.empty()) return run;
  // Both streams go to files, so that neither can fill a pipe and stall.
  std::string names[2] = {::testing::TempDir() + "run_out_XXXXXX", ::testing::TempDir() + "run_err_XXXXXX"};
  int fds[2] = {-1, -1};
  // mkstemp replaces the X's in place, so names then holds the real paths read and unlinked below.
  for (int i = 0; i < 2; ++i) fds[i] = mkstemp(names[i].data());
  if (fds[0] >= 0 && fds[1] >= 0) {
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[0], 1);
      dup2(fds[1], 2);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      // execvp needs a null pointer after the last argument.
      args.push_back(nullptr);
      execvp(args[0], args.data());
      // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied from
      // the test process.
      _exit(127);
    }
    int status = 0;
    // A program ended by a signal keeps the status -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadWholeFile(names[0]);
    run.err = ReadWholeFile(names[1]);
  }
  // Also removes the one file made when the other mkstemp failed.
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) {
      close(fds[i]);
      unlink(names[i].c_str());
    }
  }
  return run;
}

}  // namespace suite::test

/*
 * Drives a forked child over two pipes, one byte each way per step. Begin writes to the go pipe,
 * the child runs one step and writes 1 or 0 to the done pipe, and End reads it, so each Begin
 * needs its End before the next.
 */
#include "suite/second_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace suite::test {
namespace {

bool ReadByte(int fd, char& byte) {
  for (;;) {
    const ssize_t n = ::read(fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool WriteByte(int fd, char byte) {
  for (;;) {
    const ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

SecondProcess::SecondProcess(std::vector<std::function<bool()>> steps) {
  int go[2], done[2];
  if (::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) std::abort();
  std::fflush(nullptr);
  _pid = ::fork();
  if (_pid < 0) std::abort();
  if (_pid == 0) {
    ::close(go[1]);
    ::close(done[0]);
    for (const std::function<bool()>& step : steps) {
      char byte = 0;
      // Fails at end of file, once the destructor closes the go pipe: steps not begun are skipped.
      // The child closed its own copy of the write end above, without which that end of file would
      // never come.
      if (!ReadByte(go[0], byte)) break;
      bool answer = false;
      try {
        answer = step();
      } catch (...) {
        answer = false;
      }
      if (!WriteByte(done[1], answer ? 1 : 0)) break;
    }
    std::fflush(nullptr);
    // None of the test program's own ends (its statics, its files) run here.
    ::_exit(0);
  }
  ::close(go[0]);
  ::close(done[1]);
  _go = go[1];
  _done = done[0];
}

SecondProcess::~SecondProcess() {
  ::close(_go);
  ::close(_done);
  // The go pipe is closed before this wait: a child waiting for its next step would otherwise
  // never end.
  int status = 0;
  while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
}

bool SecondProcess::Step() {
  Begin();
  return End();
}

void SecondProcess::Begin() { _begun = WriteByte(_go, 1); }

bool SecondProcess::End() {
  char answer = 0;
  // _begun is tested first, as reading with no step under way could block for ever.
  return _begun && ReadByte(_done, answer) && answer == 1;
}

}  // namespace suite::test

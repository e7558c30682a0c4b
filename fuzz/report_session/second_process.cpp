#include "report_session/second_process.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "support/fuzz_target.h"

namespace fuzz::session {
namespace {

bool g_second = false;

}  // namespace

bool IsHostProcess() { return !g_second; }

SecondProcess::SecondProcess(const std::function<bool()>& job) {
  const pid_t parent = ::getpid();
  std::fflush(nullptr);
  _pid = ::fork();
  if (_pid < 0) Fail("fork");
  if (_pid > 0) return;
  g_second = true;
  // The copy dies with the host's process, also when a finding ends it.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
  bool done = false;
  try {
    done = job();
  } catch (...) {
    done = false;
  }
  // Nothing of the host's process ends here: no exit handler runs.
  std::fflush(nullptr);
  ::_exit(done ? 0 : 1);
}

bool SecondProcess::Wait() {
  if (_pid < 0) return false;
  int status = 0;
  pid_t ended = -1;
  while ((ended = ::waitpid(_pid, &status, 0)) < 0 && errno == EINTR) {
  }
  _pid = -1;
  return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SecondProcess::~SecondProcess() {
  if (_pid < 0) return;
  ::kill(_pid, SIGKILL);
  Wait();
}

bool InSecondProcess(const std::function<bool()>& job) { return SecondProcess(job).Wait(); }

}  // namespace fuzz::session

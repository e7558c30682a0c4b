#include "report_session/second_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report_session/world.h"
#include "support/fuzz_target.h"

extern char** environ;

namespace fuzz::session {
namespace {

bool g_copy = false;
constexpr int kReadyDescriptor = 3;

// The process dies with the one that started it, also when a finding ends
// that one.
void DiesWithParent(pid_t parent) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
}

// A copy of this process that runs `job` and ends, with its exit handlers
// or without: its number, in this process.
pid_t Copy(const std::function<bool()>& job, bool exit_handlers) {
  const pid_t parent = ::getpid();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid > 0) return pid;
  g_copy = true;
  DiesWithParent(parent);
  World& world = World::Get();
  world.input = nullptr;
  world.log = world.workflow = world.figure = world.mail = Callback::Normal;
  bool done = false;
  try {
    done = job();
  } catch (...) {
    done = false;
  }
  std::fflush(nullptr);
  if (exit_handlers) std::exit(done ? 0 : 1);
  // Nothing of the host's process ends here: no exit handler runs.
  ::_exit(done ? 0 : 1);
}

}  // namespace

bool IsHostProcess() { return !g_copy; }

SecondProcess::SecondProcess(const char* variable, const std::string& value) {
  // The fuzzer's own variables stay with this process: the new one takes
  // no part in its fork server nor its coverage map.
  const std::string setting = std::string(variable) + "=" + value;
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "__AFL", 5) != 0 && std::strncmp(*entry, variable, std::strlen(variable)) != 0)
      environment.push_back(*entry);
  environment.push_back(const_cast<char*>(setting.c_str()));
  environment.push_back(nullptr);
  char parent[32];
  std::snprintf(parent, sizeof parent, "%d", static_cast<int>(::getpid()));
  const std::string parent_setting = std::string("FUZZ_SECOND_PARENT=") + parent;
  environment.insert(environment.end() - 1, const_cast<char*>(parent_setting.c_str()));
  char program[] = "fuzz_report_session";
  char* argv[] = {program, nullptr};
  // It says it is ready on descriptor 3, its only one beside the standard
  // ones (the write end is moved above 3 so that placing it there makes a
  // descriptor it inherits).
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) Fail("pipe2");
  const int write_end = ::fcntl(ready[1], F_DUPFD_CLOEXEC, kReadyDescriptor + 1);
  ::close(ready[1]);
  if (write_end < 0) Fail("fcntl");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, write_end, kReadyDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, kReadyDescriptor + 1);
  const int started = posix_spawn(&_pid, "/proc/self/exe", &actions, nullptr, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(write_end);
  _ready = ready[0];
  if (started != 0) {
    _pid = -1;
    Fail("the host's second process cannot be started");
  }
}

bool SecondProcess::Ready() {
  if (_ready < 0) return false;
  char byte = 0;
  ssize_t got = 0;
  while ((got = ::read(_ready, &byte, 1)) < 0 && errno == EINTR) {
  }
  ::close(_ready);
  _ready = -1;
  return got == 1;
}

void SecondProcessReady() {
  const char byte = 'R';
  if (::write(kReadyDescriptor, &byte, 1) != 1) {
    // The process that started this one sees the pipe close when it ends.
  }
  ::close(kReadyDescriptor);
}

bool SecondProcess::Wait() {
  if (_ready >= 0) {
    ::close(_ready);
    _ready = -1;
  }
  if (_pid < 0) return false;
  int status = 0;
  pid_t ended = -1;
  while ((ended = ::waitpid(_pid, &status, 0)) < 0 && errno == EINTR) {
  }
  _pid = -1;
  return ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

SecondProcess::~SecondProcess() {
  if (_pid < 0) {
    if (_ready >= 0) ::close(_ready);
    return;
  }
  ::kill(_pid, SIGKILL);
  Wait();
}

bool InSecondProcess(const std::function<bool()>& job) { return SecondProcess(Copy(job, false)).Wait(); }

bool InForkedWorker(const std::function<bool()>& job) { return SecondProcess(Copy(job, true)).Wait(); }

void SecondProcessJob(const char* variable, bool (*job)(const std::string& value)) {
  const char* value = std::getenv(variable);
  const char* parent = std::getenv("FUZZ_SECOND_PARENT");
  if (!value || !parent) return;
  g_copy = true;
  DiesWithParent(static_cast<pid_t>(std::atoi(parent)));
  bool done = false;
  try {
    done = job(value);
  } catch (...) {
    done = false;
  }
  std::fflush(nullptr);
  ::_exit(done ? 0 : 1);
}

}  // namespace fuzz::session

/*
 * Spawns a child from an argument array, then hands its pid to a detached thread that blocks in
 * waitpid. The caller learns at once only whether the spawn worked; the exit outcome comes later
 * through the callback, on that thread, so whatever the callback refers to must still be alive
 * then.
 */
#include "dialogs_OWL/start_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <utility>

extern char** environ;

namespace vrdscreens {
namespace {

// The started process, or -1 when it could not be started.
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return -1;
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers aim into `texts`, which must be complete first: a later insertion could move
  // the strings.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? pid : -1;
}

}  // namespace

void ReapInBackground(pid_t pid, ProgramEnd ended) {
  std::thread([pid, ended = std::move(ended)] {
    int status = 0;
    pid_t reaped = 0;
    // A signal handler can interrupt the wait; without the retry the child would stay unreaped and
    // its end be told as unknown.
    while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (!ended) return;
    // No status when the system has reaped the process itself (ECHILD).
    if (reaped != pid) {
      ended(ProgramOutcome::unknown);
    } else {
      ended(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramOutcome::succeeded : ProgramOutcome::failed);
    }
  }).detach();
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, ProgramEnd ended) {
  const pid_t pid = Spawn(program, arguments);
  if (pid < 0) return false;
  ReapInBackground(pid, std::move(ended));
  return true;
}

}  // namespace vrdscreens

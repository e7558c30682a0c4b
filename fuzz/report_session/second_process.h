// A second process of the host's user, as a second window of the host or a
// batch job started beside it. Either a copy of this process made at the
// moment of the step (its settings and registry as this one holds them
// then), which runs one job and ends while this one waits; or this program
// started afresh, which runs a job of its own named in its environment
// while this one goes on (nothing of this process's is shared with it: no
// descriptor, no lock). Either dies with this process, and is waited for on
// every path of this one's.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace fuzz::session {

class SecondProcess {
 public:
  // This program started afresh with `variable` set to `value` in its
  // environment: a job registered for that variable runs there before
  // anything else (see SecondProcessJob), and ends the process.
  SecondProcess(const char* variable, const std::string& value);
  // Waits until the job said it is ready (SecondProcessReady): false when
  // the process ended without saying so.
  bool Ready();
  // Waits for its end: true when it ended with status 0.
  bool Wait();
  // Not waited for: killed, then waited for.
  ~SecondProcess();
  SecondProcess(const SecondProcess&) = delete;
  SecondProcess& operator=(const SecondProcess&) = delete;

 private:
  explicit SecondProcess(pid_t pid) : _pid(pid) {}
  friend bool InSecondProcess(const std::function<bool()>& job);
  friend bool InForkedWorker(const std::function<bool()>& job);
  pid_t _pid = -1;
  int _ready = -1;  // the read end of the pipe the job says it is ready on
};

// Runs `job` in a copy of this process and waits for its end (this process
// does nothing meanwhile): true when the job answered true there. The copy's
// host takes no step of its own (its callbacks behave normally).
bool InSecondProcess(const std::function<bool()>& job);

// The same in a copy made as a host forks a worker or a print job's child:
// the copy ends with exit(), so every exit handler of this process and of
// the libraries it holds runs there, as in such a child. True when the job
// answered true there and the copy ended with status 0.
bool InForkedWorker(const std::function<bool()>& job);

// In this program started afresh with `variable` in its environment: runs
// `job` with its value and ends the process (status 0 when the job answered
// true); nothing otherwise. Called from a constructor of the program's own,
// before its main.
void SecondProcessJob(const char* variable, bool (*job)(const std::string& value));
// In such a job: tells the process that started it that it is ready.
void SecondProcessReady();

// Whether this is the process the host started (not a copy).
bool IsHostProcess();

}  // namespace fuzz::session

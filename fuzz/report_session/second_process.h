// A second process of the host's user, as a second window of the host or a
// batch job started beside it: a copy of this process made at the moment of
// the step (its settings and registry as this one holds them then), which
// runs one job of its own and ends. It dies with this process, and is
// waited for on every path of this one's.
#pragma once

#include <sys/types.h>

#include <functional>

namespace fuzz::session {

class SecondProcess {
 public:
  // Starts the copy; it runs `job` and ends with status 0 when the job
  // answered true, 1 when it answered false or threw.
  explicit SecondProcess(const std::function<bool()>& job);
  // Waits for its end: true when it ended with status 0.
  bool Wait();
  // Not waited for: killed, then waited for.
  ~SecondProcess();
  SecondProcess(const SecondProcess&) = delete;
  SecondProcess& operator=(const SecondProcess&) = delete;

 private:
  pid_t _pid = -1;
};

// Runs `job` in a second process and waits for its end (this process does
// nothing meanwhile): true when the job answered true there.
bool InSecondProcess(const std::function<bool()>& job);

// Whether this is the process the host started (not a second process).
bool IsHostProcess();

}  // namespace fuzz::session

// What the user met during one output run of the host: the windows' scripts
// note it, and the host step compares it with the run's answer.
#pragma once

#include <string>
#include <vector>

namespace fuzz::session {

struct Outcome {
  bool preview_shown = false;
  // The user cancelled a window or the run itself somewhere.
  bool cancelled = false;
  // The files the save dialog was answered with.
  std::vector<std::string> files;
};

// The run in progress, innermost first; null outside any run.
Outcome* CurrentOutcome();

// One run: its outcome is the current one while it lives.
class RunScope {
 public:
  RunScope();
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  Outcome outcome;

 private:
  Outcome* _outer;
};

}  // namespace fuzz::session

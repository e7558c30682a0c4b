// A second process of the test program (made by fork, so holding what the
// test held then, as a second window of a host started at that moment),
// whose steps run one at a time at the moment the test lets each run: the
// test and the second process never run at once, whatever the scheduling.
#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

namespace suite::test {

class SecondProcess {
 public:
  // Starts the process; it waits for the first step.
  explicit SecondProcess(std::vector<std::function<bool()>> steps);
  // Lets the steps not run yet go, and waits for the process's end.
  ~SecondProcess();
  SecondProcess(const SecondProcess&) = delete;
  SecondProcess& operator=(const SecondProcess&) = delete;

  // Runs the next step in the second process and waits until it ended: its
  // answer; false when it threw, or the process is gone.
  bool Step();
  // The same in two halves, for a step that waits for what the test does
  // meanwhile: Begin lets it run, End waits for its answer.
  void Begin();
  bool End();

 private:
  pid_t _pid = -1;
  int _go = -1;    // written by the test: run the next step
  int _done = -1;  // written by the second process: the step's answer
  bool _begun = false;
};

}  // namespace suite::test

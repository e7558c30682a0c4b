// A window of the class library's tests that notes what reaches it: its
// idle passes, its closings and the messages it is sent (besides the
// library's own record of them).
#pragma once

#include <cstdint>
#include <vector>

#include "owl/controls.h"

namespace owl::test {

class NotingWindow : public OWL::TWindowEx {
 public:
  explicit NotingWindow(OWL::TWindow* parent = nullptr) : OWL::TWindowEx(parent) {}
  ~NotingWindow() override {
    if (IsCreated()) Destroy();
  }
  bool IdleAction(int32_t idleCount) override {
    ++idle_passes;
    return OWL::TWindowEx::IdleAction(idleCount);
  }
  void Destroy(int32_t retval = 0) override {
    ++closings;
    OWL::TWindowEx::Destroy(retval);
  }
  // The messages of `msg` received.
  int32_t Count(uint32_t msg) const {
    int32_t n = 0;
    for (const OWL::Message& m : Received())
      if (m.msg == msg) ++n;
    return n;
  }
  int32_t idle_passes = 0;
  int32_t closings = 0;
};

}  // namespace owl::test

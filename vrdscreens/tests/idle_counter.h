// A window of class Base that notes the idle passes it is given.
#pragma once

#include <cstdint>
#include <vector>

namespace vrdscreens::test {

template <class Base>
class IdleCounter : public Base {
 public:
  using Base::Base;
  bool IdleAction(int32_t idleCount) override {
    counts.push_back(idleCount);
    return Base::IdleAction(idleCount);
  }
  std::vector<int32_t> counts;
};

}  // namespace vrdscreens::test

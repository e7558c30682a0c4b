#include "letting_go.h"

#include <deque>

namespace kwz {
namespace {

struct Waiting {
  bool draining = false;
  std::deque<TValeur> values;
};

Waiting& waiting() {
  thread_local Waiting w;
  return w;
}

}  // namespace

void LetGo(std::vector<TValeur>&& objects) {
  Waiting& w = waiting();
  for (TValeur& v : objects) w.values.push_back(static_cast<TValeur&&>(v));
  objects.clear();
  if (w.draining) return;
  w.draining = true;
  while (!w.values.empty()) {
    // Out of the queue before it goes: its release may add to the queue.
    const TValeur going(static_cast<TValeur&&>(w.values.front()));
    w.values.pop_front();
  }
  w.draining = false;
}

}  // namespace kwz

#include "letting_go.h"

#include <deque>
#include <new>

namespace kwz {
namespace {

struct Waiting {
  bool draining = false;
  std::deque<TValeur> values;
};

// This thread's values waiting to be let go of; null when there is no
// memory to make the queue.
Waiting* waiting() noexcept {
  try {
    thread_local Waiting w;
    return &w;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void LetGo(std::vector<TValeur>&& objects) noexcept {
  Waiting* w = waiting();
  for (TValeur& v : objects) {
    try {
      if (w != nullptr) {
        w->values.push_back(static_cast<TValeur&&>(v));
        continue;
      }
    } catch (const std::bad_alloc&) {
    }
    // No room to wait: it goes now (a chain below it then takes a call per level).
    const TValeur going(static_cast<TValeur&&>(v));
  }
  objects.clear();
  if (w == nullptr || w->draining) return;
  w->draining = true;
  while (!w->values.empty()) {
    // Out of the queue before it goes: its release may add to the queue.
    const TValeur going(static_cast<TValeur&&>(w->values.front()));
    w->values.pop_front();
  }
  w->draining = false;
}

}  // namespace kwz

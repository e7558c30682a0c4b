#include "letting_go.h"

#include <deque>
#include <new>

namespace kwz {
namespace {

// Whether this thread's queue is gone: once the thread's objects are
// destroyed (at its end, or at the process's exit before the objects of
// static storage), values go at once, as a host's server kept in static
// storage lets go of its own at exit. Trivially destroyed, it stays
// readable as long as the thread runs.
thread_local bool t_queueGone = false;

struct Waiting {
  Waiting() = default;
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
  // Before the values still there go: what they let go of goes at once.
  ~Waiting() { t_queueGone = true; }

  bool draining = false;
  std::deque<TValeur> values;
};

// This thread's values waiting to be let go of; null when there is no
// memory to make the queue, or it is gone.
Waiting* waiting() noexcept {
  if (t_queueGone) return nullptr;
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

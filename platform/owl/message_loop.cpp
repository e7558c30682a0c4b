#include "owl/message_loop.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "closing.h"
#include "latest.h"

namespace OWL {
namespace {

std::vector<std::pair<TWindow*, Message>> g_posted;

struct Waiting {
  HWND window;
  Message message;
};
std::deque<Waiting>& queue() {
  static auto* const q = new std::deque<Waiting>;  // never destroyed: see window.cpp
  return *q;
}

// The messages posted from other threads, until the loop takes them into its
// queue. Never destroyed: a thread may post while the process ends.
struct Inbox {
  std::mutex lock;
  std::deque<Waiting> waiting;
};
Inbox& inbox() {
  static Inbox* box = new Inbox;
  return *box;
}

// A running timer; each setting has its own serial number.
struct Timer {
  HWND window;
  uint32_t id;
  uint32_t elapse;
  uint32_t waited;
  uint64_t serial;
};
std::vector<Timer>& timers() {
  static auto* const t = new std::vector<Timer>;  // never destroyed: see window.cpp
  return *t;
}
uint64_t g_next_serial = 1;

Timer* RunningTimer(uint64_t serial) {
  for (Timer& t : timers())
    if (t.serial == serial) return &t;
  return nullptr;
}

// The window still open behind a native handle, or null.
TWindowEx* OpenWindow(HWND handle) {
  auto* window = dynamic_cast<TWindowEx*>(GetWindowPtr(handle));
  return window && window->IsCreated() ? window : nullptr;
}

}  // namespace

void PostMessage(TWindow* target, uint32_t msg, intptr_t wparam, intptr_t lparam) {
  KeepLatest(g_posted, {target, {msg, wparam, lparam}});
  if (target && target->GetHandle() && target->IsCreated())
    queue().push_back({target->GetHandle(), {msg, wparam, lparam}});
}

namespace {
void Forget(std::deque<Waiting>& waiting, HWND handle) {
  waiting.erase(std::remove_if(waiting.begin(), waiting.end(), [&](const Waiting& w) { return w.window == handle; }),
                waiting.end());
}

// The messages posted from other threads join the queue.
void TakeInbox() {
  Inbox& box = inbox();
  std::deque<Waiting> taken;
  {
    std::lock_guard<std::mutex> guard(box.lock);
    taken.swap(box.waiting);
  }
  for (const Waiting& w : taken) {
    KeepLatest(g_posted, {GetWindowPtr(w.window), w.message});
    queue().push_back(w);
  }
}
}  // namespace

void PostMessage(HWND target, uint32_t msg, intptr_t wparam, intptr_t lparam) {
  Inbox& box = inbox();
  {
    std::lock_guard<std::mutex> guard(box.lock);
    box.waiting.push_back({target, {msg, wparam, lparam}});
  }
}

void ForgetWindow(HWND handle) {
  Forget(queue(), handle);
  {
    Inbox& box = inbox();
    std::lock_guard<std::mutex> guard(box.lock);
    Forget(box.waiting, handle);
  }
  auto& all = timers();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const Timer& t) { return t.window == handle; }), all.end());
}
const std::vector<std::pair<TWindow*, Message>>& PostedMessages() { return g_posted; }
void ClearPostedMessages() { g_posted.clear(); }

void DeliverPostedMessages() {
  for (TakeInbox(); !queue().empty(); TakeInbox()) {
    const Waiting waiting = queue().front();
    queue().pop_front();
    if (TWindowEx* window = OpenWindow(waiting.window))
      window->WindowProc(waiting.message.msg, waiting.message.wparam, waiting.message.lparam);
  }
}

namespace {
// Whether a window above `window` is open: its idle action then reaches
// `window` through its children, whether those in between are open or not.
bool UnderAnOpenWindow(const TWindow* window) {
  for (const TWindow* w = window->GetParentO(); w; w = w->GetParentO())
    if (w->IsCreated()) return true;
  return false;
}
}  // namespace

void RunDry() {
  DeliverPostedMessages();
  // The invalid parts of the windows are painted.
  for (TWindow* window : OpenWindows())
    if (auto* painted = dynamic_cast<TWindowEx*>(window)) painted->UpdateWindow();
  // The open windows with no open window above them hand the idle action
  // down to theirs; a window closed by an earlier one's idle action is
  // skipped.
  std::vector<std::pair<HWND, TWindow*>> tops;
  for (TWindow* window : OpenWindows())
    if (!UnderAnOpenWindow(window)) tops.emplace_back(window->GetHandle(), window);
  for (const auto& [handle, window] : tops)
    if (GetWindowPtr(handle) == window && window->IsCreated()) window->IdleAction(0);
}

bool TWindowEx::SetTimer(uint32_t id, uint32_t elapse) {
  if (!GetHandle()) return false;
  KillTimer(id);
  timers().push_back({GetHandle(), id, elapse, 0, g_next_serial++});
  return true;
}

void TWindowEx::KillTimer(uint32_t id) {
  auto& all = timers();
  all.erase(
      std::remove_if(all.begin(), all.end(), [&](const Timer& t) { return t.window == GetHandle() && t.id == id; }),
      all.end());
}

bool TWindowEx::TimerRunning(uint32_t id) const {
  if (!GetHandle() || !OpenWindow(GetHandle())) return false;
  return std::any_of(timers().begin(), timers().end(),
                     [&](const Timer& t) { return t.window == GetHandle() && t.id == id; });
}

void LetTimePass(uint32_t milliseconds) {
  // The timers of windows no longer open have ended with them.
  auto& all = timers();
  all.erase(std::remove_if(all.begin(), all.end(), [](const Timer& t) { return !OpenWindow(t.window); }), all.end());
  // The timers running now; one killed or set again by an earlier WM_TIMER
  // goes off no more in this time.
  std::vector<uint64_t> running;
  for (const Timer& t : all) running.push_back(t.serial);
  for (uint64_t serial : running) {
    Timer* timer = RunningTimer(serial);
    if (!timer) continue;
    const uint32_t waited = timer->waited + milliseconds;
    const uint32_t periods = timer->elapse > 0 ? waited / timer->elapse : 1;
    timer->waited = timer->elapse > 0 ? waited % timer->elapse : 0;
    const HWND handle = timer->window;
    const uint32_t id = timer->id;
    for (uint32_t i = 0; i < periods && RunningTimer(serial); ++i)
      if (TWindowEx* window = OpenWindow(handle)) window->WindowProc(WM_TIMER, static_cast<intptr_t>(id), 0);
  }
}

}  // namespace OWL

// The application's message loop, headless: messages posted to windows wait
// in a queue until the loop delivers them; once the user's input is handled
// the loop runs dry, delivering what was posted and letting every open
// window go idle, which is when command enablers set their controls' states.
// Window timers, and the time that passes for them (only when told: there is
// no clock).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "owl/controls.h"

namespace OWL {

// A message posted to a window: it waits until the loop delivers it, to its
// window when that window is still open (a window closed or deleted
// meanwhile, or one that never had a native window, does not get it). Every
// message posted is also recorded, delivered or not.
void PostMessage(TWindow* target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
const std::vector<std::pair<TWindow*, Message>>& PostedMessages();
void ClearPostedMessages();
// Delivers the messages waiting, in the order they were posted, those
// posted while they are delivered included.
void DeliverPostedMessages();

// The loop has handled the user's input and finds its queue empty: the
// messages posted meanwhile are delivered, then every open window goes idle
// (TWindow::IdleAction with the count 0, given to the windows whose parent
// is not open, which hand it down to their children).
void RunDry();

// `milliseconds` pass: each running timer sends its window WM_TIMER (the
// timer's id in the first parameter) once for every period that has elapsed
// since it was set or last went off. Timers are set and killed by their
// windows (TWindowEx::SetTimer, KillTimer); a window's timers end with it.
void LetTimePass(uint32_t milliseconds);

// The system's double-click time, in milliseconds.
constexpr uint32_t kDoubleClickTime = 500;
inline uint32_t GetDoubleClickTime() { return kDoubleClickTime; }

}  // namespace OWL

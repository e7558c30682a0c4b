// The application's message loop, headless: messages posted to windows wait
// in a queue until the loop delivers them; once the user's input is handled
// the loop runs dry, delivering what was posted, painting what was
// invalidated and letting every open window go idle, which is when command
// enablers set their controls' states.
// Window timers, and the time that passes for them (only when told: there is
// no clock).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "owl/controls.h"

namespace OWL {

// A message posted to a window: it waits until the loop delivers it to its
// window. A window that is not open when the message is posted, or that is
// closed or deleted before it is delivered, never gets it, even when it is
// opened again meanwhile. The latest messages posted are also recorded,
// delivered or not (the older half goes once 512 are kept).
void PostMessage(TWindow* target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
const std::vector<std::pair<TWindow*, Message>>& PostedMessages();
void ClearPostedMessages();
// Delivers the messages waiting, in the order they were posted, those
// posted while they are delivered included.
void DeliverPostedMessages();

// A message posted to the native window `target` from any thread (the
// system's PostMessage): it joins the loop's queue the next time the loop
// delivers what was posted, and is recorded then; it reaches the window
// unless the window is not open then, or was closed meanwhile.
void PostMessage(HWND target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);

// The loop has handled the user's input and finds its queue empty: the
// messages posted meanwhile are delivered, the invalid parts of the open
// windows are painted (TWindowEx::UpdateWindow), then every open window goes
// idle once: TWindow::IdleAction with the count 0 is given to the open
// windows that have no open window above them, which hand it down to their
// children.
void RunDry();

// `milliseconds` pass: each running timer sends its window WM_TIMER (the
// timer's id in the first parameter) once for every period that has elapsed
// since it was set or last went off. Timers are set and killed by their
// windows (TWindowEx::SetTimer, KillTimer); a window's timers end when it
// closes or is deleted (and do not come back when it is opened again).
void LetTimePass(uint32_t milliseconds);

// The system's double-click time, in milliseconds.
constexpr uint32_t kDoubleClickTime = 500;
inline uint32_t GetDoubleClickTime() { return kDoubleClickTime; }

}  // namespace OWL

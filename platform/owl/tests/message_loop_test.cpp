// The message loop keeps what its header promises: each time it runs dry
// every open window goes idle once, a posted message reaches only a window
// that stayed open from its posting to its delivery, timers end with their
// window, and a window closes with its children.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "noting_window.h"
#include "owl/message_loop.h"

namespace owl::test {
namespace {

// Window trees: each window's parent (an index of an earlier window, -1 for
// none) and whether it is opened.
struct TreeWindow {
  int32_t parent;
  bool open;
};

TEST(MessageLoop, RunningDryGivesEachOpenWindowOneIdlePass) {
  const struct {
    const char* name;
    std::vector<TreeWindow> tree;
  } cases[] = {
      {"a window alone", {{-1, true}}},
      {"a child under its open parent", {{-1, true}, {0, true}}},
      {"a child under a parent never opened", {{-1, false}, {0, true}}},
      {"a closed window between two open ones", {{-1, true}, {0, false}, {1, true}}},
      {"two closed levels", {{-1, true}, {0, false}, {1, false}, {2, true}, {2, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<NotingWindow>> windows;
    for (const TreeWindow& w : c.tree)
      windows.push_back(std::make_unique<NotingWindow>(w.parent < 0 ? nullptr : windows[w.parent].get()));
    for (size_t i = 0; i < windows.size(); ++i)
      if (c.tree[i].open) windows[i]->Create();
    OWL::RunDry();
    // The passes the open windows took, in the order of the tree.
    std::vector<int32_t> passes;
    for (size_t i = 0; i < windows.size(); ++i)
      if (c.tree[i].open) passes.push_back(windows[i]->idle_passes);
    EXPECT_EQ(passes, std::vector<int32_t>(passes.size(), 1));
    // Children go before their parents.
    while (!windows.empty()) windows.pop_back();
  }
}

// A message posted to a window and a timer set on it, then something happens
// to the window before the loop delivers the message and time passes.
TEST(MessageLoop, PostedMessagesAndTimersEndWithTheirWindow) {
  constexpr uint32_t kMessage = OWL::WM_USER + 7;
  using Step = std::function<void(NotingWindow & parent, NotingWindow & window)>;
  const struct {
    const char* name;
    Step before_posting, before_delivery;
    int32_t messages, timer_ticks;
  } cases[] = {
      {"open throughout", nullptr, nullptr, 1, 2},
      {"closed", nullptr, [](NotingWindow&, NotingWindow& w) { w.Destroy(); }, 0, 0},
      {"closed and opened again", nullptr,
       [](NotingWindow&, NotingWindow& w) {
         w.Destroy();
         w.Create();
       },
       0, 0},
      {"closed with its parent", nullptr, [](NotingWindow& p, NotingWindow&) { p.Destroy(); }, 0, 0},
      {"posted while closed, then opened", [](NotingWindow&, NotingWindow& w) { w.Destroy(); },
       [](NotingWindow&, NotingWindow& w) { w.Create(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotingWindow parent;
    NotingWindow window(&parent);
    parent.Create();
    window.Create();
    ASSERT_TRUE(window.SetTimer(3, 50));
    if (c.before_posting) c.before_posting(parent, window);
    OWL::PostMessage(&window, kMessage);
    if (c.before_delivery) c.before_delivery(parent, window);
    OWL::RunDry();
    OWL::LetTimePass(100);
    EXPECT_EQ(window.Count(kMessage), c.messages);
    EXPECT_EQ(window.Count(WM_TIMER), c.timer_ticks);
    EXPECT_EQ(window.TimerRunning(3), c.timer_ticks > 0);
  }
}

// A message posted from another thread waits for the loop, which delivers it
// on its own thread, to a window still open then, and records it as it takes
// it.
TEST(MessageLoop, MessagesPostedFromAnotherThreadWaitForTheLoop) {
  constexpr uint32_t kMessage = OWL::WM_USER + 8;
  const struct {
    const char* name;
    bool closed_before_delivery;
    int32_t messages;
  } cases[] = {{"open throughout", false, 1}, {"closed before the loop ran", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotingWindow window;
    window.Create();
    const HWND handle = window.GetHandle();
    std::thread([handle] { OWL::PostMessage(handle, kMessage, 5); }).join();
    EXPECT_EQ(window.Count(kMessage), 0);  // not before the loop runs
    OWL::ClearPostedMessages();
    if (c.closed_before_delivery) window.Destroy();
    OWL::RunDry();
    EXPECT_EQ(window.Count(kMessage), c.messages);
    if (c.messages == 1) {
      EXPECT_EQ(window.Received().back().wparam, 5);
      ASSERT_EQ(OWL::PostedMessages().size(), 1u);
      EXPECT_EQ(OWL::PostedMessages()[0].first, &window);
    }
  }
}

// Closing a window closes its open children, theirs too, each through its
// own closing; the mouse capture and the keyboard focus held below it are
// freed; the windows above it stay open.
TEST(MessageLoop, AWindowClosesWithItsChildren) {
  NotingWindow top, window(&top), child(&window), grandchild(&child), unopened(&window);
  for (NotingWindow* w : {&top, &window, &child, &grandchild}) w->Create();
  OWL::SetCapture(grandchild.GetHandle());
  OWL::SetFocus(child.GetHandle());
  window.Destroy(7);
  EXPECT_TRUE(top.IsCreated());
  for (const NotingWindow* w : {&window, &child, &grandchild}) {
    EXPECT_FALSE(w->IsCreated());
    EXPECT_EQ(w->closings, 1);
  }
  EXPECT_EQ(unopened.closings, 0);
  EXPECT_EQ(window.GetRetval(), 7);
  EXPECT_EQ(OWL::GetCapture(), nullptr);
  EXPECT_EQ(OWL::GetFocus(), nullptr);
  EXPECT_EQ(child.Count(WM_KILLFOCUS), 0);  // a window closed is not told it loses the focus
}

}  // namespace
}  // namespace owl::test

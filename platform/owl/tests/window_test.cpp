// What a window of the class library holds and how it is told of it: the
// keyboard focus, its background colour and font, an edit control's
// selection, and what is drawn on it outside its painting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "noting_window.h"
#include "owl/edit.h"
#include "owl/message_loop.h"

namespace owl::test {
namespace {

intptr_t Handle(const OWL::TWindow& w) { return reinterpret_cast<intptr_t>(w.GetHandle()); }

// The focus messages a window received: "set <other>" or "kill <other>",
// the other window named by `names`.
std::vector<std::string> FocusMessages(const NotingWindow& w, const std::vector<const OWL::TWindow*>& names) {
  auto name = [&](intptr_t handle) {
    for (size_t i = 0; i < names.size(); ++i)
      if (Handle(*names[i]) == handle) return std::to_string(i);
    return std::string(handle ? "?" : "none");
  };
  std::vector<std::string> seen;
  for (const OWL::Message& m : w.Received()) {
    if (m.msg == WM_SETFOCUS) seen.push_back("set " + name(m.wparam));
    if (m.msg == WM_KILLFOCUS) seen.push_back("kill " + name(m.wparam));
  }
  return seen;
}

TEST(Window, FocusTellsTheWindowLosingItThenTheOneGettingIt) {
  NotingWindow a, b;
  a.Create();
  b.Create();
  const std::vector<const OWL::TWindow*> names{&a, &b};
  OWL::SetFocus(nullptr);
  EXPECT_EQ(a.SetFocus(), nullptr);
  EXPECT_EQ(OWL::SetFocus(b.GetHandle()), a.GetHandle());
  EXPECT_EQ(b.SetFocus(), b.GetHandle());  // to the window that has it: nobody is told
  EXPECT_EQ(FocusMessages(a, names), (std::vector<std::string>{"set none", "kill 1"}));
  EXPECT_EQ(FocusMessages(b, names), (std::vector<std::string>{"set 0"}));
  b.Destroy();
  EXPECT_EQ(OWL::GetFocus(), nullptr);
  EXPECT_EQ(FocusMessages(b, names), (std::vector<std::string>{"set 0"}));
}

// A window that gives the focus to another one when it loses it.
class Handing : public NotingWindow {
 public:
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
    const intptr_t answer = NotingWindow::WindowProc(msg, wparam, lparam);
    if (msg == WM_KILLFOCUS && to) to->SetFocus();
    return answer;
  }
  OWL::TWindow* to = nullptr;
};

TEST(Window, AWindowLosingTheFocusMayGiveItElsewhere) {
  Handing editor;
  NotingWindow list, button;
  for (OWL::TWindowEx* w : std::vector<OWL::TWindowEx*>{&editor, &list, &button}) w->Create();
  const std::vector<const OWL::TWindow*> names{&editor, &list, &button};
  editor.to = &list;
  editor.SetFocus();
  button.SetFocus();
  EXPECT_EQ(OWL::GetFocus(), list.GetHandle());
  EXPECT_EQ(FocusMessages(editor, names), (std::vector<std::string>{"set none", "kill 2"}));
  EXPECT_EQ(FocusMessages(list, names), (std::vector<std::string>{"set 0"}));
  EXPECT_TRUE(FocusMessages(button, names).empty());
  OWL::SetFocus(nullptr);
}

TEST(Window, EditSelectionIsWhatTheUserTypesOver) {
  const struct {
    const char* name;
    int32_t start, end;  // the selection set; start -1: none set
    int32_t selected_start, selected_end;
    const char* typed;
    const char* text;
    int32_t caret;
  } cases[] = {
      {"everything selected", 0, -1, 0, 5, "Actif", "Actif", 5},
      {"nothing typed over everything", 0, -1, 0, 5, "", "", 0},
      {"a part selected", 1, 3, 1, 3, "xy", "Bxyan", 3},
      {"backwards and past the end", 9, 2, 2, 5, "!", "Bi!", 3},
      {"no selection: at the caret", -1, -1, 0, 0, "x", "xBilan", 1},
      {"cut at the limit", 5, 5, 5, 5, "0123456789", "Bilan01", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OWL::TEdit edit(nullptr, 10, 8);  // seven characters at most
    edit.SetText("Bilan");
    edit.SetSelection(c.start, c.end);
    int32_t start = -2, end = -2;
    edit.GetSelection(start, end);
    EXPECT_EQ(start, c.selected_start);
    EXPECT_EQ(end, c.selected_end);
    edit.Insert(c.typed);
    EXPECT_EQ(edit.GetText(), c.text);
    edit.GetSelection(start, end);
    EXPECT_EQ(start, c.caret);
    EXPECT_EQ(end, c.caret);
  }
}

TEST(Window, BackgroundIsErasedWithTheWindowsColourWhenItHasOne) {
  NotingWindow window;
  window.Attr.W = 40;
  window.Attr.H = 30;
  OWL::TRecordingDC dc;
  EXPECT_EQ(window.GetBkgndColor(), OWL::kColorNone);
  EXPECT_EQ(OWL::SendMessage(&window, WM_ERASEBKGND, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc))), 0);
  EXPECT_TRUE(dc.ops.empty());
  window.SetBkgndColor(0x824B3C);
  EXPECT_EQ(OWL::SendMessage(&window, WM_ERASEBKGND, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc))), 1);
  ASSERT_EQ(dc.ops.size(), 1u);
  EXPECT_EQ(dc.ops[0].op, "FillRect");
  EXPECT_EQ(dc.ops[0].rect, (OWL::TRect{0, 0, 40, 30}));
  EXPECT_EQ(dc.ops[0].color, 0x824B3Cu);
}

TEST(Window, FontGivenToAWindowIsAnsweredByIt) {
  NotingWindow window;
  OWL::TFont font;
  font.face = "WYQ Dialog";
  EXPECT_EQ(window.GetWindowFont(), nullptr);
  window.SetWindowFont(&font, false);
  EXPECT_EQ(window.GetWindowFont(), &font);
  EXPECT_EQ(window.Count(WM_SETFONT), 1);
}

// Drawn through a device context of the window, a text stays seen until
// the part of the window under it is painted again.
TEST(Window, DrawingOutsidePaintingLastsUntilItsPartIsPainted) {
  NotingWindow window;
  window.Attr.W = 200;
  window.Attr.H = 100;
  window.Create();
  OWL::TFont font;
  font.face = "WYQ Dialog";
  OWL::TRect label{10, 20, 10, 20};
  {
    OWL::TClientDC dc(window);
    dc.SelectObject(font);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    dc.SetTextColor(OWL::kGray);
    dc.DrawText("Synthèse", label, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_TRUE(dc.ops.empty());
    dc.DrawText("Synthèse", label, DT_SINGLELINE);
  }
  EXPECT_EQ(label, (OWL::TRect{10, 20, 10 + 8 * OWL::TRecordingDC::kCharWidth, 20 + OWL::TRecordingDC::kTextHeight}));
  ASSERT_EQ(window.ScreenDrawing().size(), 1u);
  const OWL::DrawOp& drawn = window.ScreenDrawing()[0];
  EXPECT_EQ(drawn.op, "DrawText");
  EXPECT_EQ(drawn.text, "Synthèse");
  EXPECT_EQ(drawn.rect, label);
  EXPECT_EQ(drawn.font, "WYQ Dialog");
  EXPECT_TRUE(drawn.transparent);
  EXPECT_EQ(drawn.color, OWL::kGray);

  window.InvalidateRect({100, 50, 150, 90});
  window.UpdateWindow();
  EXPECT_EQ(window.ScreenDrawing().size(), 1u);  // another part painted
  window.InvalidateRect(label);
  EXPECT_EQ(window.ScreenDrawing().size(), 1u);  // not painted yet
  OWL::RunDry();
  EXPECT_TRUE(window.ScreenDrawing().empty());
  EXPECT_EQ(window.Invalidations(), 2);
}

// The window losing the mouse capture is told once the capture has moved,
// with the window getting it; a window taking the capture it holds, or
// closed with it, is not told.
TEST(Window, TheWindowLosingTheCaptureIsTold) {
  NotingWindow a, b;
  a.Create();
  b.Create();
  std::vector<std::pair<const NotingWindow*, intptr_t>> told;
  auto note = [&](const NotingWindow& w, size_t before) {
    for (size_t i = before; i < w.Received().size(); ++i)
      if (w.Received()[i].msg == WM_CAPTURECHANGED) told.emplace_back(&w, w.Received()[i].lparam);
  };
  auto step = [&](auto gesture) {
    const size_t atA = a.Received().size(), atB = b.Received().size();
    gesture();
    note(a, atA);
    note(b, atB);
  };
  step([&] { OWL::SetCapture(a.GetHandle()); });
  step([&] { OWL::SetCapture(a.GetHandle()); });
  step([&] { OWL::SetCapture(b.GetHandle()); });
  step([&] { OWL::ReleaseCapture(); });
  step([&] { OWL::ReleaseCapture(); });
  step([&] { OWL::SetCapture(a.GetHandle()); });
  step([&] { a.Destroy(); });
  EXPECT_EQ(told, (std::vector<std::pair<const NotingWindow*, intptr_t>>{{&a, Handle(b)}, {&b, 0}}));
  EXPECT_EQ(OWL::GetCapture(), nullptr);
}

}  // namespace
}  // namespace owl::test

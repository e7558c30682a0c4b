// The print client window's look and its place among the class library's
// windows: the colours its page area and itself erase their backgrounds
// with, the keyboard focus on its list once set up, and the order in which
// its table overrides the class library's operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/edition_param.h"
#include "print_fixture.h"
#include "suite/vtable_slots.h"
#include "vrdscreens/edition_autonome.h"

namespace vrdscreens::test {
namespace {

using suite::test::SlotEntry;
using suite::test::SlotOf;

// The colour a window's background is erased with (WM_ERASEBKGND), none
// when the window leaves it to its class.
std::optional<OWL::TColor> Erased(OWL::TWindowEx& window) {
  OWL::TRecordingDC dc;
  if (!OWL::SendMessage(&window, WM_ERASEBKGND, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc)))) return {};
  if (dc.ops.size() != 1 || dc.ops[0].op != "FillRect" || !(dc.ops[0].rect == window.GetClientRect())) return {};
  return dc.ops[0].color;
}

class ClientWindowLook : public PrintFixture {
 protected:
  ZelEditionParam session{true, false, true, false};
  std::unique_ptr<TElementPrn> tree = MakeTree({{"A", "a1"}, {"A", "a2"}});
};

// The preview's window: its page area dark blue from its construction, the
// window light grey once set up, with the focus on its list. The window of
// the report-type selection sets no colour.
TEST_F(ClientWindowLook, ThePreviewsColoursAndTheFocusOnItsList) {
  TClientPrint client(nullptr, false, nullptr, nullptr, &session, false, "Dupont", false, false, -1);
  client.Attr.W = 800;
  client.Attr.H = 600;
  client.SetRoot(tree.get());
  EXPECT_EQ(Erased(*client.PrevLayout), OWL::TColor{0x824B3C});
  EXPECT_EQ(Erased(client), std::nullopt);
  OWL::SetFocus(nullptr);
  client.Create();
  EXPECT_EQ(Erased(client), OWL::TColor{0xC0C0C0});
  EXPECT_EQ(Erased(*client.PrevLayout), OWL::TColor{0x824B3C});
  EXPECT_EQ(OWL::GetFocus(), client.ListBox->GetHandle());
  const std::vector<OWL::Message>& told = client.ListBox->Received();
  EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const OWL::Message& m) { return m.msg == WM_SETFOCUS; }));

  TClientPrint selection(nullptr, &session);
  EXPECT_EQ(Erased(*selection.PrevLayout), std::nullopt);
  EXPECT_EQ(Erased(selection), std::nullopt);
}

// The overrides in the order of the window's table: the destructor, then
// RemoveChild, the message dispatch (the table's lookup), IdleAction,
// SetupWindow, EnableWindow and PreProcessMsg; the class library's command
// routing after them.
TEST(ClientWindowTable, OverridesFollowTheOrderOfTheTable) {
  const std::vector<std::ptrdiff_t> table{
      SlotOf(&TClientPrint::RemoveChild), SlotOf(&TClientPrint::WindowProc),   SlotOf(&TClientPrint::IdleAction),
      SlotOf(&TClientPrint::SetupWindow), SlotOf(&TClientPrint::EnableWindow), SlotOf(&TClientPrint::PreProcessMsg),
  };
  const std::vector<std::ptrdiff_t> routing{SlotOf(&TClientPrint::EvCommand), SlotOf(&TClientPrint::EvChildNotify),
                                            SlotOf(&TClientPrint::EvCommandEnable)};
  EXPECT_EQ(table.front(), 2);  // right after the destructor's two entries
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1], table[i]) << i;
  for (std::ptrdiff_t slot : routing) EXPECT_GT(slot, table.back());
  // Each entry is the window's own, not the class library's.
  TClientPrint client(nullptr, false, nullptr, nullptr, nullptr, false, "", false, true, -1);
  OWL::TWindowEx plain(nullptr);
  EXPECT_NE(SlotEntry(&client, 0), SlotEntry(&plain, 0));
  for (std::ptrdiff_t slot : table) EXPECT_NE(SlotEntry(&client, slot), SlotEntry(&plain, slot)) << slot;
}

}  // namespace
}  // namespace vrdscreens::test

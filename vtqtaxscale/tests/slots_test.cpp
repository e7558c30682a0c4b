// Where the tax-scale screen's views fill the framework's tables: the
// operations they override, read from the objects of the dialog the host
// opens, against the framework's own classes.
#include <gtest/gtest.h>

#include "TC_BAREME_IR.h"
#include "host.h"
#include "suite/vtable_slots.h"

namespace {

using namespace bareme_test;
using suite::test::OverriddenSlots;
using suite::test::SlotOf;
using Slots = std::set<std::ptrdiff_t>;

TEST(BaremeSlotsTest, ViewsOverrideTheirPlacesInTheFrameworksTables) {
  Host host;
  TViewEcranVCL page(nullptr, nullptr);
  TViewManagementButtons bar(nullptr, nullptr);
  bool ran = false;
  host.Run([&](TPrBaseForm& d) {
    ran = true;
    auto* form = d.Control<TC_BAREME_IR>("TC_BAREME_IR");
    ASSERT_NE(form, nullptr);
    // SetControlColor, ConnectChangeEvents, DeclareControls, AttachComplexData and the five after it.
    const std::ptrdiff_t attach = SlotOf(&TViewEcranVCL::AttachComplexData);
    EXPECT_EQ(OverriddenSlots(form, &page, SlotOf(&TViewEcranVCL::SetControlColor), attach + 5),
              (Slots{SlotOf(&TViewEcranVCL::SetControlColor), SlotOf(&TViewEcranVCL::ConnectChangeEvents),
                     SlotOf(&TViewEcranVCL::DeclareControls), attach, attach + 1, attach + 2, attach + 3, attach + 4,
                     attach + 5}));

    // Three operations of the bar view, one of which takes a text.
    auto* buttons = dynamic_cast<TPrManagementButtons*>(d.Children()[1].get())->getButtonsView();
    EXPECT_EQ(OverriddenSlots(buttons, &bar, SlotOf(&TViewManagementButtons::AvantShow),
                              SlotOf(&TViewManagementButtons::ApresInitCouleurs2)),
              (Slots{SlotOf(&TViewManagementButtons::AvantShow), SlotOf(&TViewManagementButtons::ApresInitCouleurs1),
                     SlotOf(&TViewManagementButtons::ApresInitCouleurs2)}));
    d.Cancel();
  });
  EXPECT_TRUE(ran);
}

}  // namespace

// Where the screen's views and data source fill the framework's tables: the
// operations they override, read from the objects of the dialog the host
// opens, against the framework's own classes.
#include <gtest/gtest.h>

#include "TComplexDataDirectoryFiles.h"
#include "Tsuivietudes.h"
#include "host.h"
#include "suite/vtable_slots.h"

namespace {

using namespace suivi_test;
using suite::test::OverriddenSlots;
using suite::test::SlotOf;
using Slots = std::set<std::ptrdiff_t>;

TEST(SuiviSlotsTest, ViewsAndDataSourceFillTheFrameworksTables) {
  Host host("/dossiers");
  TViewEcranVCL page(nullptr, nullptr);
  TViewManagementButtons bar(nullptr, nullptr);
  bool ran = false;
  host.Run([&](TPrBaseForm& d) {
    ran = true;
    auto* form = d.Control<TSuiviEtudes>("SuiviEtudes");
    ASSERT_NE(form, nullptr);
    // SetControlColor, the four after it, DeclareControls, AttachComplexData.
    const std::ptrdiff_t colour = SlotOf(&TViewEcranVCL::SetControlColor);
    EXPECT_EQ(OverriddenSlots(form, &page, colour, SlotOf(&TViewEcranVCL::ApresAttachComplexData5)),
              (Slots{colour, colour + 1, colour + 2, colour + 3, colour + 4, SlotOf(&TViewEcranVCL::DeclareControls),
                     SlotOf(&TViewEcranVCL::AttachComplexData)}));

    // The one before Show, the two after Hide and the two after InitCouleurs.
    auto* buttons = dynamic_cast<TPrManagementButtons*>(d.Children()[1].get())->getButtonsView();
    EXPECT_EQ(OverriddenSlots(buttons, &bar, SlotOf(&TViewManagementButtons::AvantShow),
                              SlotOf(&TViewManagementButtons::ApresInitCouleurs2)),
              (Slots{SlotOf(&TViewManagementButtons::AvantShow), SlotOf(&TViewManagementButtons::ApresHide1),
                     SlotOf(&TViewManagementButtons::ApresHide2), SlotOf(&TViewManagementButtons::ApresInitCouleurs1),
                     SlotOf(&TViewManagementButtons::ApresInitCouleurs2)}));

    // The file list's data source: its two operations after GetColumnText
    // leave the row it stands on and the rows' texts alone.
    auto* adapter = dynamic_cast<TdCTreeList*>(form->getControl(form->o_NL_FilesTreeList));
    ASSERT_NE(adapter, nullptr);
    auto* source = dynamic_cast<TComplexDataDirectoryFiles*>(adapter->getDataSource());
    ASSERT_NE(source, nullptr);
    host.Model().FoundFiles()->assign({"/dossiers/a.qzf", "/dossiers/b.qzf", "/dossiers/c.qzf"});
    host.Model().ResetChecks(false);
    host.Model().SetEditedRow(1);
    host.Model().SetEditedRowCheck(1);
    ASSERT_TRUE(source->First());
    ASSERT_TRUE(source->Next());
    source->ApresGetColumnText1();
    source->ApresGetColumnText2();
    std::string text;
    ASSERT_TRUE(source->GetColumnText(0, text));
    EXPECT_EQ(text, "/dossiers/b.qzf");
    ASSERT_TRUE(source->GetColumnText(1, text));
    EXPECT_EQ(text, "1");
    ASSERT_TRUE(source->Next());
    ASSERT_TRUE(source->GetColumnText(0, text));
    EXPECT_EQ(text, "/dossiers/c.qzf");
    EXPECT_EQ(host.Model().Checks(), (std::vector<bool>{false, true, false}));
  });
  EXPECT_TRUE(ran);
}

}  // namespace

// The print dialog 1414 as a view of the presentation framework: the form
// is its own view, which holds the presenter made on it, and the view's
// messages reach the user through the control kit's message box.
#include <gtest/gtest.h>

#include <sstream>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "report_registry.h"
#include "running_window.h"
#include "suite/log_capture.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"

namespace {

using vrdscreens::test::RunningWindow;

class PrintDialogPresenter : public ::testing::Test, protected vrdscreens::test::ReportRegistry {
 protected:
  void SetUp() override {
    ASSERT_NE(reg, nullptr);
    Ecrire({{"Bilan", {{"Patrimoine", {"Actif"}}}}});
    KLB::ClearMessages();
  }
  void TearDown() override { vrdscreens::dialogs::ResetScripts(); }
};

// The form registers itself as its view, makes the dialog's presenter on
// that view (its construction is traced with the view) and hands it to the
// view, which holds it.
TEST_F(PrintDialogPresenter, TheFormIsItsOwnViewAndHoldsThePresenterMadeOnIt) {
  bool ouvert = false;
  suite::test::LogCapture log;
  vrdscreens::dialogs::SetPrintDialogScript([&](vrdscreens::dialogs::PrintDialog& d) {
    TApercuVRDForm* form = RunningWindow<TApercuVRDForm>();
    ASSERT_NE(form, nullptr);
    ouvert = true;
    IApercuVRDVue* vue = form;
    EXPECT_EQ(form->getVue(), vue);
    EXPECT_NE(dynamic_cast<TApercuVRDPres*>(vue->getPres()), nullptr);
    std::ostringstream made;
    made << "Enter TApercuVRDPres::TApercuVRDPres : vue = " << static_cast<const void*>(vue);
    EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", made.str()));
    vue->ErrorMessage("Aucun rapport n'est autorisé");
    d.Press(vrdscreens::dialogs::PrintDialog::Cancel);
  });
  void* param = EditionInitialiserAutonome(nullptr, false);
  EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
  EditionLibererAutonome(param);
  EXPECT_TRUE(ouvert);
  ASSERT_EQ(KLB::RecordedMessages().size(), 1u);
  EXPECT_EQ(KLB::RecordedMessages()[0].text, "Aucun rapport n'est autorisé");
  EXPECT_EQ(KLB::RecordedMessages()[0].style, 16u);
}

}  // namespace

// The progress dialog of the RTF export: its two bars, its text, Cancel and
// the close box, its caption and where it goes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialogs_OWL/Jauge.h"
#include "dialog_template_rows.h"
#include "owl/gadgets.h"
#include "running_window.h"
#include "suite/log_capture.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class ProgressDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vrd::GlobalConfig::GetInstance().reset();
    // The user watches the dialog each time it lets the interface breathe.
    dialogs::SetProgressScript([this](dialogs::ProgressDialog& dialog) {
      ++pumps;
      seen = {dialog.Text(), dialog.Documents(), dialog.Pages()};
    });
    main.SetApplication(&app);
    app.SetMainWindow(&main);
    main.Attr = {WS_VISIBLE, 0, 100, 50, 900, 700};
    client.Attr = {WS_CHILD | WS_VISIBLE, 0, 10, 40, 800, 600};
    main.SetClientWindow(&client);
    owner.SetApplication(&app);
  }
  void TearDown() override { dialogs::ResetScripts(); }
  OWL::TApplication app{"hôte"};
  OWL::TFrameWindow main{nullptr};
  OWL::TWindowEx client{&main};
  OWL::TWindowEx owner{&client};
  int pumps = 0;
  // What the user saw last: the text and the two bars.
  struct Seen {
    std::string text;
    int32_t documents = -1, pages = -1;
    bool operator==(const Seen& o) const { return text == o.text && documents == o.documents && pages == o.pages; }
  } seen;
};

// What the user sees after each change (the dialog lets the interface
// breathe after every one).
TEST_F(ProgressDialog, BarsFollowTheDocumentsAndPages) {
  JaugeExport jauge(&owner);
  jauge.create(&owner, false);
  TDialogGaugeTI* dialog = OpenWindow<TDialogGaugeTI>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->DocumentsGauge->GetMax(), 100);
  EXPECT_EQ(dialog->PagesGauge->GetMax(), 100);

  jauge.set_nb_documents(4);
  for (int32_t expected : {23, 47, 71, 95}) {
    jauge.next_document();
    EXPECT_EQ(seen.documents, expected);
  }
  EXPECT_EQ(dialog->DocumentsGauge->Shown(), "95%");
  jauge.set_document_position(100);
  EXPECT_EQ(seen.documents, 100);

  jauge.set_nb_pages(3);
  for (int32_t expected : {33, 66, 100}) {
    jauge.next_page();
    EXPECT_EQ(seen.pages, expected);
  }
  // 0 keeps the total of 3 but starts over.
  jauge.set_nb_pages(0);
  EXPECT_EQ(seen.pages, 0);
  jauge.next_page();
  EXPECT_EQ(seen.pages, 33);
  jauge.set_page_position(7);
  EXPECT_EQ(dialog->PagesGauge->Shown(), "7%");

  jauge.set_text("Document Bilan");
  EXPECT_EQ(pumps, 14);  // after every change
  EXPECT_TRUE(seen == (Seen{"Document Bilan", 100, 7}));
}

TEST_F(ProgressDialog, BeforeCreateOnlyTheCountersMove) {
  JaugeExport jauge(&owner);
  jauge.set_nb_documents(2);
  jauge.next_document();
  jauge.set_text("rien");
  jauge.set_page_position(50);
  EXPECT_FALSE(jauge.is_cancelled());
  EXPECT_EQ(pumps, 0);
  jauge.close();
  // Created afterwards, the counters carry on.
  jauge.create(&owner, false);
  jauge.next_document();
  EXPECT_EQ(seen.documents, 95);
}

TEST_F(ProgressDialog, CancelAndTheCloseBoxStopTheExport) {
  for (bool close_box : {false, true}) {
    JaugeExport jauge(&owner);
    jauge.create(&owner, false);
    TDialogGaugeTI* dialog = OpenWindow<TDialogGaugeTI>();
    ASSERT_NE(dialog, nullptr);
    // The click is seen while the waiting messages are processed.
    dialogs::SetProgressScript([&](dialogs::ProgressDialog& view) {
      EXPECT_TRUE(view.IsEnabled(dialogs::ProgressDialog::Cancel));
      close_box ? view.CloseBox() : view.Press(dialogs::ProgressDialog::Cancel);
    });
    EXPECT_FALSE(jauge.is_cancelled());
    jauge.next_page();
    EXPECT_TRUE(jauge.is_cancelled());
    EXPECT_FALSE(dialog->IsCreated());
    EXPECT_EQ(dialog->GetRetval(), OWL::IDCANCEL);
  }
  // Closing by the export is not a cancel.
  dialogs::SetProgressScript(nullptr);
  JaugeExport jauge(&owner);
  jauge.create(&owner, false);
  TDialogGaugeTI* dialog = OpenWindow<TDialogGaugeTI>();
  ASSERT_NE(dialog, nullptr);
  jauge.close();
  EXPECT_FALSE(dialog->IsCreated());
  EXPECT_FALSE(jauge.is_cancelled());
}

TEST_F(ProgressDialog, CaptionAndBarsPlacedFromTheTemplate) {
  struct Case {
    const char* label;
    const char* caption;
  };
  for (const Case& c : {Case{"&Word", "Word..."}, Case{"", "Générer un document RTF..."}}) {
    vrd::GlobalConfig::GetInstance().libelle_rtf.set(c.label);
    JaugeExport jauge(&owner);
    jauge.create(&owner, false);
    ASSERT_NE(OpenWindow<TDialogGaugeTI>(), nullptr);
    TDialogGaugeTI& dialog = *OpenWindow<TDialogGaugeTI>();
    EXPECT_EQ(dialog.Caption, c.caption);
    EXPECT_EQ(dialog.GetResId(), 1500);
    EXPECT_EQ(dialog.InfoText.GetText(), "<Info Texte>");
    EXPECT_EQ(dialog.DocumentsGauge->GetId(), 1504);
    EXPECT_EQ(dialog.PagesGauge->GetId(), 1505);
    EXPECT_EQ(dialog.PagesGauge->GetWindowRect(), dialog.PagesPlace.GetPlace());
    EXPECT_EQ(dialog.DocumentsGauge->GetWindowRect(), dialog.DocumentsPlace.GetPlace());
    EXPECT_EQ(dialog.PagesGauge->GetWindowRect(), (OWL::TRect{51 * 6 / 4, 58 * 13 / 8, 224 * 6 / 4, 72 * 13 / 8}));
    EXPECT_TRUE(dialog.PagesGauge->IsHorizontal());
    EXPECT_EQ(dialog.PagesGauge->GetMargin(), 1);
    EXPECT_FALSE(dialog.IsControlVisible(1502));
    EXPECT_FALSE(dialog.IsControlEnabled(1501));
  }
}

// The dialog is made from template 1500 of the library's module: the labels
// "Génération du document :", "Documents :" and "Pages :" stand beside the
// information text and the bars; the bars' places are hidden and disabled.
TEST_F(ProgressDialog, ShowsItsLabelsBesideTheTextAndTheBars) {
  JaugeExport jauge(&owner);
  jauge.create(&owner, false);
  ASSERT_NE(OpenWindow<TDialogGaugeTI>(), nullptr);
  TDialogGaugeTI& dialog = *OpenWindow<TDialogGaugeTI>();
  // The labels are static controls of the dialog, shown where the template
  // puts them.
  EXPECT_EQ(ShownLabels(dialog), (std::vector<std::string>{
                        "Génération du document : (7, 6) 107x46",
                        "Documents : (7, 65) 69x17",
                        "Pages : (7, 99) 57x19",
                    }));
  const OWL::TDialogTemplate* made = dialog.GetModule()->LoadDialog(static_cast<uint32_t>(dialog.GetResId()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->font, "WYQ Dialog fin");
  EXPECT_EQ(made->point_size, 8);
  EXPECT_EQ(TemplateRows(*made), (std::vector<std::string>{
                                     "2 button \"Annuler\" (89, 78) 50x14",
                                     "-1 static \"Génération du document :\" (5, 4) 71x28",
                                     "1503 static \"<Info Texte>\" (80, 4) 144x28",
                                     "-1 static \"Documents :\" (5, 40) 46x11",
                                     "1501 button \"Button2\" (51, 38) 173x14 hidden disabled",
                                     "-1 static \"Pages :\" (5, 61) 38x12",
                                     "1502 button \"Button3\" (51, 58) 173x14 hidden disabled",
                                 }));
  ExpectMadeFromTemplate(dialog, *made);
  for (const OWL::TDialogControl& c : made->controls) {
    if (c.id >= 0) {
      EXPECT_EQ(dialog.IsControlEnabled(c.id), !c.disabled) << c.id;
    }
  }
  EXPECT_EQ(made->caption, "Générer un document RTF...");
}

TEST_F(ProgressDialog, CentresAndDisablesItsOwnerWhileUp) {
  const int32_t w = 229 * 6 / 4, h = 94 * 13 / 8;
  {
    // In the client window, whose parent (not an MDI child) is disabled.
    JaugeExport jauge(&owner);
    jauge.create(&owner, false);
    const TDialogGaugeTI* dialog = OpenWindow<TDialogGaugeTI>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Attr.X, 100 + 10 + (800 - w) / 2);
    EXPECT_EQ(dialog->Attr.Y, 50 + 40 + (600 - h) / 2);
    EXPECT_FALSE(owner.IsWindowEnabled());
    EXPECT_TRUE(main.IsWindowEnabled());
    jauge.close();
    EXPECT_TRUE(owner.IsWindowEnabled());
  }
  {
    // On the screen when asked, by the report screens' own centring on the
    // screen's size; an MDI child parent disables the main window until the
    // dialog goes, even without a close.
    OWL::SetScreenSize(1920, 1080);
    OWL::TMDIChild child(&client);
    suite::test::LogCapture log;
    JaugeExport jauge(&owner);
    jauge.create(&child, true);
    OWL::SetScreenSize(OWL::kScreenWidth, OWL::kScreenHeight);
    const TDialogGaugeTI* dialog = OpenWindow<TDialogGaugeTI>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetWindowRect(), (OWL::TRect{(1920 - w) / 2, (1080 - h) / 2, (1920 + w) / 2, (1080 + h) / 2}));
    std::ostringstream centred;
    centred << "Enter CentreFenetre : window = " << static_cast<const void*>(dialog);
    EXPECT_TRUE(log.Contains("tessaly.vrd", "DEBUG", centred.str()));
    EXPECT_FALSE(main.IsWindowEnabled());
    EXPECT_TRUE(child.IsWindowEnabled());
  }
  EXPECT_TRUE(main.IsWindowEnabled());
  {
    // Without a main window the dialog stays where the template puts it.
    app.SetMainWindow(nullptr);
    JaugeExport jauge(&owner);
    jauge.create(&owner, false);
    ASSERT_NE(OpenWindow<TDialogGaugeTI>(), nullptr);
    EXPECT_EQ(OpenWindow<TDialogGaugeTI>()->Attr.X, 15);
    EXPECT_TRUE(owner.IsWindowEnabled());
  }
}

}  // namespace
}  // namespace vrdscreens::test

// What the end-to-end tests of a user's gestures share: a host's session as
// it starts and a profile report of three documents (two in a chapter, one
// of them of two pages) that the facade runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {

class HoteTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    const ElementProfil patrimoine =
        Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)});
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan patrimonial", {patrimoine, Doc("Synthèse", kModule, 3)}}}));
  }

 public:
  // The documents ("Document n") on the pages of the last print job, in
  // their order (empty without a job).
  static std::vector<std::string> DocumentsImprimes() {
    std::vector<std::string> documents;
    if (OWL::spooler::Jobs().empty()) return documents;
    for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
      for (const std::string& text : page.texts)
        if (text.rfind("Document ", 0) == 0) documents.push_back(text);
    return documents;
  }

 protected:
  // The profile's report run through the facade as `sortie` says, for the
  // client `client`: the facade's answer.
  bool Lance(Vrd::type_sortie sortie, bool silent, const std::string& client = "Dupont") const {
    auto edition = Profil();
    Vrd vrd;
    return vrd.lance_traitement(nullptr, *edition, sortie, "Bilan", client, false, silent);
  }

  // The profile's report printed through the facade with the print dialog
  // answered OK: the documents printed.
  std::vector<std::string> Imprime() const {
    vrdscreens::dialogs::SetPrintDialogScript(
        [](vrdscreens::dialogs::PrintDialog& d) { d.Press(vrdscreens::dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    Vrd vrd;
    if (!vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false)) return {};
    return DocumentsImprimes();
  }

  // The profile's report opened in `fenetre` ("apercu": the preview,
  // "impression": the print dialog, else the printed-file preferences)
  // through the facade; `geste` works the window's document list, then the
  // preview prints and closes, the dialogs are confirmed.
  void TravailleListe(const std::string& fenetre,
                      const std::function<void(vrdscreens::dialogs::DocumentList&)>& geste) const {
    namespace dialogs = vrdscreens::dialogs;
    auto edition = Profil();
    Vrd vrd;
    if (fenetre == "apercu") {
      dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
        geste(preview.List());
        preview.Command(dialogs::Preview::Print);
        preview.Command(dialogs::Preview::Close);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    } else if (fenetre == "impression") {
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
        geste(d.List());
        d.Press(dialogs::PrintDialog::Ok);
      });
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    } else {
      dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
        geste(d.List());
        d.Press(dialogs::PreferencesDialog::Ok);
      });
      EXPECT_TRUE(vrd.modification_rapport(nullptr, *edition));
    }
  }

  // Dialog 2050 opened through the facade over the host window `parent`,
  // worked by `script`.
  void Preferences(HWND parent, const std::function<void(vrdscreens::dialogs::PreferencesDialog&)>& script) const {
    bool ouvert = false;
    vrdscreens::dialogs::SetPreferencesScript([&](vrdscreens::dialogs::PreferencesDialog& d) {
      ouvert = true;
      script(d);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.modification_rapport(parent, *edition));
    EXPECT_TRUE(ouvert);
    vrdscreens::dialogs::SetPreferencesScript(nullptr);
  }
};

}  // namespace vrd::test

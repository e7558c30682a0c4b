// What the user ticks and how the report types look, as a host meets them:
// only the facade vrd::Vrd and the public dialog scripts, one profile file
// carried from one session to the next. A report whose selection the user
// changed is marked personalised in the combos and can go back to its
// default; the state of the personal-selection button outlives the session;
// a hidden report type is skipped by dialog 2050's combo; "Tout voir" shows
// unticked documents without ticking them, in every output and in the
// saved profile; a document unticked in the preview, dialog 1414 or dialog
// 2050 stays out of the next outputs, in this process and the next, and a
// silent RTF export, which writes everything, leaves the selection alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "element_lines.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/files.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using namespace vrdengine::profil;
using suite::test::ProgramOutput;

// The key a profile file is read into to look at what it holds.
constexpr const char* kLecture = "LectureTest";

class SelectionsTest : public SessionTest {
 protected:
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    SessionTest::TearDown();
  }
  // The profile of the tests: "Bilan patrimonial" (a chapter of two
  // documents, then a document) and "Synthèse seule"; "Passif" is ticked
  // or not.
  void EcritProfil(bool passif_coche, bool bouton_perso = false) {
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial",
                               {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1),
                                                    Doc("Passif", kModule, 3, passif_coche)}),
                                Doc("Synthèse", kModule, 4)}},
                              {"Synthèse seule", {Doc("Synthèse", kModule, 4)}}}));
    if (!bouton_perso) return;
    // The host keeps the state of the personal-selection button (mode 2).
    ASSERT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), kEdition));
    int32_t dossier_key = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, kDossier, &dossier_key), YWN_OK);
    reg->SetDataInteger(dossier_key, kModeBtSelectionPerso, 2);
    reg->CloseDomain(dossier_key);
    ASSERT_TRUE(TWqrProfileReg::ExportYwnstore(profil.c_str(), kDossier));
    reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
  }
  // The elements of the first report type that the profile file holds now:
  // "titre", or "titre (non coché)", indented by depth.
  std::vector<std::string> ProfilEnregistre() {
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    EXPECT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), kLecture));
    std::vector<std::string> lignes = PremierRapport(std::string(kLecture) + "/Dossier");
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    return lignes;
  }
  // The same, as the host reads it from the registry during a run: the
  // edition state the report component keeps under "Edition/Dossier".
  std::vector<std::string> EtatEdition() { return PremierRapport(kDossier); }
  // The elements of the first report type under the key `dossier`.
  std::vector<std::string> PremierRapport(const std::string& dossier_cle) {
    std::vector<std::string> lignes;
    int32_t rapports = -1, rapport = -1;
    reg->SelectValue();
    if (reg->OpenDomain(DN_SETUP_HANDLE, (dossier_cle + "/" + kRapports).c_str(), &rapports) == YWN_OK &&
        reg->OpenChildDomainAt(rapports, "", 0, &rapport) == YWN_OK)
      lignes = vrdscreens::test::LignesElements(*reg, rapport);
    if (rapport >= 0) reg->CloseDomain(rapport);
    if (rapports >= 0) reg->CloseDomain(rapports);
    return lignes;
  }
};

// The text of the single print job's pages, one a line.
std::string TexteImprime() {
  std::string texte;
  for (const OWL::PrintedPage& page : OWL::spooler::Jobs().at(0).pages)
    for (const std::string& t : page.texts) texte += t + "\n";
  return texte;
}

// What an output shows: the printed text, or the text of the PDF or RTF
// file written.
std::string TexteSortie(Vrd::type_sortie sortie, const std::string& fichier) {
  if (sortie == Vrd::sortie_pdf) return ProgramOutput({"pdftotext", "-layout", fichier, "-"});
  if (sortie == Vrd::sortie_rtf) return ProgramOutput({"unrtf", "--text", fichier});
  return TexteImprime();
}

const std::vector<std::string> kPassifNonCoche = {"Patrimoine", "  Actif immobilier", "  Passif (non coché)",
                                                  "Synthèse"};
const std::vector<std::string> kToutCoche = {"Patrimoine", "  Actif immobilier", "  Passif", "Synthèse"};

// A report whose selection differs from its default is marked " *" in the
// combos of the preview and of dialog 1414 (not in dialog 2050's), can go
// back to its default ticks (5024), and the state of its personal-selection
// button (the show-all position) is kept from one session to the next.
TEST_F(SelectionsTest, PersonalisedReportMarkedRestoredButtonKeptAcrossSessions) {
  EcritProfil(true, true);
  struct Session {
    const char* quoi;
    // At opening: the preview's report types, whether 5024 is enabled,
    // whether "Passif" is listed and ticked.
    std::vector<std::string> types;
    bool restaurer;
    bool passif_liste, passif_coche;
    // What the user does, and the report types afterwards.
    std::function<void(dialogs::Preview&)> action;
    std::vector<std::string> types_apres;
    // What the profile holds once the preview is closed.
    std::vector<std::string> profil_apres;
  };
  auto decoche_passif = [](dialogs::Preview& p) { p.List().ToggleCheck(Ligne(p.List(), "Passif")); };
  auto tout_voir = [](dialogs::Preview& p) { p.Command(dialogs::Preview::ShowAll); };
  auto restaure = [](dialogs::Preview& p) { p.Command(dialogs::Preview::DefaultSelection); };
  const Session sessions[] = {
      {"the user unticks a document", {"Bilan patrimonial", "Synthèse seule"}, false, true, true, decoche_passif,
       {"Bilan patrimonial *", "Synthèse seule"}, kPassifNonCoche},
      // Its button was never pressed: only the ticked documents are shown.
      {"the personalised report shows everything", {"Bilan patrimonial *", "Synthèse seule"}, true, false, false,
       tout_voir, {"Bilan patrimonial *", "Synthèse seule"}, kPassifNonCoche},
      // "Tout voir" was kept: the unticked document is shown, still unticked.
      {"the default selection comes back", {"Bilan patrimonial *", "Synthèse seule"}, true, true, false, restaure,
       {"Bilan patrimonial", "Synthèse seule"}, kToutCoche},
      {"back to default, nothing is marked", {"Bilan patrimonial", "Synthèse seule"}, false, true, true, nullptr,
       {"Bilan patrimonial", "Synthèse seule"}, kToutCoche},
  };
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.quoi);
    Apercu([&](dialogs::Preview& preview) {
      EXPECT_EQ(preview.Types(), s.types);
      EXPECT_EQ(preview.Chosen(), 0);
      EXPECT_EQ(preview.IsEnabled(dialogs::Preview::DefaultSelection), s.restaurer);
      const int32_t passif = Ligne(preview.List(), "Passif");
      EXPECT_EQ(passif >= 0, s.passif_liste);
      if (passif >= 0) {
        EXPECT_EQ(preview.List().CheckState(passif), s.passif_coche ? 1 : 0);
      }
      if (s.action) s.action(preview);
      EXPECT_EQ(preview.Types(), s.types_apres);
      EXPECT_EQ(preview.IsEnabled(dialogs::Preview::DefaultSelection), s.types_apres[0].back() == '*');
    });
    EXPECT_EQ(ProfilEnregistre(), s.profil_apres);
  }
}

// Ticking or unticking the whole report makes it the personalised report at
// once: the state its personal-selection button is left in is kept.
TEST_F(SelectionsTest, ClearingAllMakesTheReportThePersonalOneAtOnce) {
  EcritProfil(true, true);
  Apercu([](dialogs::Preview& p) {
    p.Command(dialogs::Preview::ClearSelection);
    EXPECT_EQ(p.Types()[0], "Bilan patrimonial *");
    p.Command(dialogs::Preview::ShowSelection);
    p.Command(dialogs::Preview::ShowAll);
  });
  std::vector<std::string> lignes;
  Apercu([&](dialogs::Preview& p) { lignes = p.List().Lines(); });
  // Nothing is ticked, everything is listed.
  for (const char* titre : {"Patrimoine", "Actif immobilier", "Passif", "Synthèse"})
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), titre), lignes.end()) << titre;
  EXPECT_EQ(ProfilEnregistre(), (std::vector<std::string>{"Patrimoine (non coché)", "  Actif immobilier (non coché)",
                                                          "  Passif (non coché)", "Synthèse (non coché)"}));
}

// The mark of a personalised report in each dialog that lists the report
// types: dialog 1414 marks it, dialog 2050 does not.
TEST_F(SelectionsTest, OnlyPreferencesListAPersonalisedReportWithoutMark) {
  EcritProfil(true);
  Apercu([](dialogs::Preview& p) { p.List().ToggleCheck(Ligne(p.List(), "Passif")); });
  struct Cas {
    const char* dialogue;
    std::vector<std::string> types;
  };
  std::vector<std::string> vus_1414, vus_2050;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
    vus_1414 = d.Types();
    d.Press(dialogs::PrintDialog::Cancel);
  });
  dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
    vus_2050 = d.Types();
    d.Press(dialogs::PreferencesDialog::Cancel);
  });
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
  EXPECT_TRUE(vrd.modification_rapport(nullptr, *edition));
  for (const Cas& c : {Cas{"1414", vus_1414}, Cas{"2050", vus_2050}}) {
    SCOPED_TRACE(c.dialogue);
    const bool marque = std::string(c.dialogue) == "1414";
    EXPECT_EQ(c.types, (std::vector<std::string>{marque ? "Bilan patrimonial *" : "Bilan patrimonial",
                                                 "Synthèse seule"}));
  }
}

// Dialog 2050 opens on the first report type it lists and edits the one the
// user chose, whichever types the configuration hides.
TEST_F(SelectionsTest, ThePreferencesComboSkipsAHiddenReportType) {
  ASSERT_TRUE(EcrireProfil(*reg, profil,
                           {{"Complet", {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1)})}},
                            {"Caché", {Doc("Secret", kModule, 2)}},
                            {"Court", {Doc("Synthèse", kModule, 4)}}}));
  const std::vector<std::string> complet = {"Patrimoine", "Actif immobilier"};
  struct Cas {
    std::string cache;
    std::vector<std::string> types, ouverture;
    std::vector<int32_t> choix;
    std::vector<std::string> liste;
  };
  const Cas cas[] = {
      {"Caché", {"Complet", "Court"}, complet, {1}, {"Synthèse"}},
      {"Caché", {"Complet", "Court"}, complet, {1, 0}, complet},
      {"Complet", {"Caché", "Court"}, {"Secret"}, {1}, {"Synthèse"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.cache + std::to_string(c.choix.size()));
    GlobalConfig::GetInstance().rapports_a_cacher = {c.cache};
    std::vector<std::string> types, ouverture, liste;
    dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
      types = d.Types();
      ouverture = d.List().Lines();
      for (const int32_t ligne : c.choix) d.Choose(ligne);
      liste = d.List().Lines();
      d.Press(dialogs::PreferencesDialog::Cancel);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.modification_rapport(nullptr, *edition));
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(ouverture, c.ouverture);
    EXPECT_EQ(liste, c.liste);
  }
}

// The preview's combo and dialog 1414's skip a hidden report type too: the
// type the user chooses is the one listed and printed.
TEST_F(SelectionsTest, ThePreviewAndPrintDialogCombosSkipAHiddenReportType) {
  ASSERT_TRUE(EcrireProfil(*reg, profil,
                           {{"Complet", {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1)})}},
                            {"Caché", {Doc("Secret", kModule, 2)}},
                            {"Court", {Doc("Synthèse", kModule, 4)}}}));
  for (const bool apercu : {true, false}) {
    SCOPED_TRACE(apercu ? "preview" : "1414");
    GlobalConfig::GetInstance().rapports_a_cacher = {"Caché"};
    OWL::spooler::RestoreMachine();
    std::vector<std::string> types, liste;
    auto choisit = [&](dialogs::ReportTypes& combo, dialogs::DocumentList& list) {
      types = combo.Types();
      combo.Choose(1);
      liste = list.Lines();
    };
    if (apercu) {
      Apercu([&](dialogs::Preview& p) {
        choisit(p, p.List());
        p.Command(dialogs::Preview::Print);
        p.Choose(0);  // the next session opens on the first type again
      });
    } else {
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
        choisit(d, d.List());
        d.Press(dialogs::PrintDialog::Ok);
      });
      auto edition = Profil();
      Vrd vrd;
      EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Complet", "Court"}));
    EXPECT_EQ(liste, (std::vector<std::string>{"Synthèse", "Page 1"}));
    ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    const std::string texte = TexteImprime();
    EXPECT_NE(texte.find("Document 4"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Secret"), std::string::npos) << texte;
  }
}

// "Tout voir" in the print and export dialog lists the unticked document,
// unticked: the output leaves it out and the profile keeps it unticked.
TEST_F(SelectionsTest, ShowAllLeavesUntickedDocumentOutOfOutputsAndProfile) {
  struct Sortie {
    Vrd::type_sortie sortie;
    const char* fichier;  // empty for the printer
  };
  for (const Sortie& s : {Sortie{Vrd::sortie_impression, ""}, Sortie{Vrd::sortie_pdf, "bilan.pdf"},
                          Sortie{Vrd::sortie_rtf, "bilan.rtf"}}) {
    SCOPED_TRACE(s.sortie);
    EcritProfil(false);
    OWL::spooler::RestoreMachine();
    const std::string fichier = *s.fichier ? dossier + "/" + s.fichier : std::string();
    bool liste = false;
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      EXPECT_EQ(Ligne(d.List(), "Passif"), -1);
      d.Press(dialogs::PrintDialog::ShowAll);
      const int32_t passif = Ligne(d.List(), "Passif");
      liste = passif >= 0;
      if (liste) {
        EXPECT_EQ(d.List().CheckState(passif), 0);
      }
      d.Press(dialogs::PrintDialog::Ok);
    });
    dialogs::SetSaveScript([&](const dialogs::SaveRequest&) { return fichier; });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, s.sortie, "Bilan", "Dupont", false, false));
    EXPECT_TRUE(liste);
    if (s.sortie == Vrd::sortie_impression) {
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    }
    const std::string texte = TexteSortie(s.sortie, fichier);
    EXPECT_NE(texte.find("Document 1"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Document 4"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Passif"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Document 3"), std::string::npos) << texte;
    EXPECT_EQ(ProfilEnregistre(), kPassifNonCoche);
  }
}

// The same in the preview: "Tout voir" then closing keeps the document
// unticked in the profile, and the next preview lists it unticked.
TEST_F(SelectionsTest, ShowingEverythingInThePreviewTicksNothing) {
  EcritProfil(false);
  Apercu([](dialogs::Preview& p) {
    p.Command(dialogs::Preview::ShowAll);
    const int32_t passif = Ligne(p.List(), "Passif");
    ASSERT_GE(passif, 0);
    EXPECT_EQ(p.List().CheckState(passif), 0);
    EXPECT_EQ(p.List().CheckState(Ligne(p.List(), "Patrimoine")), 2);
  });
  EXPECT_EQ(ProfilEnregistre(), kPassifNonCoche);
}

// A page the user unticked stays unticked when its document makes its pages
// again (here on coming back to its report type), and is not printed.
TEST_F(SelectionsTest, APageTheUserUntickedStaysOutWhenItsDocumentIsMadeAgain) {
  ASSERT_TRUE(EcrireProfil(*reg, profil,
                           {{"Bilan patrimonial", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)}},
                            {"Synthèse seule", {Doc("Synthèse", kModule, 4)}}}));
  std::vector<int32_t> coches;
  Apercu([&](dialogs::Preview& p) {
    const int32_t projection = Ligne(p.List(), "Projection");
    ASSERT_GE(projection, 0);
    ASSERT_EQ(p.List().Lines()[static_cast<size_t>(projection) + 2], "Page 2");
    p.List().ToggleCheck(projection + 2);
    p.Choose(1);
    p.Choose(0);
    for (int32_t ligne = projection; ligne <= projection + 2; ++ligne) coches.push_back(p.List().CheckState(ligne));
    p.Command(dialogs::Preview::Print);
  });
  EXPECT_EQ(coches, (std::vector<int32_t>{2, 1, 0}));
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  std::vector<std::string> pages;
  for (const OWL::PrintedPage& page : OWL::spooler::Jobs()[0].pages) {
    std::string texte;
    for (const std::string& t : page.texts) texte += t + "|";
    pages.push_back(texte);
  }
  ASSERT_EQ(pages.size(), 2u) << ::testing::PrintToString(pages);
  EXPECT_NE(pages[0].find("Actif immobilier"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Projection"), std::string::npos) << pages[1];
}


// The document a user unticks in the preview's list, in dialog 1414 (OK) or
// in dialog 2050 (OK) stays out of the next print, PDF and RTF (through
// dialog 1414 or the RTF export window), in the same process and in the next
// session, which reads the saved profile alone.
TEST_F(SelectionsTest, ADocumentTheUserUntickedStaysOutOfTheNextOutputs) {
  enum Geste { apercu, dialogue_1414, dialogue_2050 };
  struct Cas {
    Geste geste;
    Vrd::type_sortie sortie;
    bool session_suivante;
    bool fenetre_export = false;  // the RTF through the RTF export window
  };
  const Cas cas[] = {
      {apercu, Vrd::sortie_impression, false},        {apercu, Vrd::sortie_pdf, true},
      {apercu, Vrd::sortie_rtf, false},               {apercu, Vrd::sortie_rtf, true, true},
      {dialogue_1414, Vrd::sortie_impression, true},  {dialogue_1414, Vrd::sortie_pdf, false},
      {dialogue_1414, Vrd::sortie_rtf, true},         {dialogue_2050, Vrd::sortie_impression, false},
      {dialogue_2050, Vrd::sortie_pdf, true},         {dialogue_2050, Vrd::sortie_rtf, false},
      {dialogue_2050, Vrd::sortie_rtf, false, true},
  };
  auto decoche = [](dialogs::DocumentList& list) { list.ToggleCheck(Ligne(list, "Passif")); };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.geste) + " then " + std::to_string(c.sortie) +
                 (c.fenetre_export ? " (export window)" : "") + (c.session_suivante ? " in the next session" : ""));
    EcritProfil(true);
    auto vrd = std::make_unique<Vrd>();
    auto edition = Profil();
    switch (c.geste) {
      case apercu:
        Apercu([&](dialogs::Preview& p) { decoche(p.List()); });
        break;
      case dialogue_1414:
        dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
          decoche(d.List());
          d.Press(dialogs::PrintDialog::Ok);
        });
        EXPECT_TRUE(vrd->lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
        break;
      case dialogue_2050:
        dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
          decoche(d.List());
          d.Press(dialogs::PreferencesDialog::Ok);
        });
        EXPECT_TRUE(vrd->modification_rapport(nullptr, *edition));
        break;
    }
    dialogs::ResetScripts();
    if (c.session_suivante) {
      // A new process: nothing but the profile file is left.
      vrd.reset();
      reg->RemoveKey(DN_SETUP_HANDLE, kDossier);
      GlobalConfig::GetInstance().reset();
      vrd = std::make_unique<Vrd>();
    }
    OWL::spooler::RestoreMachine();
    const std::string fichier = dossier + (c.sortie == Vrd::sortie_pdf ? "/bilan.pdf" : "/bilan.rtf");
    std::filesystem::remove(fichier);
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Export); });
    dialogs::SetSaveScript([&](const dialogs::SaveRequest&) { return fichier; });
    EXPECT_TRUE(c.fenetre_export
                    ? vrd->export_rtf(nullptr, *edition, c.sortie, "Bilan", "Dupont", false, false)
                    : vrd->lance_traitement(nullptr, *edition, c.sortie, "Bilan", "Dupont", false, false));
    if (c.sortie == Vrd::sortie_impression) {
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    }
    const std::string texte = TexteSortie(c.sortie, fichier);
    EXPECT_NE(texte.find("Document 1"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Document 4"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("Document 3"), std::string::npos) << texte;
    EXPECT_EQ(ProfilEnregistre(), kPassifNonCoche);
    dialogs::ResetScripts();
  }
}

// The preview's RTF export (5012) saves what the user changed before it
// runs: the host, asked whether the output may go ahead, reads the edition
// state with the document the user unticked, and the file leaves it out.
TEST_F(SelectionsTest, ThePreviewsRtfExportSavesTheTicksBeforeTheHostIsAsked) {
  EcritProfil(true);
  std::vector<std::vector<std::string>> lus;
  Vrd::set_Workflow([&](HWND, std::string&, TWyqMailer&, std::string&) {
    lus.push_back(EtatEdition());
    return VALIDATION_OK;
  });
  const std::string fichier = dossier + "/bilan.rtf";
  dialogs::SetSaveScript([&](const dialogs::SaveRequest&) { return fichier; });
  Apercu([](dialogs::Preview& p) {
    p.List().ToggleCheck(Ligne(p.List(), "Passif"));
    p.Command(dialogs::Preview::ExportRtf);
  });
  EXPECT_EQ(lus, std::vector<std::vector<std::string>>{kPassifNonCoche});
  const std::string texte = ProgramOutput({"unrtf", "--text", fichier});
  EXPECT_NE(texte.find("Document 1"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("Document 3"), std::string::npos) << texte;
}

// The host's silent RTF export writes the whole report, whatever is
// ticked; the user's selection is still the profile's afterwards, and the
// next print leaves the unticked document out.
TEST_F(SelectionsTest, ASilentRtfExportWritesEverythingAndKeepsTheUsersSelection) {
  EcritProfil(true);
  Apercu([](dialogs::Preview& p) { p.List().ToggleCheck(Ligne(p.List(), "Passif")); });
  GlobalConfig::GetInstance().dossier_rtf.set(dossier);
  const std::string fichier = dossier + "/Dupont.DOC";
  auto edition = Profil();
  Vrd vrd;
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, true));
  const std::string texte = ProgramOutput({"unrtf", "--text", fichier});
  for (const char* document : {"Document 1", "Document 3", "Document 4"})
    EXPECT_NE(texte.find(document), std::string::npos) << document << "\n" << texte;
  EXPECT_EQ(ProfilEnregistre(), kPassifNonCoche);

  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false));
  ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
  const std::string imprime = TexteImprime();
  EXPECT_EQ(imprime.find("Document 3"), std::string::npos) << imprime;
}

}  // namespace
}  // namespace vrd::test

// The report types' keys that the host removes, reorders, renames or adds
// while a report window is open on them: what the user changed in a report
// lands under that report's own key, wherever it now stands; when the key
// (or "Rapports", or "Edition/Dossier") is gone, the report the window holds
// is written again under its name, so that the client's profile never loses
// it; a run whose window could not write it keeps the profile file as it
// was and fails. No report's elements ever land under another report.
// Driven through the facade and the public dialog scripts; the profile file
// written back at the end of the run is read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "element_lines.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/log_capture.h"
#include "vrd/vrd.h"
#include "vrdengine/profil_rapports.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/profile_reg.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using namespace vrdengine::profil;

constexpr const char* kRapportsCle = "Edition/Dossier/Rapports";
constexpr const char* kLecture = "LectureTest";
constexpr const char* kNonEnregistres = "Les rapports modifiés n'ont pas pu être enregistrés";

// A report's "Nom" and its elements, one line each (element_lines.h).
using Rapport = std::pair<std::string, std::vector<std::string>>;

const std::vector<std::string> kComplet{"Actif", "Passif"};
const std::vector<std::string> kCompletPassifDecoche{"Actif", "Passif (non coché)"};
const std::vector<std::string> kCourt{"Synthèse"};

class ClesRapportsTest : public SessionTest {
 public:
  // The host's gestures on the report types' keys, under "Rapports".
  void RetireRapports() { reg->RemoveKey(DN_SETUP_HANDLE, kRapportsCle); }
  void Retire(const std::string& cle) { reg->RemoveKey(DN_SETUP_HANDLE, (std::string(kRapportsCle) + "/" + cle).c_str()); }
  // The key `cle` made again after the others (a copy put aside, then
  // brought back), under the name `nouvelle`.
  void Deplace(const std::string& cle, const std::string& nouvelle) {
    int32_t rapports = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, kRapportsCle, &rapports), YWN_OK);
    ASSERT_EQ(reg->CopyDomain(rapports, cle.c_str(), DN_SETUP_HANDLE, "Transit"), YWN_OK);
    ASSERT_EQ(reg->RemoveKey(rapports, cle.c_str()), YWN_OK);
    ASSERT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, ("Transit/" + cle).c_str(), rapports, ""), YWN_OK);
    if (nouvelle != cle) {
      ASSERT_EQ(reg->RenameKey(rapports, cle.c_str(), nouvelle.c_str()), YWN_OK);
    }
    reg->RemoveKey(DN_SETUP_HANDLE, "Transit");
    reg->CloseDomain(rapports);
  }
  // A report "Nouveau" put in front of the others (the others put aside,
  // then brought back after it).
  void AjouteDevant() {
    int32_t rapports = -1, nouveau = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, kRapportsCle, &rapports), YWN_OK);
    for (const char* cle : {"R1", "R2"}) {
      ASSERT_EQ(reg->CopyDomain(rapports, cle, DN_SETUP_HANDLE, "Transit"), YWN_OK);
      ASSERT_EQ(reg->RemoveKey(rapports, cle), YWN_OK);
    }
    ASSERT_EQ(reg->CreateDomain(rapports, "R0", &nouveau), YWN_OK);
    reg->SetDataString(nouveau, kNom, "Nouveau");
    reg->CloseDomain(nouveau);
    for (const char* cle : {"R1", "R2"})
      ASSERT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, (std::string("Transit/") + cle).c_str(), rapports, ""), YWN_OK);
    reg->RemoveKey(DN_SETUP_HANDLE, "Transit");
    reg->CloseDomain(rapports);
  }
  void Renomme(const std::string& cle, const std::string& nom) {
    reg->SetDataString(DN_SETUP_HANDLE, (std::string(kRapportsCle) + "/" + cle + "/" + kNom).c_str(), nom.c_str());
  }
  void RetireDossier() { reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier"); }
  // The key `cle` removed, and a key of another name holding a report of
  // the same "Nom" added after the others.
  void Remplace(const std::string& cle, const std::string& nom) {
    Retire(cle);
    int32_t nouveau = -1;
    ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, (std::string(kRapportsCle) + "/R7").c_str(), &nouveau), YWN_OK);
    reg->SetDataString(nouveau, kNom, nom.c_str());
    reg->CloseDomain(nouveau);
  }

 protected:
  void TearDown() override {
    wyq::misc::ClearStatements();
    SessionTest::TearDown();
  }
  // The profile of each case: "Complet" (key R1) and "Court" (key R2).
  void Prepare() {
    wyq::misc::ClearStatements();
    dialogs::ResetScripts();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Complet", {Doc("Actif", kModule, 1), Doc("Passif", kModule, 3)}},
                              {"Court", {Doc("Synthèse", kModule, 4)}}}));
  }

  // The reports the profile file holds now, in their order.
  std::vector<Rapport> ProfilEnregistre() {
    std::vector<Rapport> rapports;
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    EXPECT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), kLecture));
    reg->SelectValue();
    int32_t liste = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, (std::string(kLecture) + "/Dossier/" + kRapports).c_str(), &liste) == YWN_OK) {
      for (int32_t i = 0;; ++i) {
        int32_t rapport = -1;
        if (reg->OpenChildDomainAt(liste, "", i, &rapport) != YWN_OK) break;
        char nom[256] = {};
        reg->GetDataString(rapport, kNom, nom, sizeof nom);
        rapports.emplace_back(nom, vrdscreens::test::LignesElements(*reg, rapport));
        reg->CloseDomain(rapport);
      }
      reg->CloseDomain(liste);
    }
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    return rapports;
  }

  // The names of the report types "Edition/Dossier" holds now.
  std::vector<std::string> RapportsEnPlace() const {
    std::vector<std::string> noms;
    int32_t liste = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, kRapportsCle, &liste) != YWN_OK) return noms;
    for (int32_t i = 0;; ++i) {
      int32_t rapport = -1;
      if (reg->OpenChildDomainAt(liste, "", i, &rapport) != YWN_OK) break;
      char nom[256] = {};
      reg->GetDataString(rapport, kNom, nom, sizeof nom);
      noms.emplace_back(nom);
      reg->CloseDomain(rapport);
    }
    reg->CloseDomain(liste);
    return noms;
  }

  static std::vector<std::string> Messages() {
    std::vector<std::string> textes;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
    return textes;
  }
};

// What the host does behind the window, and what the profile then holds.
struct Cas {
  const char* nom;
  std::function<void(ClesRapportsTest&)> hote;
  bool non_enregistre;  // the user's change cannot be kept: logged
  std::vector<Rapport> profil;
};

std::vector<Cas> LesCas() {
  return {
      {"nothing", [](ClesRapportsTest&) {}, false, {{"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
      {"the edited report's key removed",
       [](ClesRapportsTest& t) { t.Retire("R1"); },
       false,
       {{"Court", kCourt}, {"Complet", kCompletPassifDecoche}}},
      {"the other report's key removed",
       [](ClesRapportsTest& t) { t.Retire("R2"); },
       false,
       {{"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
      {"both keys removed",
       [](ClesRapportsTest& t) {
         t.Retire("R1");
         t.Retire("R2");
       },
       false,
       {{"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
      {"the edited report's key removed and another of its name added",
       [](ClesRapportsTest& t) { t.Remplace("R1", "Complet"); },
       false,
       {{"Court", kCourt}, {"Complet", kCompletPassifDecoche}}},
      {"the edited report's key moved after the other",
       [](ClesRapportsTest& t) { t.Deplace("R1", "R1"); },
       false,
       {{"Court", kCourt}, {"Complet", kCompletPassifDecoche}}},
      {"the edited report's key moved and renamed",
       [](ClesRapportsTest& t) { t.Deplace("R1", "R9"); },
       false,
       {{"Court", kCourt}, {"Complet", kCompletPassifDecoche}}},
      {"a report added in front",
       [](ClesRapportsTest& t) { t.AjouteDevant(); },
       false,
       {{"Nouveau", {}}, {"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
      {"the edited report renamed by the host",
       [](ClesRapportsTest& t) { t.Renomme("R1", "Autre"); },
       false,
       {{"Autre", kComplet}, {"Court", kCourt}, {"Complet", kCompletPassifDecoche}}},
      {"\"Rapports\" removed",
       [](ClesRapportsTest& t) { t.RetireRapports(); },
       false,
       {{"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
      {"\"Edition/Dossier\" removed",
       [](ClesRapportsTest& t) { t.RetireDossier(); },
       false,
       {{"Complet", kCompletPassifDecoche}, {"Court", kCourt}}},
  };
}

// The preview of "Complet": the host changes the keys, the user unticks
// "Passif" and closes the preview, which saves the edition.
TEST_F(ClesRapportsTest, ThePreviewSavesEachReportUnderItsOwnKeyOrSaysItCannot) {
  for (const Cas& c : LesCas()) {
    SCOPED_TRACE(c.nom);
    Prepare();
    suite::test::LogCapture journal;
    Apercu([&](dialogs::Preview& apercu) {
      c.hote(*this);
      apercu.List().ToggleCheck(Ligne(apercu.List(), "Passif"));
    });
    EXPECT_EQ(ProfilEnregistre(), c.profil);
    EXPECT_EQ(journal.Contains("tessaly.vrd", "ERROR", kNonEnregistres), c.non_enregistre);
  }
}

// The same keys changed while the user changes nothing: no failure,
// whatever key is gone, and each report whose key is gone is written again
// as it was read.
TEST_F(ClesRapportsTest, NothingChangedIsNothingToWrite) {
  for (const Cas& c : LesCas()) {
    SCOPED_TRACE(c.nom);
    Prepare();
    suite::test::LogCapture journal;
    Apercu([&](dialogs::Preview&) { c.hote(*this); });
    EXPECT_FALSE(journal.Contains("tessaly.vrd", "ERROR", kNonEnregistres));
    std::vector<Rapport> attendu = c.profil;
    for (Rapport& rapport : attendu)
      if (rapport.second == kCompletPassifDecoche) rapport.second = kComplet;
    EXPECT_EQ(ProfilEnregistre(), attendu);
  }
}

// The printed-file preferences of "Complet" (dialog 2050): the host changes
// the keys, the user unticks "Passif" and presses OK. Written under the
// report's own key, or again under its name when it is gone; the user is
// told only of a write that failed (the dialog then stays open).
TEST_F(ClesRapportsTest, ThePreferencesWriteUnderTheReportsOwnKeyOrTellTheUser) {
  for (const Cas& c : LesCas()) {
    SCOPED_TRACE(c.nom);
    Prepare();
    bool reste_ouvert = false;
    dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
      c.hote(*this);
      d.List().ToggleCheck(Ligne(d.List(), "Passif"));
      d.Press(dialogs::PreferencesDialog::Ok);
      reste_ouvert = !Messages().empty();
      if (reste_ouvert) d.Press(dialogs::PreferencesDialog::Cancel);
    });
    auto edition = Profil();
    Vrd vrd;
    vrd.modification_rapport(nullptr, *edition);
    EXPECT_EQ(reste_ouvert, c.non_enregistre);
    std::vector<Rapport> attendu = c.profil;
    if (c.non_enregistre)
      for (Rapport& rapport : attendu)
        if (rapport.second == kCompletPassifDecoche) rapport.second = kComplet;
    EXPECT_EQ(ProfilEnregistre(), attendu);
  }
}

// Two report types of one name ("Complet", keys R1 and R2), the preview on
// the second: each is told apart by its key's name; when the host leaves two
// keys of that name and neither has the second's key name, the second is
// written again under a key of its own rather than given to the first.
TEST_F(ClesRapportsTest, TwoReportsOfOneNameAreToldApartByTheirKeys) {
  const std::vector<std::string> premier{"Actif", "Passif"}, second{"Bilan", "Passif"},
      second_decoche{"Bilan", "Passif (non coché)"};
  const struct {
    const char* nom;
    std::function<void(ClesRapportsTest&)> hote;
    bool non_enregistre;
    std::vector<Rapport> profil;
  } cas[] = {
      {"the first removed",
       [](ClesRapportsTest& t) { t.Retire("R1"); },
       false,
       {{"Complet", second_decoche}, {"Complet", premier}}},
      {"the first moved after the second",
       [](ClesRapportsTest& t) { t.Deplace("R1", "R1"); },
       false,
       {{"Complet", second_decoche}, {"Complet", premier}}},
      {"the second's key renamed",
       [](ClesRapportsTest& t) { t.Deplace("R2", "R9"); },
       false,
       {{"Complet", premier}, {"Complet", second}, {"Complet", second_decoche}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    wyq::misc::ClearStatements();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Complet", {Doc("Actif", kModule, 1), Doc("Passif", kModule, 3)}},
                              {"Complet", {Doc("Bilan", kModule, 2), Doc("Passif", kModule, 3)}}},
                             1));
    suite::test::LogCapture journal;
    Apercu([&](dialogs::Preview& apercu) {
      ASSERT_GE(Ligne(apercu.List(), "Bilan"), 0);
      c.hote(*this);
      apercu.List().ToggleCheck(Ligne(apercu.List(), "Passif"));
    });
    EXPECT_EQ(ProfilEnregistre(), c.profil);
    EXPECT_EQ(journal.Contains("tessaly.vrd", "ERROR", kNonEnregistres), c.non_enregistre);
  }
}

// Each kind of run that writes its client's profile back at its end, the
// host removing keys behind its window: the file keeps every report the
// host wrote, with the user's change where the window wrote it again. A
// window that writes nothing (the preferences cancelled; a silent export,
// which keeps the user's ticks out of the profile) leaves the file as it
// was, and the run fails. A profile run inside another (client B's preview
// inside A's) does the same for B and leaves A's file as A's run left it.
TEST_F(ClesRapportsTest, EveryRunKeepsItsClientsReportsWhenTheirKeysGo) {
  enum class Sortie { impression, fenetre_rtf, preferences_annulees, rtf_silencieux, imbrique };
  const struct {
    const char* nom;
    Sortie sortie;
  } sorties[] = {{"print dialog", Sortie::impression},
                 {"RTF export window", Sortie::fenetre_rtf},
                 {"preferences cancelled", Sortie::preferences_annulees},
                 {"silent RTF", Sortie::rtf_silencieux},
                 {"client B's preview inside A's", Sortie::imbrique}};
  // The host's gesture; the report it takes away first; the reports in the
  // order a window that writes them again leaves them.
  const struct {
    const char* nom;
    std::function<void(ClesRapportsTest&)> hote;
    const char* perdu;
    std::vector<const char*> ordre;
  } gestes[] = {{"the first key removed", [](ClesRapportsTest& t) { t.Retire("R1"); }, "Complet", {"Court", "Complet"}},
                {"\"Rapports\" removed", [](ClesRapportsTest& t) { t.RetireRapports(); }, "Complet",
                 {"Complet", "Court"}},
                {"\"Edition/Dossier\" removed", [](ClesRapportsTest& t) { t.RetireDossier(); }, "Complet",
                 {"Complet", "Court"}}};
  const std::string profil_b = dossier + "/profil_b.txt";
  for (const auto& sortie : sorties) {
    for (const auto& geste : gestes) {
      SCOPED_TRACE(std::string(sortie.nom) + ", " + geste.nom);
      Prepare();
      ASSERT_TRUE(EcrireProfil(*reg, profil_b, {{"Rapport B", {Doc("Budget", kModule, 4)}}}));
      const std::string ecrit_a = ReadWholeFile(profil);
      const bool imbrique = sortie.sortie == Sortie::imbrique;
      dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return dossier + "/sortie.rtf"; });
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
        geste.hote(*this);
        d.List().ToggleCheck(Ligne(d.List(), "Passif"));
        d.Press(dialogs::PrintDialog::Ok);
      });
      dialogs::SetExportWindowScript([&](dialogs::ExportWindow& w) {
        geste.hote(*this);
        w.Press(dialogs::ExportWindow::Export);
        w.Press(dialogs::ExportWindow::Close);
      });
      dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
        geste.hote(*this);
        d.List().ToggleCheck(Ligne(d.List(), "Passif"));
        d.Press(dialogs::PreferencesDialog::Cancel);
      });
      bool dedans = false, reponse_b = false;
      dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
        if (imbrique && !dedans) {
          dedans = true;
          auto edition_b = std::make_unique<ElementEdition>();
          edition_b->rapports().set_file(profil_b);
          Vrd vrd_b;
          reponse_b = vrd_b.lance_traitement(nullptr, *edition_b, Vrd::sortie_apercu, "B", "Martin", false, false);
        } else {
          geste.hote(*this);
          apercu.List().ToggleCheck(Ligne(apercu.List(), imbrique ? "Budget" : "Passif"));
        }
        apercu.Command(dialogs::Preview::Close);
      });
      suite::test::LogCapture journal;
      auto edition = Profil();
      Vrd vrd;
      bool reponse = false;
      switch (sortie.sortie) {
        case Sortie::imbrique:
          reponse = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
          break;
        case Sortie::impression:
          reponse = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
          break;
        case Sortie::fenetre_rtf:
          reponse = vrd.export_rtf(nullptr, *edition, Vrd::sortie_rtf, "", "", false, false);
          break;
        case Sortie::preferences_annulees: reponse = vrd.modification_rapport(nullptr, *edition); break;
        case Sortie::rtf_silencieux:
          Vrd::set_Callback([&](const std::string&) { geste.hote(*this); });
          reponse = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, true);
          VrdCallbacks::CallbackLog.clear();
          break;
      }
      dialogs::ResetScripts();
      const bool reecrit = sortie.sortie != Sortie::preferences_annulees && sortie.sortie != Sortie::rtf_silencieux;
      EXPECT_EQ(reponse, reecrit);
      if (imbrique) {
        EXPECT_TRUE(reponse_b);
        EXPECT_EQ(ReadWholeFile(profil), ecrit_a);
        const std::string a_lire = profil;
        profil = profil_b;
        EXPECT_EQ(ProfilEnregistre(), (std::vector<Rapport>{{"Rapport B", {"Budget (non coché)"}}}));
        profil = a_lire;
      } else if (reecrit) {
        // The user's untick reaches the profile from the windows that have a list.
        const bool decoche = sortie.sortie != Sortie::fenetre_rtf;
        std::vector<Rapport> attendu;
        for (const char* nom : geste.ordre) {
          if (std::string(nom) == "Court") attendu.emplace_back(nom, kCourt);
          else attendu.emplace_back(nom, decoche ? kCompletPassifDecoche : kComplet);
        }
        EXPECT_EQ(ProfilEnregistre(), attendu);
      } else {
        EXPECT_EQ(ReadWholeFile(profil), ecrit_a);
        const std::string operation =
            sortie.sortie == Sortie::rtf_silencieux ? "Vrd::lance_traitement" : "Vrd::modification_rapport";
        EXPECT_TRUE(journal.Contains("tessaly.vrd", "ERROR",
                                     operation + " : Impossible d'exporter le profil " + profil + " : le rapport " +
                                         geste.perdu + " n'est plus dans le registre."));
      }
    }
  }
}

// The host's own preview on a session shows the tree a run left (client
// A's); from it the host runs client B's profile, whose tree the run leaves
// in place. The user then unticks a line of A's report and closes the
// preview: A's reports are not written into B's tree (nor into B's file by
// B's next run); the user is told they were not saved. Without B's run, a
// key the host removed behind the same preview is written again.
TEST_F(ClesRapportsTest, AWindowWritesAReportAgainOnlyIntoTheTreeItRead) {
  for (const bool autre_client : {true, false}) {
    SCOPED_TRACE(autre_client ? "client B's run inside the preview" : "the host removes R1 inside the preview");
    Prepare();
    const std::string profil_b = dossier + "/profil_b.txt";
    ASSERT_TRUE(EcrireProfil(*reg, profil_b, {{"Rapport B", {Doc("Budget", kModule, 4)}}}));
    Apercu([](dialogs::Preview&) {});
    ASSERT_EQ(RapportsEnPlace(), (std::vector<std::string>{"Complet", "Court"}));
    bool dedans = false, reponse_b = false;
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      if (!dedans) {
        dedans = true;
        if (autre_client) {
          auto edition_b = std::make_unique<ElementEdition>();
          edition_b->rapports().set_file(profil_b);
          Vrd vrd_b;
          reponse_b = vrd_b.lance_traitement(nullptr, *edition_b, Vrd::sortie_apercu, "B", "Martin", false, false);
        } else {
          Retire("R1");
        }
        apercu.List().ToggleCheck(Ligne(apercu.List(), "Passif"));
      }
      apercu.Command(dialogs::Preview::Close);
    });
    suite::test::LogCapture journal;
    void* session = EditionInitialiserAutonome(nullptr, false);
    EditionLancerApercuAutonomeZoome(nullptr, session, "Aperçu", "Dupont", true, false, false);
    EditionLibererAutonome(session);
    dialogs::ResetScripts();
    EXPECT_EQ(journal.Contains("tessaly.vrd", "ERROR", kNonEnregistres), autre_client);
    if (autre_client) {
      EXPECT_TRUE(reponse_b);
      EXPECT_EQ(RapportsEnPlace(), (std::vector<std::string>{"Rapport B"}));
      // B's next run writes B's file from that tree.
      auto edition_b = std::make_unique<ElementEdition>();
      edition_b->rapports().set_file(profil_b);
      Vrd vrd_b;
      dialogs::SetPreviewScript([](dialogs::Preview& apercu) { apercu.Command(dialogs::Preview::Close); });
      EXPECT_TRUE(vrd_b.lance_traitement(nullptr, *edition_b, Vrd::sortie_apercu, "B", "Martin", false, false));
      dialogs::ResetScripts();
      const std::string a_lire = profil;
      profil = profil_b;
      EXPECT_EQ(ProfilEnregistre(), (std::vector<Rapport>{{"Rapport B", {"Budget"}}}));
      profil = a_lire;
    } else {
      EXPECT_EQ(RapportsEnPlace(), (std::vector<std::string>{"Court", "Complet"}));
    }
  }
}

}  // namespace
}  // namespace vrd::test

// The report types' keys that the host removes, reorders, renames or adds
// while a report window is open on them: what the user changed in a report
// lands under that report's own key, wherever it now stands, or, when the
// key (or "Rapports") is gone, is not saved and the failure is logged; no
// report's elements ever land under another report. Driven through the
// facade and the public dialog scripts; the profile file written back at
// the end of the run is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "element_lines.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/log_capture.h"
#include "vrd/vrd.h"
#include "vrdengine/profil_rapports.h"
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
       true,
       {{"Court", kCourt}}},
      {"the other report's key removed",
       [](ClesRapportsTest& t) { t.Retire("R2"); },
       false,
       {{"Complet", kCompletPassifDecoche}}},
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
       true,
       {{"Autre", kComplet}, {"Court", kCourt}}},
      {"\"Rapports\" removed",
       [](ClesRapportsTest& t) { t.RetireRapports(); },
       true,
       {}},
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

// The same keys changed while the user changes nothing: there is nothing to
// write, and no failure, whatever key is gone.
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
// report's own key; when it is gone the user is told, the dialog stays
// open, and Cancel leaves every report as the host left it.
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
// keys of that name and neither has the second's key name, its change is
// not saved rather than given to the first.
TEST_F(ClesRapportsTest, TwoReportsOfOneNameAreToldApartByTheirKeys) {
  const std::vector<std::string> premier{"Actif", "Passif"}, second{"Bilan", "Passif"},
      second_decoche{"Bilan", "Passif (non coché)"};
  const struct {
    const char* nom;
    std::function<void(ClesRapportsTest&)> hote;
    bool non_enregistre;
    std::vector<Rapport> profil;
  } cas[] = {
      {"the first removed", [](ClesRapportsTest& t) { t.Retire("R1"); }, false, {{"Complet", second_decoche}}},
      {"the first moved after the second",
       [](ClesRapportsTest& t) { t.Deplace("R1", "R1"); },
       false,
       {{"Complet", second_decoche}, {"Complet", premier}}},
      {"the second's key renamed",
       [](ClesRapportsTest& t) { t.Deplace("R2", "R9"); },
       true,
       {{"Complet", premier}, {"Complet", second}}},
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

}  // namespace
}  // namespace vrd::test

// One profile file worked by two hosts at once: two windows of a host, or a
// host and a batch job, each a program of its own, or a run that the host's
// code starts inside another's window. Whatever each user confirmed is in
// the file once both are over (for one report type's printed file, the
// later confirmation's), a run that changed nothing leaves the file as it
// found it, byte for byte and date for date, and a change the file can no
// longer take is told, never dropped unsaid.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "element_lines.h"
#include "hote.h"
#include "owl/printer.h"
#include "profil_fixture.h"
#include "session.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/liste_rapport_ref.h"
#include "vrd/vrd.h"
#include "vrdengine/profil_rapports.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/profile_reg.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test::partages {
namespace {

namespace dialogs = vrdscreens::dialogs;
using namespace vrdengine::profil;

// Where a user works: the printed-file preferences (dialog 2050), the print
// dialog (1414), or a report list choosing the profile's report type.
enum class Fenetre { preferences, impression, selection };

// What a user does there: chooses a report type, unticks a document (none
// when null), and confirms or cancels.
struct Geste {
  Fenetre fenetre;
  int32_t type;
  const char* document;
  bool ok;
};

// The report types of the file and the lines of their elements ("titre",
// "titre (non coché)", indented by depth), and the selection it holds.
struct Contenu {
  std::vector<std::pair<std::string, std::vector<std::string>>> rapports;
  int32_t selection = 0;
  bool operator==(const Contenu& other) const { return rapports == other.rapports && selection == other.selection; }
};

void PrintTo(const Contenu& contenu, std::ostream* out) {
  *out << "selection " << contenu.selection;
  for (const auto& [nom, lignes] : contenu.rapports) {
    *out << " | " << nom << ":";
    for (const std::string& ligne : lignes) *out << " [" << ligne << "]";
  }
}

const Contenu kInitial = {{{"Bilan patrimonial", {"Patrimoine", "  Actif immobilier", "  Passif", "Synthèse"}},
                          {"Budget familial", {"Budget", "Épargne"}}},
                         0};

// The profile the users' confirmed gestures make of kInitial, B's
// confirmed first: each report type's printed file as its last
// confirmation left it; the report type chosen in a report list, or
// printed, becomes the profile's when it is another.
Contenu Modele(const Geste& a, const Geste& b) {
  Contenu profil = kInitial;
  for (const Geste* geste : {&b, &a}) {
    if (!geste->ok) continue;
    if (geste->fenetre != Fenetre::preferences && geste->type != kInitial.selection) profil.selection = geste->type;
    if (!geste->document) continue;
    std::vector<std::string> lignes = kInitial.rapports[static_cast<size_t>(geste->type)].second;
    for (std::string& ligne : lignes)
      if (ligne.substr(ligne.find_first_not_of(' ')) == geste->document) ligne += " (non coché)";
    profil.rapports[static_cast<size_t>(geste->type)].second = lignes;
  }
  return profil;
}

// Chooses the report type and unticks the document of `geste`.
void Travaille(dialogs::ReportTypes& types, dialogs::DocumentList& liste, const Geste& geste) {
  if (types.Chosen() != geste.type) types.Choose(geste.type);
  if (geste.document) {
    const int32_t ligne = Ligne(liste, geste.document);
    ASSERT_GE(ligne, 0) << geste.document;
    liste.ToggleCheck(ligne);
  }
}

class ProfilsPartagesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1),
                                                                         Doc("Passif", kModule, 3)}),
                                                     Doc("Synthèse", kModule, 4)}},
                              {"Budget familial", {Doc("Budget", kModule, 1), Doc("Épargne", kModule, 3)}}}));
    ASSERT_EQ(Enregistre(), kInitial);
  }

  // What the profile file holds now.
  Contenu Enregistre() {
    constexpr const char* kLecture = "LecturePartage";
    Contenu lu;
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    EXPECT_TRUE(TWqrProfileReg::ImportYwnstore(profil.c_str(), kLecture));
    const std::string dossier_cle = std::string(kLecture) + "/Dossier";
    reg->SelectValue();
    reg->GetDataInteger(DN_SETUP_HANDLE, (dossier_cle + "/" + kSelectionRapport).c_str(), &lu.selection);
    int32_t rapports = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, (dossier_cle + "/" + kRapports).c_str(), &rapports) == YWN_OK) {
      for (int32_t i = 0;; ++i) {
        int32_t rapport = -1;
        if (reg->OpenChildDomainAt(rapports, "", i, &rapport) != YWN_OK) break;
        char nom[256] = {};
        reg->GetDataString(rapport, kNom, nom, sizeof nom);
        lu.rapports.emplace_back(nom, vrdscreens::test::LignesElements(*reg, rapport));
        reg->CloseDomain(rapport);
      }
      reg->CloseDomain(rapports);
    }
    reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
    return lu;
  }

  // B's run on the profile, as a program of its own: its answer, and the
  // documents it printed.
  std::pair<bool, std::vector<std::string>> AutreProcessus(const Geste& b) const {
    static const char* const fenetres[] = {"preferences", "impression", "selection"};
    const suite::test::ProgramRun run =
        suite::test::RunProgram({VRD_PROFIL_HOTE, profil, fenetres[static_cast<int>(b.fenetre)],
                                 std::to_string(b.type), b.document ? b.document : "-", b.ok ? "ok" : "annuler"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> imprime;
    const size_t debut = run.out.find("imprime");
    for (size_t at = run.out.find("Document ", debut); debut != std::string::npos && at != std::string::npos;
         at = run.out.find("Document ", at + 1))
      imprime.push_back(run.out.substr(at, run.out.find_first_of(" \n", at + 9) - at));
    return {run.out.rfind("reponse 1", 0) == 0, imprime};
  }

  // The same run inside A's window, by the host's code there.
  std::pair<bool, std::vector<std::string>> DansLaFenetre(const Geste& b) const {
    auto edition = Profil();
    Vrd vrd;
    switch (b.fenetre) {
      case Fenetre::preferences: return {vrd.modification_rapport(nullptr, *edition), {}};
      case Fenetre::impression: {
        const bool reponse =
            vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Martin", false, false);
        return {reponse, DocumentsImprimes()};
      }
      case Fenetre::selection: {
        ListeRapportRef liste;
        const bool lu = liste.load(profil);
        liste.select_rapport(b.type);
        return {lu, {}};
      }
    }
    return {false, {}};
  }

  // The documents ("Document n") printed by the last print job.
  static std::vector<std::string> DocumentsImprimes() { return HoteTest::DocumentsImprimes(); }
};

// The documents a print of report type `type` with `decoche` unticked prints.
std::vector<std::string> Imprimes(int32_t type, const char* decoche) {
  const std::vector<std::pair<std::string, std::string>> documents[] = {
      {{"Actif immobilier", "Document 1"}, {"Passif", "Document 3"}, {"Synthèse", "Document 4"}},
      {{"Budget", "Document 1"}, {"Épargne", "Document 3"}}};
  std::vector<std::string> imprimes;
  for (const auto& [titre, document] : documents[type])
    if (!decoche || titre != decoche) imprimes.push_back(document);
  return imprimes;
}

// A's window is open on the profile; A works it, then B (another window of
// the host, or a batch job: a program of its own; or the host's code in
// A's window) works the same profile and confirms or cancels; then A
// confirms or cancels. The file holds what each confirmed, and each print
// printed its own user's choice.
TEST_F(ProfilsPartagesTest, EachUsersConfirmedChoiceIsInTheFile) {
  const Geste a_annule{Fenetre::preferences, 0, "Actif immobilier", false};
  struct Cas {
    const char* quoi;
    Geste a, b;
  };
  const Cas cas[] = {
      {"A annule ses préférences après que B a confirmé les siennes", a_annule,
       {Fenetre::preferences, 0, "Passif", true}},
      {"A et B confirment les préférences de deux types de rapport", {Fenetre::preferences, 0, "Passif", true},
       {Fenetre::preferences, 1, "Épargne", true}},
      {"A et B impriment chacun un type de rapport", {Fenetre::impression, 0, "Passif", true},
       {Fenetre::impression, 1, "Épargne", true}},
      {"A imprime sans rien changer après les préférences de B", {Fenetre::impression, 0, nullptr, true},
       {Fenetre::preferences, 0, "Passif", true}},
      {"A annule ses préférences après l'impression de B", a_annule, {Fenetre::impression, 1, "Épargne", true}},
      {"B choisit le type de rapport du profil pendant les préférences de A",
       {Fenetre::preferences, 0, "Passif", true}, {Fenetre::selection, 1, nullptr, true}},
      {"A et B confirment les préférences du même type de rapport", {Fenetre::preferences, 0, "Actif immobilier", true},
       {Fenetre::preferences, 0, "Passif", true}},
      // Leaving a report type, the window writes its elements again as
      // they are: A changed nothing there.
      {"A passe à l'autre type de rapport et annule après que B a confirmé", {Fenetre::preferences, 1, nullptr, false},
       {Fenetre::preferences, 0, "Passif", true}},
      {"A confirme les préférences de l'autre type de rapport après que B a confirmé",
       {Fenetre::preferences, 1, "Épargne", true}, {Fenetre::preferences, 0, "Passif", true}},
  };
  const std::string ecrit = ReadWholeFile(profil);
  for (const Cas& c : cas) {
    for (const bool processus : {true, false}) {
      SCOPED_TRACE(std::string(c.quoi) + (processus ? " (B: un autre processus)" : " (B: dans la fenêtre de A)"));
      WriteWholeFile(profil, ecrit);
      OWL::spooler::RestoreMachine();
      bool dedans = false;
      std::pair<bool, std::vector<std::string>> fait_b{false, {}};
      // A's gesture, B's whole run, then A's answer; inside A's window the
      // host's code runs B's window too, scripted as B's.
      const auto script = [&](dialogs::ReportTypes& types, dialogs::DocumentList& liste) -> bool {
        const Geste& geste = dedans ? c.b : c.a;
        Travaille(types, liste, geste);
        if (!dedans) {
          dedans = true;
          fait_b = processus ? AutreProcessus(c.b) : DansLaFenetre(c.b);
          dedans = false;
        }
        return geste.ok;
      };
      dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
        d.Press(script(d, d.List()) ? dialogs::PreferencesDialog::Ok : dialogs::PreferencesDialog::Cancel);
      });
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
        d.Press(script(d, d.List()) ? dialogs::PrintDialog::Ok : dialogs::PrintDialog::Cancel);
      });
      auto edition = Profil();
      Vrd vrd;
      const bool reponse_a =
          c.a.fenetre == Fenetre::preferences
              ? vrd.modification_rapport(nullptr, *edition)
              : vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
      EXPECT_TRUE(reponse_a);
      EXPECT_TRUE(fait_b.first);
      if (c.a.fenetre == Fenetre::impression) {
        EXPECT_EQ(DocumentsImprimes(), Imprimes(c.a.type, c.a.document));
      }
      if (c.b.fenetre == Fenetre::impression) {
        EXPECT_EQ(fait_b.second, Imprimes(c.b.type, c.b.document));
      }
      EXPECT_EQ(Enregistre(), Modele(c.a, c.b));
      dialogs::ResetScripts();
    }
  }
}

// A run that changes nothing in the profile leaves the file as it is: its
// bytes, its date, the very file.
TEST_F(ProfilsPartagesTest, ARunThatChangesNothingLeavesTheFileAlone) {
  struct Run {
    const char* quoi;
    std::function<void()> scripts;
    std::function<bool(Vrd&, ElementEdition&)> lance;
  };
  const auto impression = [](Vrd& vrd, ElementEdition& e) {
    return vrd.lance_traitement(nullptr, e, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
  };
  const Run runs[] = {
      {"un aperçu fermé",
       [] { dialogs::SetPreviewScript([](dialogs::Preview& p) { p.Command(dialogs::Preview::Close); }); },
       [](Vrd& vrd, ElementEdition& e) {
         return vrd.lance_traitement(nullptr, e, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
       }},
      {"une impression confirmée sans rien changer",
       [] { dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); }); },
       impression},
      {"une impression annulée",
       [] { dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Cancel); }); },
       impression},
      {"des préférences annulées après un décochage",
       [] {
         dialogs::SetPreferencesScript([](dialogs::PreferencesDialog& d) {
           d.List().ToggleCheck(Ligne(d.List(), "Passif"));
           d.Press(dialogs::PreferencesDialog::Cancel);
         });
       },
       [](Vrd& vrd, ElementEdition& e) { return vrd.modification_rapport(nullptr, e); }},
      {"des préférences annulées après un changement de type de rapport",
       [] {
         dialogs::SetPreferencesScript([](dialogs::PreferencesDialog& d) {
           d.Choose(1);
           d.Press(dialogs::PreferencesDialog::Cancel);
         });
       },
       [](Vrd& vrd, ElementEdition& e) { return vrd.modification_rapport(nullptr, e); }},
      {"une mise en page annulée", [] { dialogs::SetPageSetupScript([](dialogs::PageSetup&) { return false; }); },
       [](Vrd& vrd, ElementEdition& e) { return vrd.mise_en_page(nullptr, e); }},
      {"la fenêtre d'export RTF fermée",
       [] { dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Close); }); },
       [](Vrd& vrd, ElementEdition& e) { return vrd.export_rtf(nullptr, e, Vrd::sortie_rtf, "", "", false, false); }},
      {"un export RTF silencieux",
       [this] { dialogs::SetSaveScript([this](const dialogs::SaveRequest&) { return dossier + "/sortie.rtf"; }); },
       [](Vrd& vrd, ElementEdition& e) {
         return vrd.lance_traitement(nullptr, e, Vrd::sortie_rtf, "Bilan", "Dupont", false, true);
       }},
      {"le type de rapport du profil choisi à nouveau", nullptr,
       [this](Vrd&, ElementEdition&) {
         ListeRapportRef liste;
         const bool lu = liste.load(profil);
         liste.select_rapport(0);
         return lu;
       }},
  };
  // A date the runs cannot give the file.
  const timespec date[2] = {{978307200, 0}, {978307200, 0}};
  const std::string ecrit = ReadWholeFile(profil);
  for (const Run& run : runs) {
    SCOPED_TRACE(run.quoi);
    WriteWholeFile(profil, ecrit);
    ASSERT_EQ(utimensat(AT_FDCWD, profil.c_str(), date, 0), 0);
    struct stat avant {};
    ASSERT_EQ(stat(profil.c_str(), &avant), 0);
    if (run.scripts) run.scripts();
    auto edition = Profil();
    {
      Vrd vrd;
      EXPECT_TRUE(run.lance(vrd, *edition));
    }
    dialogs::ResetScripts();
    struct stat apres {};
    ASSERT_EQ(stat(profil.c_str(), &apres), 0);
    EXPECT_EQ(ReadWholeFile(profil), ecrit);
    EXPECT_EQ(apres.st_ino, avant.st_ino);
    EXPECT_EQ(apres.st_mtim.tv_sec, date[1].tv_sec);
    EXPECT_EQ(apres.st_mtim.tv_nsec, date[1].tv_nsec);
  }
}

// The file changed under A's window into something A's change cannot be put
// onto: A's OK saves nothing, leaves the file as the other left it, and says
// so to the user and in the log; the answer is a failure.
TEST_F(ProfilsPartagesTest, AChangeTheFileCannotTakeIsToldAndLeavesTheFileAlone) {
  struct Cas {
    const char* quoi;
    std::function<void()> autre;
  };
  const Cas cas[] = {
      {"le profil vidé", [this] { WriteWholeFile(profil, ""); }},
      {"le profil remplacé par autre chose", [this] { WriteWholeFile(profil, "\x7f" "ELF"); }},
      {"le profil mis en lecture seule", [this] { ASSERT_EQ(chmod(profil.c_str(), 0444), 0); }},
  };
  const std::string ecrit = ReadWholeFile(profil);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    chmod(profil.c_str(), 0644);
    WriteWholeFile(profil, ecrit);
    std::string laisse;
    dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
      d.List().ToggleCheck(Ligne(d.List(), "Passif"));
      c.autre();
      laisse = ReadWholeFile(profil);
      d.Press(dialogs::PreferencesDialog::Ok);
    });
    wyq::misc::ClearStatements();
    suite::test::LogCapture journal;
    auto edition = Profil();
    {
      Vrd vrd;
      EXPECT_FALSE(vrd.modification_rapport(nullptr, *edition));
    }
    dialogs::ResetScripts();
    EXPECT_EQ(ReadWholeFile(profil), laisse);
    std::vector<std::string> dits;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) dits.push_back(s.text);
    EXPECT_EQ(dits, std::vector<std::string>{"Les modifications du profil " + profil + " n'ont pas pu être enregistrées."});
    const std::vector<suite::test::LogLine> erreurs = journal.Lines("tessaly.vrd", "ERROR");
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(erreurs[0].text.rfind("Vrd::modification_rapport : Impossible d'exporter le profil " + profil, 0), 0u)
        << erreurs[0].text;
  }
  chmod(profil.c_str(), 0644);
}

}  // namespace
}  // namespace vrd::test::partages

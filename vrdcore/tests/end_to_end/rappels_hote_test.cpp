// A host whose log callback throws once an output is made: the run fails
// by the facade's convention, and the next run of the same host, in the same
// process, makes its output as if nothing had happened (the sanitizers see
// no window, page or session of the failed run used again).
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "profil_fixture.h"
#include "session.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

class RappelsHoteTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan patrimonial", {Doc("Actif immobilier", kModule, 1)}}}));
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    SessionTest::TearDown();
  }
};

TEST_F(RappelsHoteTest, ALogCallbackThatThrowsFailsItsRunAndTheNextRunWorks) {
  const struct {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silencieux;
    const char* fichier;  // what the output writes in the test's folder; empty: a print
  } cas[] = {
      {"impression", Vrd::sortie_impression, false, ""},
      {"pdf", Vrd::sortie_pdf, false, "bilan.pdf"},
      {"rtf", Vrd::sortie_rtf, false, "bilan.rtf"},
      {"rtf direct", Vrd::sortie_rtf, true, "Dupont.DOC"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string cible = std::string(c.fichier).empty() ? "" : dossier + "/" + c.fichier;
    GlobalConfig::GetInstance().dossier_rtf.set(dossier);
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([cible](const dialogs::SaveRequest&) { return cible; });
    auto edition = Profil();
    Vrd vrd;
    for (const bool leve : {true, false}) {
      OWL::spooler::RestoreMachine();
      if (!cible.empty()) std::filesystem::remove(cible);
      int32_t lignes = 0;
      Vrd::set_Callback([&lignes, leve](const std::string&) {
        ++lignes;
        if (leve) throw std::runtime_error("journal indisponible");
      });
      suite::test::LogCapture cap;
      EXPECT_EQ(vrd.lance_traitement(nullptr, *edition, c.sortie, "Bilan", "Dupont", false, c.silencieux), !leve);
      EXPECT_EQ(lignes, 1);
      EXPECT_EQ(cap.Contains("tessaly.vrd", "ERROR", "Vrd::lance_traitement : journal indisponible"), leve);
      if (cible.empty()) {
        EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
      } else {
        EXPECT_TRUE(std::filesystem::exists(cible)) << cible;
      }
    }
  }
}

// Once each run's output is made, the host's log callback makes an output of
// its own through a session of its own, which fails (a silent RTF export
// whose file is a folder): the run answers for its own output, which was
// made; the host's output does not change that answer.
TEST_F(RappelsHoteTest, AnOutputOfTheHostsOwnThatFailsInsideARunIsNotTheRuns) {
  const struct {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silencieux;
    const char* fichier;
  } cas[] = {
      {"impression", Vrd::sortie_impression, false, ""},
      {"pdf", Vrd::sortie_pdf, false, "bilan.pdf"},
      {"rtf", Vrd::sortie_rtf, false, "bilan.rtf"},
      {"rtf direct", Vrd::sortie_rtf, true, "Dupont.DOC"},
  };
  GlobalConfig::GetInstance().dossier_rtf.set(dossier);
  std::filesystem::create_directories(dossier + "/Hote.DOC");
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    OWL::spooler::RestoreMachine();
    const std::string cible = std::string(c.fichier).empty() ? "" : dossier + "/" + c.fichier;
    if (!cible.empty()) std::filesystem::remove(cible);
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    dialogs::SetSaveScript([cible](const dialogs::SaveRequest&) { return cible; });
    int32_t sorties_hote = 0;
    Vrd::set_Callback([&sorties_hote](const std::string&) {
      if (sorties_hote++ > 0) return;
      void* session = EditionInitialiserAutonome(nullptr, false);
      EditionExporterRtfDirectAutonome(nullptr, session, "Hote", false, true, 0);
      EditionLibererAutonome(session);
    });
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(nullptr, *edition, c.sortie, "Bilan", "Dupont", false, c.silencieux));
    EXPECT_EQ(sorties_hote, 1);
    if (cible.empty()) {
      EXPECT_EQ(OWL::spooler::Jobs().size(), 1u);
    } else {
      EXPECT_TRUE(std::filesystem::exists(cible)) << cible;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dossier + "/Hote.DOC"));
  }
}

}  // namespace
}  // namespace vrd::test

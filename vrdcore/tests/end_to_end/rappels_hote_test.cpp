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

}  // namespace
}  // namespace vrd::test

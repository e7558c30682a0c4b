// A printer the user confirms, through the facade's printer set-up, the
// preview's or the print dialog's (1414): another window of the host opened
// before (a second process) prints on it at its next print, while the first
// window is still open (a host killed then would lose nothing), and so does
// the next session. A choice the settings file cannot take is undone and
// the user told.
#include <gtest/gtest.h>

#include <string>

#include "owl/printer.h"
#include "profil_fixture.h"
#include "prochaine_session.h"
#include "reglages_test.h"
#include "suite/files.h"
#include "suite/second_process.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;
using suite::test::SecondProcess;

constexpr const char* kNonEnregistree =
    "La configuration de l'imprimante n'a pas pu être enregistrée : elle reste inchangée.\n";

// Where the user confirms the printer.
enum class Chemin { facade, apercu, dialogue };

class ImprimantePartageeTest : public ReglagesTest {
 protected:
  void SetUp() override {
    ReglagesTest::SetUp();
    SansReglages();
    ASSERT_TRUE(EcrireProfil(*reg, profil, {{"Bilan", {Doc("Actif immobilier", kModule, 1)}}}));
  }

  // The machine's printers: the default one and "Laser".
  static void Imprimantes() {
    OWL::spooler::RestoreMachine();
    OWL::PrinterSpec laser = OWL::spooler::DefaultPrinterSpec();
    laser.device = "Laser";
    laser.output = "USB1:";
    OWL::spooler::Install(laser);
  }

  // The user chooses "Laser" the way `chemin` says, and confirms.
  bool Choisit(Vrd& vrd, Chemin chemin) const {
    dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup& s) {
      s.device = "Laser";
      s.driver = "winspool";
      s.output = "USB1:";
      return true;
    });
    auto edition = Profil();
    switch (chemin) {
      case Chemin::facade: return vrd.config_imprimante(nullptr);
      case Chemin::apercu:
        dialogs::SetPreviewScript([](dialogs::Preview& preview) {
          preview.Command(dialogs::Preview::PrinterSetup);
          preview.Command(dialogs::Preview::Close);
        });
        return vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
      case Chemin::dialogue:
        dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) {
          d.Press(dialogs::PrintDialog::PrinterSetup);
          d.Press(dialogs::PrintDialog::Cancel);
        });
        return vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
    }
    return false;
  }

  // The profile's report printed: the printer of its job, empty when none.
  std::string Imprime() const {
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
    auto edition = Profil();
    const int32_t avant = OWL::spooler::LastJobNumber();
    Vrd vrd;
    const bool ok = vrd.lance_traitement(nullptr, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
    dialogs::SetPrintDialogScript(nullptr);
    if (!ok || OWL::spooler::LastJobNumber() == avant) return {};
    return OWL::spooler::Jobs().back().device;
  }
};

TEST_F(ImprimantePartageeTest, ConfirmedPrinterIsTheOtherWindowsAndNextSessions) {
  for (const Chemin chemin : {Chemin::facade, Chemin::apercu, Chemin::dialogue}) {
    SCOPED_TRACE(static_cast<int>(chemin));
    SansReglages();
    Imprimantes();
    ASSERT_EQ(Imprime(), "Imprimante");
    // Another window of the host, opened before the choice.
    SecondProcess autre({[this] { return Imprime() == "Laser"; }});
    {
      Vrd vrd;
      ASSERT_TRUE(Choisit(vrd, chemin));
      EXPECT_TRUE(autre.Step()) << "the other window printed on the printer it had";
      EXPECT_EQ(wyq::misc::StatementsShown(), 0u);
    }
    EXPECT_EQ(Imprime(), "Laser");
    EXPECT_EQ(GlobalConfig::GetInstance().printer_device.get_str(), "Laser");
    const Sonde sonde = Relance(fichier);
    EXPECT_EQ(sonde.autres.at("imprimante.nom"), "Laser");
  }
}

// A settings file the session could not read: the printer the user
// confirms is saved all the same, the file kept aside first.
TEST_F(ImprimantePartageeTest, ItReplacesAnUnreadableFileKeptAside) {
  Imprimantes();
  SettingsAfresh("pas des réglages");
  {
    Vrd vrd;
    ASSERT_TRUE(Choisit(vrd, Chemin::facade));
  }
  EXPECT_EQ(suite::test::ReadWholeFile(fichier + ".illisible"), "pas des réglages");
  EXPECT_EQ(Relance(fichier).autres.at("imprimante.nom"), "Laser");
}

TEST_F(ImprimantePartageeTest, APrinterTheSettingsFileCannotTakeIsUndoneAndTold) {
  Imprimantes();
  // The settings folder's place is a file: nothing can be written there.
  suite::test::WriteWholeFile(dossier + "/pas_un_dossier", "");
  ConfigHome ailleurs(dossier + "/pas_un_dossier");
  for (const Chemin chemin : {Chemin::facade, Chemin::apercu, Chemin::dialogue}) {
    SCOPED_TRACE(static_cast<int>(chemin));
    wyq::misc::ClearStatements();
    {
      Vrd vrd;
      EXPECT_TRUE(Choisit(vrd, chemin));
    }
    ASSERT_EQ(wyq::misc::StatementsShown(), 1u);
    const std::string dit = wyq::misc::Statements().back().text;
    EXPECT_EQ(dit.rfind(kNonEnregistree, 0), 0u) << dit;
    EXPECT_EQ(Imprime(), "Imprimante");
    EXPECT_EQ(GlobalConfig::GetInstance().printer_device.get_str(), "Imprimante");
  }
}

}  // namespace
}  // namespace vrd::test

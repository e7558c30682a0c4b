// The host's own messages, handled while the report component works: a
// message pumped between two printed pages, or at a gesture in the preview,
// whose handling opens and closes a session of the host's or runs a dialog
// of another facade object. What the outer run prints with stays its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fenetre_hote.h"
#include "hote.h"
#include "owl/printer.h"
#include "vrd/vrd.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

std::vector<std::string> MessagesVus() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

class MessagesHoteTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    wyq::misc::ClearStatements();
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    wyq::misc::ClearStatements();
    HoteTest::TearDown();
  }

  // What the host does when its message is handled.
  struct Action {
    const char* nom;
    std::function<void(FenetreHote&)> code;
  };
  std::vector<Action> Actions() const {
    return {
        {"session de l'hôte ouverte et fermée",
         [](FenetreHote& h) { EditionLibererAutonome(EditionInitialiserAutonome(h.GetHandle(), false)); }},
        {"configuration d'imprimante d'une autre façade",
         [](FenetreHote& h) {
           Vrd autre;
           EXPECT_TRUE(autre.config_imprimante(h.GetHandle()));
         }},
        {"mise en page d'une autre façade",
         [this](FenetreHote& h) {
           auto edition = Profil();
           Vrd autre;
           EXPECT_TRUE(autre.mise_en_page(h.GetHandle(), *edition));
         }},
    };
  }

  // The profile's report printed over the host's window, from the print
  // dialog or from the preview; `avant` runs just before the print starts.
  bool Imprime(FenetreHote& hote, bool depuis_apercu, const std::function<void()>& avant) {
    auto edition = Profil();
    Vrd vrd;
    if (depuis_apercu) {
      dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
        avant();
        apercu.Command(dialogs::Preview::Print);
        apercu.Command(dialogs::Preview::Close);
      });
      return vrd.lance_traitement(hote.GetHandle(), *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
    }
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      avant();
      d.Press(dialogs::PrintDialog::Ok);
    });
    return vrd.lance_traitement(hote.GetHandle(), *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
  }

  OWL::TApplication app{"hote"};
  std::vector<std::string> journal;
};

// A message of the host handled while the first page prints (the abort
// procedure lets it through) opens and closes a session, or runs a dialog of
// another facade object: the job prints every page as without it, the run
// answers true, the host's log line is there and nobody was told of an
// error.
TEST_F(MessagesHoteTest, AHostMessageHandledWhileAPagePrintsLeavesThePrinter) {
  for (const bool depuis_apercu : {false, true}) {
    FenetreHote hote(app);
    OWL::spooler::RestoreMachine();
    journal.clear();
    ASSERT_TRUE(Imprime(hote, depuis_apercu, [] {}));
    const std::vector<std::string> documents = DocumentsImprimes();
    const std::vector<std::string> lignes = journal;
    ASSERT_FALSE(documents.empty());
    ASSERT_EQ(lignes.size(), 1u);
    for (const Action& action : Actions()) {
      SCOPED_TRACE(std::string(depuis_apercu ? "aperçu, " : "dialogue, ") + action.nom);
      OWL::spooler::RestoreMachine();
      journal.clear();
      wyq::misc::ClearStatements();
      const int32_t traites = hote.Traites();
      EXPECT_TRUE(Imprime(hote, depuis_apercu, [&] { hote.Poste([&] { action.code(hote); }); }));
      EXPECT_EQ(hote.Traites(), traites + 1);
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
      EXPECT_TRUE(OWL::spooler::Jobs().back().ended);
      EXPECT_EQ(DocumentsImprimes(), documents);
      EXPECT_EQ(journal, lignes);
      EXPECT_TRUE(MessagesVus().empty()) << ::testing::PrintToString(MessagesVus());
    }
  }
}

// In the preview the user chooses another printer; a message of the host
// then opens and closes a session of its own; the user prints: the job goes
// to the printer the user chose.
TEST_F(MessagesHoteTest, APrinterChosenInThePreviewOutlivesAHostSession) {
  OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
  bureau.device = "Bureau";
  FenetreHote hote(app);
  for (const Action& action : Actions()) {
    SCOPED_TRACE(action.nom);
    OWL::spooler::RestoreMachine();
    OWL::spooler::Install(bureau);
    GlobalConfig::GetInstance().reset();  // the configured printer: the default one
    dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup& s) {
      s.device = "Bureau";
      return true;
    });
    std::vector<std::string> imprimantes;
    auto edition = Profil();
    Vrd vrd;
    dialogs::SetPreviewScript([&](dialogs::Preview& apercu) {
      apercu.Command(dialogs::Preview::PrinterSetup);
      hote.Poste([&] { action.code(hote); });
      apercu.Command(dialogs::Preview::ExpandAll);  // the host's message is handled after this gesture
      apercu.Command(dialogs::Preview::Print);
      for (const OWL::PrintJob& job : OWL::spooler::Jobs()) imprimantes.push_back(job.device);
      apercu.Command(dialogs::Preview::Close);
    });
    const int32_t traites = hote.Traites();
    EXPECT_TRUE(vrd.lance_traitement(hote.GetHandle(), *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
    EXPECT_EQ(hote.Traites(), traites + 1);
    EXPECT_EQ(imprimantes, std::vector<std::string>{"Bureau"});
  }
}

// The host's message is handled as the user changes the preview's report
// type (the report changed, the gesture's messages let through), and opens
// the print dialog on a session of the host's own, where the user ticks a
// line: that dialog shows the report type now selected, and once it is gone
// the engine's current report is the preview's again. The preview's list
// shows the type chosen, and a print from it prints that type's documents.
TEST_F(MessagesHoteTest, AHostDialogDuringATypeChangeLeavesThePreviewItsReport) {
  ASSERT_TRUE(EcrireProfil(*reg, profil,
                           {{"Bilan patrimonial",
                             {Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)}),
                              Doc("Synthèse", kModule, 3)}},
                            {"Note seule", {Doc("Note", kModule, 4), Doc("Annexe", kModule, 2)}}}));
  FenetreHote hote(app);
  std::vector<std::string> dialogue, apercu;
  std::string courant;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
    dialogue = d.List().Lines();
    d.List().ToggleCheck(0);
    d.Press(dialogs::PrintDialog::Cancel);
  });
  dialogs::SetPreviewScript([&](dialogs::Preview& p) {
    hote.Poste([&] {
      void* session = EditionInitialiserAutonome(hote.GetHandle(), false);
      EditionLancerEditionDlgAutonome(hote.GetHandle(), session, "Bilan", "Dupont", 3);
      EditionLibererAutonome(session);
    });
    p.Choose(1);
    apercu = p.List().Lines();
    courant = ::GetRoot() ? ::GetRoot()->GetName() : "(aucun)";
    p.List().ToggleCheck(Ligne(p.List(), "Annexe"));
    p.Command(dialogs::Preview::Print);
    p.Command(dialogs::Preview::Close);
  });
  const int32_t traites = hote.Traites();
  auto edition = Profil();
  Vrd vrd;
  ASSERT_TRUE(vrd.lance_traitement(nullptr, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false));
  EXPECT_EQ(hote.Traites(), traites + 1);
  const std::vector<std::string> note{"Note", "Page 1", "Annexe", "Page 1", "Page 2"};
  EXPECT_EQ(dialogue, note);
  EXPECT_EQ(apercu, note);
  EXPECT_EQ(courant, "Note seule");
  EXPECT_EQ(DocumentsImprimes(), std::vector<std::string>{"Document 4"});
  EXPECT_TRUE(MessagesVus().empty()) << ::testing::PrintToString(MessagesVus());
}

}  // namespace
}  // namespace vrd::test

// A report built by program (a manual edition) after a run of the host's
// profile, and inside one: every output the manual run offers holds the
// manual report's documents, never the profile's that the registry kept.
// Trees put aside because the host held a key of them go once it lets go.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hote.h"
#include "mail_sandbox.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

// The "Document n" lines of a text, in their order.
std::vector<std::string> Documents(const std::string& texte) {
  std::vector<std::string> documents;
  const std::string mot = "Document ";
  for (size_t at = texte.find(mot); at != std::string::npos; at = texte.find(mot, at + 1)) {
    size_t fin = at + mot.size();
    while (fin < texte.size() && std::isdigit(static_cast<unsigned char>(texte[fin]))) ++fin;
    if (fin > at + mot.size()) documents.push_back(texte.substr(at, fin - at));
  }
  return documents;
}

class RapportManuelApresProfilTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    rtf_direct = dossier + "/rtf";
    std::filesystem::create_directories(rtf_direct);
    manuel.add_document("Budget", kModule, 4, RapportManuel::integre, RapportManuel::toujours);
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) {
      ecrits.push_back(dossier + "/sortie" + std::to_string(ecrits.size()) + (r.extension == "PDF" ? ".pdf" : ".rtf"));
      return ecrits.back();
    });
    dialogs::SetExportWindowScript([](dialogs::ExportWindow& w) { w.Press(dialogs::ExportWindow::Export); });
    dialogs::SetPrintDialogScript([this](dialogs::PrintDialog& d) {
      d.Press(apercu_du_dialogue ? dialogs::PrintDialog::Preview : dialogs::PrintDialog::Ok);
    });
    // The host's code runs in the first preview that opens; then the
    // preview carries out the command set for it.
    dialogs::SetPreviewScript([this](dialogs::Preview& apercu) {
      if (hote) {
        const std::function<void()> code = std::move(hote);
        hote = nullptr;
        code();
      }
      if (commande != 0) apercu.Command(commande);
      apercu.Command(dialogs::Preview::Close);
    });
    Vrd::set_Workflow([this](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
      if (poste.empty()) return VALIDATION_OK;
      mailer.setRecipient("conseil@exemple.fr");
      fichier = poste;
      return VALIDATION_EMAIL;
    });
  }
  void TearDown() override {
    VrdCallbacks::ValidationMail.clear();
    HoteTest::TearDown();
  }

  // The children of `cle` whose names hold " (tenu ": the trees put aside
  // for the host.
  std::vector<std::string> MisDeCote(const char* cle) const {
    std::vector<std::string> noms;
    int32_t nombre = 0;
    reg->GetNbChildDomains(DN_SETUP_HANDLE, cle, &nombre);
    for (int32_t i = 0; i < nombre; ++i) {
      int32_t enfant = -1;
      if (reg->OpenChildDomainAt(DN_SETUP_HANDLE, cle, i, &enfant) != YWN_OK) continue;
      char nom[256] = {};
      reg->GetDomainName(enfant, nom, sizeof nom);
      reg->CloseDomain(enfant);
      if (std::string(nom).find(" (tenu ") != std::string::npos) noms.push_back(nom);
    }
    return noms;
  }
  std::vector<std::string> ToutMisDeCote() const {
    std::vector<std::string> noms = MisDeCote("Edition");
    for (const std::string& nom : MisDeCote("Edition/Dossier")) noms.push_back("Dossier/" + nom);
    return noms;
  }

  RapportManuel manuel{"Edition simulateur"};
  std::string rtf_direct, poste;
  std::vector<std::string> ecrits;
  bool apercu_du_dialogue = false;
  int32_t commande = 0;
  std::function<void()> hote;
};

// Each way the manual report comes out, after the profile's preview and
// from the host's code inside it; what it holds is read back.
TEST_F(RapportManuelApresProfilTest, EveryOutputHoldsTheManualReportsDocuments) {
  MailSandbox sandbox("vrd_e2e_manuel", "mail.txt", true);
  ASSERT_TRUE(sandbox.Ready());
  enum Lecture { travail, fichier, fichier_direct, boite };
  struct Cas {
    const char* nom;
    Vrd::type_sortie sortie;
    bool silent;
    Lecture lecture;
    int32_t commande = 0;  // in the manual run's preview
    bool fenetre = false;  // the RTF export window (export_rtf)
    bool apercu_du_dialogue = false;
    bool poste = false;
  };
  const Cas cas[] = {
      {"aperçu imprimé", Vrd::sortie_apercu, false, travail, dialogs::Preview::Print},
      {"PDF de l'aperçu", Vrd::sortie_apercu, false, fichier, dialogs::Preview::ExportPdf},
      {"RTF de l'aperçu", Vrd::sortie_apercu, false, fichier, dialogs::Preview::ExportRtf},
      {"dialogue d'impression", Vrd::sortie_impression, false, travail},
      {"aperçu du dialogue, imprimé", Vrd::sortie_impression, false, travail, dialogs::Preview::Print, false, true},
      {"dialogue PDF", Vrd::sortie_pdf, false, fichier},
      {"dialogue PDF envoyé", Vrd::sortie_pdf, false, boite, 0, false, false, true},
      {"dialogue RTF", Vrd::sortie_rtf, false, fichier},
      {"RTF silencieux", Vrd::sortie_rtf, true, fichier_direct},
      {"fenêtre d'export RTF", Vrd::sortie_rtf, false, fichier, 0, true},
  };
  for (const bool dedans : {false, true})
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(dedans ? "dans l'aperçu du profil / " : "après l'aperçu du profil / ") + c.nom);
      OWL::spooler::RestoreMachine();
      ecrits.clear();
      // An RTF export by the dialog makes its folder the next direct one's.
      Vrd::set_data(Vrd::data_dossier_rtf, rtf_direct);
      std::filesystem::remove(rtf_direct + "/Dupont.DOC");
      for (const auto& poste_avant : std::filesystem::directory_iterator(sandbox.Outbox()))
        std::filesystem::remove(poste_avant.path());
      reg->RemoveKey(DN_SETUP_HANDLE, "Edition/Dossier");
      std::optional<bool> reponse;
      const auto lance_manuel = [&] {
        commande = c.commande;
        apercu_du_dialogue = c.apercu_du_dialogue;
        poste = c.poste ? "manuel" : "";  // the host's name for the mail
        Vrd vrd;
        reponse = c.fenetre ? vrd.export_rtf(nullptr, manuel, c.sortie, "Manuel", "Dupont", false, false)
                            : vrd.lance_traitement(nullptr, manuel, c.sortie, "Manuel", "Dupont", false, c.silent);
        commande = 0;
        apercu_du_dialogue = false;
        poste.clear();
      };
      if (dedans) hote = lance_manuel;
      ASSERT_TRUE(Lance(Vrd::sortie_apercu, false));
      if (!dedans) lance_manuel();
      EXPECT_EQ(reponse, std::optional<bool>(true));
      std::vector<std::string> lus;
      switch (c.lecture) {
        case travail: lus = DocumentsImprimes(); break;
        case fichier:
          ASSERT_EQ(ecrits.size(), 1u);
          lus = Documents(ecrits.back().size() > 4 && ecrits.back().substr(ecrits.back().size() - 4) == ".pdf"
                              ? lues::TextePdf(ecrits.back())
                              : lues::TexteRtf(ecrits.back()));
          break;
        case fichier_direct: lus = Documents(lues::TexteRtf(rtf_direct + "/Dupont.DOC")); break;
        case boite:  // named after the window it was made over
          for (const auto& mail : std::filesystem::directory_iterator(sandbox.Outbox()))
            lus = Documents(lues::TextePdf(mail.path().string()));
          break;
      }
      EXPECT_EQ(lus, std::vector<std::string>{"Document 4"});
    }
}

// The host holds a key of the tree the last run left, and lets go of it
// after the next run (or inside it): the tree that run put aside goes by
// the next run at the latest; a key the host keeps open all along stays
// valid and reads what it read. Ten runs and a thousand leave the same.
TEST_F(RapportManuelApresProfilTest, TreesPutAsideGoOnceTheHostLetsGoOfThem) {
  int32_t gardee = -1;
  ASSERT_TRUE(Lance(Vrd::sortie_apercu, false));
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/Rapports", &gardee), YWN_OK);
  const std::string lu_avant = ExportText("Edition/Dossier/Rapports");
  // Runs `n` runs, a profile's preview and a manual report's preview in
  // turn; before each the host opens a key of what the last one left,
  // released after the run or, one time in three, inside it.
  const auto runs = [&](int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      const bool profil = i % 2 == 0;
      int32_t tenue = -1;
      const char* cle = profil ? "Edition/Dossier/RapportTemporaire" : "Edition/Dossier/Rapports";
      if (i > 0 || !profil) {
        EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, cle, &tenue), YWN_OK) << i;
      }
      if (i % 3 == 1) {
        hote = [&] {
          reg->CloseDomain(tenue);
          tenue = -1;
        };
      }
      Vrd vrd;
      EXPECT_TRUE(profil ? vrd.lance_traitement(nullptr, *Profil(), Vrd::sortie_apercu, "A", "Dupont", false, false)
                         : vrd.lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "M", "Dupont", false, false))
          << i;
      hote = nullptr;
      if (tenue >= 0) reg->CloseDomain(tenue);
    }
    return ToutMisDeCote();
  };
  // The kept key's tree, and the last run's until the next run.
  const std::vector<std::string> apres_dix = runs(10);
  EXPECT_EQ(apres_dix, (std::vector<std::string>{"Dossier (tenu 1)", "Dossier (tenu 2)"}));
  EXPECT_EQ(runs(1000), apres_dix);
  EXPECT_TRUE(Lance(Vrd::sortie_apercu, false));
  EXPECT_EQ(ToutMisDeCote(), std::vector<std::string>{"Dossier (tenu 1)"});
  char nom[256] = {};
  EXPECT_EQ(reg->GetDomainName(gardee, nom, sizeof nom), YWN_OK);
  EXPECT_EQ(std::string(nom), "Rapports");
  EXPECT_EQ(ExportText("Edition/Dossier (tenu 1)/Rapports"), lu_avant);
  reg->CloseDomain(gardee);
  // Let go of too: the next run removes it.
  EXPECT_TRUE(Lance(Vrd::sortie_apercu, false));
  EXPECT_EQ(ToutMisDeCote(), std::vector<std::string>{});
}

// The host lets go of its key inside a manual run and then does what a host
// may do there: runs another report, destroys the facade, throws. The run
// answers as it would have, prints its own report, and leaves nothing aside.
TEST_F(RapportManuelApresProfilTest, AKeyLetGoOfInsideARunLeavesNothingAside) {
  enum Geste { rien, run_imbrique, facade_detruite, exception };
  const char* const noms[] = {"rien", "run imbriqué", "façade détruite", "exception"};
  for (const Geste geste : {rien, run_imbrique, facade_detruite, exception}) {
    SCOPED_TRACE(noms[geste]);
    OWL::spooler::RestoreMachine();
    ASSERT_TRUE(Lance(Vrd::sortie_apercu, false));
    int32_t tenue = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier/Rapports", &tenue), YWN_OK);
    auto vrd = std::make_unique<Vrd>();
    hote = [&] {
      reg->CloseDomain(tenue);
      tenue = -1;
      switch (geste) {
        case rien: break;
        case run_imbrique: EXPECT_TRUE(Lance(Vrd::sortie_apercu, false)); break;
        case facade_detruite: vrd.reset(); break;
        case exception: throw std::runtime_error("hôte");
      }
      commande = dialogs::Preview::Print;
    };
    Vrd* appelee = vrd.get();
    const bool reponse = appelee->lance_traitement(nullptr, manuel, Vrd::sortie_apercu, "M", "Dupont", false, false);
    commande = 0;
    EXPECT_EQ(reponse, geste != exception);
    EXPECT_EQ(tenue, -1);
    if (geste != exception) {
      EXPECT_EQ(DocumentsImprimes(), std::vector<std::string>{"Document 4"});
    }
    EXPECT_EQ(ToutMisDeCote(), std::vector<std::string>{});
  }
}


// A manual edition without a report fails before it changes the registry:
// the profile's tree an earlier run left is still there.
TEST_F(RapportManuelApresProfilTest, AnEditionWithoutReportChangesNoKey) {
  ASSERT_TRUE(Lance(Vrd::sortie_apercu, false));
  const std::string avant = ExportText("Edition");
  ElementEdition sans_rapport;
  Vrd vrd;
  EXPECT_FALSE(vrd.lance_traitement(nullptr, sans_rapport, Vrd::sortie_impression, "M", "Dupont", false, false));
  EXPECT_EQ(ExportText("Edition"), avant);
}

}  // namespace
}  // namespace vrd::test

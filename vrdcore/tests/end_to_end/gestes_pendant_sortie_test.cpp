// A hurried user works the preview while one of its outputs runs: every
// command of the preview, the report-type combo, the document list and the
// page, pressed while the pages are produced (each time the run lets the
// user's input through), for every kind of output; the host sends the
// preview's window its printer set-up, page set-up and report-type messages
// meanwhile. Nothing pressed makes
// again or frees a page the output writes: what would (the outputs, the
// printer and page set-up, the ticks, the shown documents, the page steps,
// the report type) is refused meanwhile, and is there again once the run
// is over, however it ended; the output holds the report as it was when
// it began.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fenetre_hote.h"
#include "hote.h"
#include "mail_sandbox.h"
#include "owl/gadgets.h"
#include "owl/message_loop.h"
#include "owl/printer.h"
#include "sorties_lues.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test::gestes {
namespace {

namespace dialogs = vrdscreens::dialogs;
using Preview = dialogs::Preview;

// The outputs of the preview: a print, a PDF, an RTF, and the PDF the
// host asks to be mailed instead of a print or a PDF.
enum class Sortie { impression, pdf, rtf, impression_envoyee, pdf_envoye };
const char* Nom(Sortie s) {
  static const char* const noms[] = {"impression", "PDF", "RTF", "impression envoyée", "PDF envoyé"};
  return noms[static_cast<int>(s)];
}
constexpr Sortie kSorties[] = {Sortie::impression, Sortie::pdf, Sortie::rtf, Sortie::impression_envoyee,
                               Sortie::pdf_envoye};

// Every command of the preview's menu and tool bar.
constexpr int32_t kCommandes[] = {
    Preview::Print,      Preview::PrinterSetup, Preview::PageSetup,   Preview::ExportRtf,   Preview::ClearSelection,
    Preview::SelectAll,  Preview::CollapseAll,  Preview::ExpandAll,   Preview::ShowAll,     Preview::ShowSelection,
    Preview::DefaultSelection, Preview::ExportPdf, Preview::Zoom,     Preview::PreviousPage, Preview::NextPage};
// Those that go on while an output runs: they change neither the report
// nor its pages.
bool PermiseEnSortie(int32_t commande) {
  return commande == Preview::Zoom || commande == Preview::ExpandAll || commande == Preview::CollapseAll ||
         commande == Preview::Close;
}

std::vector<std::string> Messages() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

std::vector<int32_t> Coches(const dialogs::DocumentList& liste) {
  std::vector<int32_t> coches;
  for (int32_t i = 0; i < liste.Count(); ++i) coches.push_back(liste.CheckState(i));
  return coches;
}

// The client window of the preview open now, as the host finds it among the
// windows of the process; null when none.
OWL::TWindowEx* ClientApercu() {
  for (OWL::TWindow* window : OWL::OpenWindows())
    if (auto* frame = dynamic_cast<OWL::TDecoratedFrame*>(window); frame && frame->GetClientWindow())
      return frame->GetClientWindow();
  return nullptr;
}

// The document list of the preview open now, as a window (child 100 of its
// client window); null when none.
OWL::TWindowEx* FenetreListe() {
  OWL::TWindowEx* client = ClientApercu();
  if (!client) return nullptr;
  for (OWL::TWindow* child : client->GetChildren())
    if (auto* list = dynamic_cast<OWL::TListBox*>(child); list && list->GetId() == 100) return list;
  return nullptr;
}

std::map<int32_t, bool> Etats(const Preview& apercu) {
  std::map<int32_t, bool> etats;
  for (const int32_t c : kCommandes) etats[c] = apercu.IsEnabled(c);
  etats[Preview::Close] = apercu.IsEnabled(Preview::Close);
  return etats;
}

class GestesPendantSortieTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    // Two report types: the preview has a report-type combo.
    const ElementProfil patrimoine =
        Chap("Patrimoine", {Doc("Actif immobilier", kModule, 1), Doc("Projection", kModule, 2)});
    ASSERT_TRUE(EcrireProfil(*reg, profil,
                             {{"Bilan patrimonial", {patrimoine, Doc("Synthèse", kModule, 3)}},
                              {"Succession", {Doc("Dévolution", kModule, 4)}}}));
    sandbox.emplace("vrd_e2e_gestes", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    hote.emplace(app);  // its main window shows the print's abort dialog
    hote->SetWindowPos(0, 0, 1024, 768, 0);  // the preview opens over it, as large
    OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
    bureau.device = "Bureau";
    OWL::spooler::Install(bureau);
    Vrd::set_data(Vrd::data_dossier_rtf, dossier);
    Vrd::set_data(Vrd::data_dossier_pdf, dossier);
    wyq::misc::ClearStatements();
    // What the user answers meanwhile: another printer, other margins, the
    // file names of the outputs.
    dialogs::SetPrinterSetupScript([](dialogs::PrinterSetup& choix) {
      choix.device = choix.device == "Bureau" ? "Imprimante" : "Bureau";
      return true;
    });
    dialogs::SetPageSetupScript([](dialogs::PageSetup& page) {
      page.margin_left += 100;
      return true;
    });
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) {
      return dossier + "/sortie" + std::to_string(++fichiers) + (r.extension == "PDF" ? ".pdf" : ".rtf");
    });
    Vrd::set_Callback([this](const std::string& ligne) { journal.push_back(ligne); });
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    wyq::misc::ClearStatements();
    hote.reset();
    sandbox.reset();
    HoteTest::TearDown();
  }

  // The preview's user asks for `sortie`; `pendant` is what they do the
  // first time the run lets their input through (in the print's or PDF's
  // abort dialog, or the RTF's progress dialog), with the preview. Then the
  // preview closes (when it is still open), after `ensuite` when given.
  // What was seen is kept below.
  void Lance(Sortie sortie, const std::function<void(Preview&)>& pendant,
             const std::function<void(Preview&)>& ensuite = nullptr) {
    const bool envoi = sortie == Sortie::impression_envoyee || sortie == Sortie::pdf_envoye;
    Vrd::set_Workflow([envoi](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
      if (!envoi) return VALIDATION_OK;
      mailer.setRecipient("conseil@exemple.fr");
      fichier = "Bilan Dupont";
      return VALIDATION_EMAIL;
    });
    Preview* ouvert = nullptr;
    bool fait = false;
    auto tour = [&] {
      if (fait || !ouvert) return;
      fait = true;
      pendant(*ouvert);
      etats_pendant = Etats(*ouvert);
    };
    dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& d) {
      if (d.Page() > 0) tour();
    });
    dialogs::SetPdfAbortScript([&](dialogs::AbortDialog&) { tour(); });
    dialogs::SetProgressScript([&](dialogs::ProgressDialog&) { tour(); });
    dialogs::SetPreviewScript([&](Preview& apercu) {
      // A page of the second document shown, then the output asked for.
      apercu.List().Select(Ligne(apercu.List(), "Projection"));
      if (avant) avant(apercu);
      lignes_avant = apercu.List().Lines();
      coches_avant = Coches(apercu.List());
      selection_avant = apercu.List().Selected();
      type_avant = apercu.Chosen();
      montree_avant = apercu.ShownPage();
      etats_avant = Etats(apercu);
      ouvert = &apercu;
      apercu.Command(sortie == Sortie::rtf                                               ? Preview::ExportRtf
                     : sortie == Sortie::pdf || sortie == Sortie::pdf_envoye ? Preview::ExportPdf
                                                                                         : Preview::Print);
      ouvert = nullptr;
      lignes_apres = apercu.List().Lines();
      coches_apres = Coches(apercu.List());
      selection_apres = apercu.List().Selected();
      type_apres = apercu.Chosen();
      montree_apres = apercu.ShownPage();
      etats_apres = Etats(apercu);
      if (ensuite) ensuite(apercu);
      apercu.Command(Preview::Close);
    });
    auto edition = Profil();
    Vrd vrd;
    reponse = vrd.lance_traitement(hote->GetHandle(), *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
    EXPECT_TRUE(fait);
  }

  // The output of the run holds the three documents of the report shown,
  // each once.
  void SortieEntiere(Sortie sortie) const {
    const std::vector<std::string> documents{"Document 1", "Document 2", "Document 3"};
    switch (sortie) {
      case Sortie::impression:
        ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
        EXPECT_TRUE(OWL::spooler::Jobs()[0].ended);
        EXPECT_EQ(DocumentsImprimes(), (std::vector<std::string>{"Document 1", "Document 2", "Document 2",
                                                                 "Document 3"}));
        EXPECT_EQ(journal, std::vector<std::string>{"print,Bilan patrimonial"});
        break;
      case Sortie::pdf: {
        const std::string texte = lues::TextePdf(dossier + "/sortie1.pdf");
        EXPECT_EQ(lues::PagesPdf(dossier + "/sortie1.pdf"), 4);
        for (const std::string& d : documents) EXPECT_GE(lues::Occurrences(texte, d), 1) << d;
        EXPECT_EQ(lues::Occurrences(texte, "Document 4"), 0);
        EXPECT_EQ(journal, std::vector<std::string>{"pdf,Bilan patrimonial"});
        break;
      }
      case Sortie::rtf: {
        const std::string texte = lues::TexteRtf(dossier + "/sortie1.rtf");
        for (const std::string& d : documents) EXPECT_GE(lues::Occurrences(texte, d), 1) << d;
        EXPECT_EQ(lues::Occurrences(texte, "Document 4"), 0);
        EXPECT_EQ(journal, std::vector<std::string>{"RTF,Bilan patrimonial"});
        break;
      }
      case Sortie::impression_envoyee:
      case Sortie::pdf_envoye:
        EXPECT_TRUE(OWL::spooler::Jobs().empty());
        EXPECT_EQ(journal, std::vector<std::string>{std::string(sortie == Sortie::pdf_envoye ? "pdf" : "print") +
                                                    ",Bilan patrimonial,Seuil eMail"});
        break;
    }
  }

  OWL::TApplication app{"hote"};
  std::optional<FenetreHote> hote;
  std::optional<MailSandbox> sandbox;
  int32_t fichiers = 0;
  std::vector<std::string> journal;
  bool reponse = false;
  std::vector<std::string> lignes_avant, lignes_apres;
  std::vector<int32_t> coches_avant, coches_apres;
  int32_t selection_avant = -1, selection_apres = -1;
  int32_t type_avant = -1, type_apres = -1;
  std::string montree_avant, montree_apres;
  std::map<int32_t, bool> etats_avant, etats_pendant, etats_apres;
  // What the user does in the preview before asking for the output, when set.
  std::function<void(Preview&)> avant;
};

// Every gesture of the preview at once, the first time each output lets
// the user's input through: each command of the menu but those that only
// change the list's shape and close, another report type, ticks and keys in
// the list, the page clicked and the zoom typed.
TEST_F(GestesPendantSortieTest, EveryGestureWhileEachOutputRunsLeavesItsPages) {
  for (const Sortie sortie : kSorties) {
    SCOPED_TRACE(Nom(sortie));
    OWL::spooler::RestoreMachine();
    OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
    bureau.device = "Bureau";
    OWL::spooler::Install(bureau);
    GlobalConfig::GetInstance().printer_device.set_str("");
    fichiers = 0;
    journal.clear();
    wyq::misc::ClearStatements();
    std::vector<int32_t> coches_pendant;
    Lance(sortie, [&](Preview& apercu) {
      for (const int32_t commande : kCommandes)
        if (commande != Preview::ExpandAll && commande != Preview::CollapseAll) apercu.Command(commande);
      apercu.Choose(apercu.Chosen() == 0 ? 1 : 0);
      dialogs::DocumentList& liste = apercu.List();
      liste.ToggleCheck(Ligne(liste, "Projection"));
      liste.Select(Ligne(liste, "Actif immobilier"));
      liste.Key(dialogs::kKeyDown);
      liste.Key(dialogs::kKeySpace);
      coches_pendant = Coches(liste);
      apercu.ClickPage();
      apercu.TypeZoom("150");
      // The messages a host may send the preview's client window: printer
      // set-up, page set-up, another report type.
      if (OWL::TWindowEx* client = ClientApercu()) {
        OWL::SendMessage(client, OWL::WM_USER + 4000, 0, reinterpret_cast<intptr_t>(client->GetParentO()));
        OWL::SendMessage(client, OWL::WM_USER + 4500);
        OWL::SendMessage(client, OWL::WM_USER + 6000, 1);
      } else {
        ADD_FAILURE() << "no preview window open";
      }
    });
    EXPECT_TRUE(reponse);
    SortieEntiere(sortie);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    // Meanwhile: nothing changed the report; only what changes neither it
    // nor its pages was enabled.
    EXPECT_EQ(coches_pendant, coches_avant);
    for (const auto& [commande, actif] : etats_pendant)
      EXPECT_EQ(actif, PermiseEnSortie(commande) && etats_avant[commande]) << commande;
    // Afterwards: the report as it was, and the commands as they were.
    EXPECT_EQ(lignes_apres, lignes_avant);
    EXPECT_EQ(coches_apres, coches_avant);
    EXPECT_EQ(selection_apres, selection_avant);
    EXPECT_EQ(type_apres, type_avant);
    EXPECT_EQ(montree_apres, montree_avant);
    EXPECT_EQ(etats_apres, etats_avant);
    if (HasFatalFailure()) return;
  }
}

// The fault as a user meets it: "Configuration de l'impression" pressed, and
// another printer chosen, while the preview's PDF is written. The PDF holds
// the pages of the report as they were made; the printer set-up is refused
// meanwhile and there again afterwards, on the printer the run printed on.
TEST_F(GestesPendantSortieTest, PrinterSetupWhileAPdfIsWrittenLeavesItsPages) {
  bool refusee = false;
  Lance(Sortie::pdf, [&refusee](Preview& apercu) {
    refusee = !apercu.IsEnabled(Preview::PrinterSetup);
    apercu.Command(Preview::PrinterSetup);
  });
  EXPECT_TRUE(reponse);
  EXPECT_TRUE(refusee);
  SortieEntiere(Sortie::pdf);
  EXPECT_TRUE(etats_apres[Preview::PrinterSetup]);
  EXPECT_EQ(lignes_apres, lignes_avant);
}

// What changes neither the report nor its pages goes on while an output
// runs: the zoom, and the list closed and opened again.
TEST_F(GestesPendantSortieTest, ZoomAndTheListsShapeGoOnWhileAnOutputRuns) {
  for (const Sortie sortie : {Sortie::impression, Sortie::pdf, Sortie::rtf}) {
    SCOPED_TRACE(Nom(sortie));
    OWL::spooler::RestoreMachine();
    fichiers = 0;
    journal.clear();
    bool zoome = false;
    std::vector<std::string> refermee;
    Lance(sortie, [&](Preview& apercu) {
      apercu.Command(Preview::Zoom);
      zoome = apercu.Zoomed();
      apercu.Command(Preview::Zoom);
      apercu.Command(Preview::CollapseAll);
      refermee = apercu.List().Lines();
      apercu.Command(Preview::ExpandAll);
    });
    EXPECT_TRUE(reponse);
    SortieEntiere(sortie);
    EXPECT_TRUE(zoome);
    EXPECT_EQ(refermee, (std::vector<std::string>{"Patrimoine", "Synthèse"}));
    EXPECT_EQ(lignes_apres, lignes_avant);
    EXPECT_EQ(coches_apres, coches_avant);
  }
}

// The view zoomed in and out again while an output runs (by the zoom
// command or a click on the page), or zoomed out after the output began in
// the zoomed view: the list is shown, and still takes no tick, no key and
// no click until the output is over; the output holds the documents ticked
// when it began. Once it is over the list is shown and takes the user's
// input as the view says: a view left zoomed is zoomed out first.
TEST_F(GestesPendantSortieTest, ZoomingOutWhileAnOutputRunsGivesTheListNoInput) {
  struct Sequence {
    const char* nom;
    bool zoome_avant;
    std::function<void(Preview&)> zoom;
  };
  const Sequence sequences[] = {
      {"zoom command twice", false,
       [](Preview& apercu) {
         apercu.Command(Preview::Zoom);
         apercu.Command(Preview::Zoom);
       }},
      {"page clicked twice", false,
       [](Preview& apercu) {
         apercu.ClickPage();
         apercu.ClickPage();
       }},
      {"zoomed before, zoomed out meanwhile", true, [](Preview& apercu) { apercu.Command(Preview::Zoom); }},
      {"zoomed in meanwhile", false, [](Preview& apercu) { apercu.Command(Preview::Zoom); }},
  };
  for (const Sequence& sequence : sequences) {
    for (const Sortie sortie : kSorties) {
      SCOPED_TRACE(std::string(sequence.nom) + ", " + Nom(sortie));
      OWL::spooler::RestoreMachine();
      fichiers = 0;
      journal.clear();
      wyq::misc::ClearStatements();
      // Every line ticked first: each run starts from the same ticks.
      avant = [zoome = sequence.zoome_avant](Preview& apercu) {
        apercu.Command(Preview::SelectAll);
        if (zoome) apercu.Command(Preview::Zoom);
      };
      std::vector<int32_t> coches_pendant, coches_ensuite;
      bool zoome_pendant = true, zoome_apres = true, montree_apres = false, prise_apres = true;
      Lance(
          sortie,
          [&](Preview& apercu) {
            sequence.zoom(apercu);
            zoome_pendant = apercu.Zoomed();
            dialogs::DocumentList& liste = apercu.List();
            liste.ToggleCheck(Ligne(liste, "Actif immobilier"));
            liste.Select(Ligne(liste, "Synthèse"));
            liste.Key(dialogs::kKeySpace);
            liste.Key(dialogs::kKeyUp);
            liste.Key(dialogs::kKeySpace);
            coches_pendant = Coches(liste);
          },
          [&](Preview& apercu) {
            zoome_apres = apercu.Zoomed();
            if (OWL::TWindowEx* liste = FenetreListe()) {
              montree_apres = liste->IsWindowVisible();
              prise_apres = liste->IsWindowEnabled();
            }
            if (apercu.Zoomed()) apercu.Command(Preview::Zoom);
            apercu.List().ToggleCheck(Ligne(apercu.List(), "Synthèse"));
            coches_ensuite = Coches(apercu.List());
          });
      avant = nullptr;
      EXPECT_TRUE(reponse);
      SortieEntiere(sortie);
      EXPECT_EQ(zoome_pendant, std::string(sequence.nom) == "zoomed in meanwhile");
      EXPECT_EQ(zoome_apres, zoome_pendant);
      // The list is shown and takes input outside the zoomed view only.
      EXPECT_EQ(montree_apres, !zoome_apres);
      EXPECT_EQ(prise_apres, !zoome_apres);
      EXPECT_EQ(coches_pendant, coches_avant);
      EXPECT_EQ(coches_apres, coches_avant);
      EXPECT_EQ(lignes_apres, lignes_avant);
      EXPECT_NE(coches_ensuite, coches_avant);  // the list takes the user's ticks again
      EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
      if (HasFatalFailure()) return;
    }
  }
}

// "Fermer l'aperçu" while each output runs: the output is finished, then the
// preview closes.
TEST_F(GestesPendantSortieTest, CloseWhileEachOutputRunsWaitsForItsEnd) {
  for (const Sortie sortie : kSorties) {
    SCOPED_TRACE(Nom(sortie));
    OWL::spooler::RestoreMachine();
    fichiers = 0;
    journal.clear();
    wyq::misc::ClearStatements();
    Lance(sortie, [](Preview& apercu) { apercu.Command(Preview::Close); });
    EXPECT_TRUE(reponse);
    SortieEntiere(sortie);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  }
}

// The run ends by an exception of the host's code let through between two
// pages; a PDF's writer takes it for a failure to write the file, tells the
// user, and the preview goes on. Once the run is over the preview's
// commands and list are there again for the next output.
TEST_F(GestesPendantSortieTest, ARunEndedByAnExceptionGivesTheCommandsBack) {
  for (const Sortie sortie : {Sortie::pdf, Sortie::pdf_envoye}) {
    SCOPED_TRACE(Nom(sortie));
    fichiers = 0;
    journal.clear();
    wyq::misc::ClearStatements();
    std::vector<int32_t> coches_ensuite;
    Lance(
        sortie, [this](Preview&) { hote->Poste([] { throw std::runtime_error("hôte en panne"); }); },
        [&coches_ensuite](Preview& apercu) {
          apercu.List().ToggleCheck(Ligne(apercu.List(), "Actif immobilier"));
          coches_ensuite = Coches(apercu.List());
        });
    EXPECT_TRUE(reponse);
    EXPECT_EQ(etats_apres, etats_avant);
    EXPECT_EQ(coches_apres, coches_avant);
    EXPECT_NE(coches_ensuite, coches_avant);  // the list takes the user's ticks again
    EXPECT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(journal.empty());
  }
}

// The print and export dialog stays open while its print runs: the user
// picks the other report type and back, selects and ticks each line of its
// list, presses each of its buttons, OK and "Aperçu" last. The job prints
// the report as it was when it began; the dialog shows that report
// meanwhile.
TEST_F(GestesPendantSortieTest, EveryGestureOfThePrintDialogWhileItPrints) {
  dialogs::PrintDialog* ouvert = nullptr;
  bool fait = false;
  int32_t type_pendant = -1;
  std::vector<std::string> lignes_pendant;
  dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
    type_avant = d.Chosen();
    lignes_avant = d.List().Lines();
    ouvert = &d;
    d.Press(dialogs::PrintDialog::Ok);
    ouvert = nullptr;
  });
  dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& a) {
    if (a.Page() == 0 || fait || !ouvert) return;
    fait = true;
    dialogs::PrintDialog& d = *ouvert;
    d.Choose(d.Chosen() == 0 ? 1 : 0);
    type_pendant = d.Chosen();
    lignes_pendant = d.List().Lines();
    d.Choose(d.Chosen() == 0 ? 1 : 0);
    dialogs::DocumentList& liste = d.List();
    for (int32_t i = 0; i < liste.Count(); ++i) {
      liste.Select(i);
      liste.ToggleCheck(i);
    }
    for (const int32_t bouton :
         {dialogs::PrintDialog::CheckAll, dialogs::PrintDialog::UncheckAll, dialogs::PrintDialog::DefaultSelection,
          dialogs::PrintDialog::ShowAll, dialogs::PrintDialog::ShowSelection, dialogs::PrintDialog::PrinterSetup,
          dialogs::PrintDialog::PageSetup, dialogs::PrintDialog::Ok, dialogs::PrintDialog::Preview})
      d.Press(bouton);
  });
  auto edition = Profil();
  Vrd vrd;
  reponse = vrd.lance_traitement(hote->GetHandle(), *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
  EXPECT_TRUE(fait);
  EXPECT_TRUE(reponse);
  SortieEntiere(Sortie::impression);
  EXPECT_EQ(type_pendant, type_avant);
  EXPECT_EQ(lignes_pendant, lignes_avant);
}

// While the print and export dialog prints, its list keeps the ticks the
// job prints: "Tout décocher", a tick, the space bar on a line, "Aperçu" are
// refused meanwhile; the list shows every line with its tick, no preview
// opens afterwards, and the next run finds the ticks the job printed.
TEST_F(GestesPendantSortieTest, ThePrintDialogsTicksStayWhileItPrints) {
  struct Geste {
    const char* nom;
    std::function<void(dialogs::PrintDialog&)> faire;
  };
  const Geste gestes[] = {
      {"Tout décocher", [](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::UncheckAll); }},
      {"a tick", [](dialogs::PrintDialog& d) { d.List().ToggleCheck(Ligne(d.List(), "Actif immobilier")); }},
      {"the space bar",
       [](dialogs::PrintDialog& d) {
         d.List().Select(Ligne(d.List(), "Synthèse"));
         d.List().Key(dialogs::kKeySpace);
       }},
      {"Aperçu", [](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Preview); }},
  };
  for (const Geste& geste : gestes) {
    SCOPED_TRACE(geste.nom);
    OWL::spooler::RestoreMachine();
    journal.clear();
    wyq::misc::ClearStatements();
    dialogs::PrintDialog* ouvert = nullptr;
    int32_t tours = 0;
    std::vector<int32_t> coches_pendant, coches_ensuite, coches_suivantes;
    std::vector<std::string> lignes_pendant;
    bool apercu = false;
    dialogs::SetPreviewScript([&](Preview&) { apercu = true; });
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      d.Press(dialogs::PrintDialog::CheckAll);  // each run starts from the same ticks
      coches_avant = Coches(d.List());
      lignes_avant = d.List().Lines();
      ouvert = &d;
      d.Press(dialogs::PrintDialog::Ok);
      ouvert = nullptr;
    });
    // The gesture at the first page; what the dialog shows at the next one.
    dialogs::SetPrintAbortScript([&](dialogs::AbortDialog& a) {
      if (a.Page() == 0 || !ouvert) return;
      ++tours;
      if (tours == 1) {
        geste.faire(*ouvert);
        coches_pendant = Coches(ouvert->List());
      } else if (tours == 2) {
        lignes_pendant = ouvert->List().Lines();
        coches_ensuite = Coches(ouvert->List());
      }
    });
    auto edition = Profil();
    Vrd vrd;
    reponse =
        vrd.lance_traitement(hote->GetHandle(), *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
    EXPECT_GE(tours, 2);
    EXPECT_TRUE(reponse);
    SortieEntiere(Sortie::impression);
    EXPECT_EQ(coches_pendant, coches_avant);
    EXPECT_EQ(coches_ensuite, coches_avant);
    EXPECT_EQ(lignes_pendant, lignes_avant);
    EXPECT_FALSE(apercu);
    // The next run lists the ticks the job printed.
    dialogs::SetPrintAbortScript(nullptr);
    dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
      coches_suivantes = Coches(d.List());
      d.Press(dialogs::PrintDialog::Cancel);
    });
    auto suivante = Profil();
    EXPECT_TRUE(vrd.lance_traitement(hote->GetHandle(), *suivante, Vrd::sortie_impression, "Bilan", "Dupont", false,
                                     false));
    EXPECT_EQ(coches_suivantes, coches_avant);
  }
}

// The host's code, between two pages of an output of the preview, opens the
// page set-up through the facade, and the user puts a header on: the set-up
// is kept, but the output goes on dressed as it began (no page of it has the
// header); the next output has it on every page.
TEST_F(GestesPendantSortieTest, AHostsPageSetUpDuringAnOutputDressesTheNextOne) {
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  for (const Sortie sortie : {Sortie::impression, Sortie::pdf, Sortie::rtf}) {
    SCOPED_TRACE(Nom(sortie));
    OWL::spooler::RestoreMachine();
    GlobalConfig::GetInstance().entete.set(false);
    fichiers = 0;
    journal.clear();
    dialogs::SetPageSetupScript([](dialogs::PageSetup& page) {
      page.header_on = true;
      page.header = "Confidentiel";
      return true;
    });
    bool reglee = false;
    Lance(sortie, [this, &reglee](Preview&) {
      Vrd vrd;
      auto edition = Profil();
      reglee = vrd.mise_en_page(nullptr, *edition);
    });
    EXPECT_TRUE(reponse);
    EXPECT_TRUE(reglee);
    SortieEntiere(sortie);
    int32_t entetes = 0;
    if (sortie == Sortie::impression) {
      ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
      for (const OWL::PrintedPage& page : OWL::spooler::Jobs()[0].pages)
        for (const std::string& t : page.texts) entetes += lues::Occurrences(t, "Confidentiel");
    } else {
      const std::string texte = sortie == Sortie::pdf ? lues::TextePdf(dossier + "/sortie1.pdf")
                                                      : lues::TexteRtf(dossier + "/sortie1.rtf");
      entetes = lues::Occurrences(texte, "Confidentiel");
    }
    EXPECT_EQ(entetes, 0);
    // The next output is dressed with the set-up kept.
    dialogs::SetPrintAbortScript(nullptr);
    OWL::spooler::RestoreMachine();
    auto edition = Profil();
    Vrd vrd;
    EXPECT_TRUE(vrd.lance_traitement(hote->GetHandle(), *edition, Vrd::sortie_impression, "Bilan", "Dupont", false,
                                     false));
    ASSERT_EQ(OWL::spooler::Jobs().size(), 1u);
    for (const OWL::PrintedPage& page : OWL::spooler::Jobs()[0].pages) {
      int32_t n = 0;
      for (const std::string& t : page.texts) n += lues::Occurrences(t, "Confidentiel");
      EXPECT_EQ(n, 1);
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace vrd::test::gestes

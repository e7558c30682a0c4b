// Every way a host's code runs inside a run of the report component (its
// validation, log and mail callbacks, its own messages let through while the
// pages are produced, the user's gestures in the preview and the dialogs)
// calls an entry point again: a print, a PDF, a silent RTF, a preview, the
// RTF export window, the page set-up, the printer set-up, the printed-file
// and word-processor preferences, a run the facade refuses, a session of the
// host's own, a chart preview; on the facade object whose run goes on and on
// another one. The run goes on with what it was using: it answers as its
// output came out and the output holds its report; the nested run answers
// as its own output came out; nobody is told of an error.
//
// The host's code may also destroy the facade whose run goes on (a window of
// the host's that owns it, closed meanwhile): the run goes on to its end and
// answers as it would have, then the facade is torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fenetre_hote.h"
#include "figure_test.h"
#include "hote.h"
#include "mail_sandbox.h"
#include "owl/printer.h"
#include "suite/files.h"
#include "suite/log_capture.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

// The run the host starts first.
enum class Externe {
  impression, pdf, rtf, rtf_direct, pdf_envoye, rtf_envoye, apercu_impression, apercu_pdf, apercu_rtf,
  fenetre_rtf, mise_en_page, config_imprimante, preferences,
  // The word-processor preferences, and the preview of a report built by
  // program, printed from the preview.
  traitement_texte, apercu_programme
};
// Where the host's code runs inside it.
enum class Point { validation, journal, preferences_mail, message, geste };
// What the host's code runs.
enum class Interne {
  impression, pdf, rtf_direct, apercu, fenetre_rtf, mise_en_page, imprimante_changee, preferences,
  traitement_texte, refusee, session_hote, graphique,
  // The facade whose run goes on destroyed: by the host's code itself; then
  // another made at once, which exports; from the script of a preview run
  // on the same facade inside the run; from the script of a chart preview;
  // by the host's code, which then throws.
  destruction, destruction_recreation, destruction_imbriquee, destruction_graphique, destruction_exception
};

const char* Nom(Externe e) {
  static const char* const noms[] = {"impression", "PDF", "RTF", "RTF direct", "PDF envoyé", "RTF envoyé",
                                     "impression de l'aperçu", "PDF de l'aperçu", "RTF de l'aperçu",
                                     "fenêtre RTF", "mise en page", "configuration d'imprimante",
                                     "préférences", "traitement de texte", "aperçu d'un rapport fait par programme"};
  return noms[static_cast<int>(e)];
}
const char* Nom(Point p) {
  static const char* const noms[] = {"validation", "journal", "préférences de mail", "message de l'hôte", "geste"};
  return noms[static_cast<int>(p)];
}
const char* Nom(Interne i) {
  static const char* const noms[] = {"impression",   "PDF",          "RTF direct", "aperçu",
                                     "fenêtre RTF",  "mise en page", "imprimante changée",
                                     "préférences",  "traitement de texte", "refusée",
                                     "session de l'hôte", "graphique", "destruction",
                                     "destruction et nouvelle façade", "destruction dans un aperçu imbriqué",
                                     "destruction dans un aperçu de graphique", "destruction et exception"};
  return noms[static_cast<int>(i)];
}

// The points where host code runs inside each run: while its output is
// produced (the host's message let through between pages or steps), and
// before or after it, in its session (a callback, a gesture).
std::vector<Point> Points(Externe e) {
  switch (e) {
    case Externe::mise_en_page:
    case Externe::config_imprimante:
    case Externe::preferences:
    case Externe::traitement_texte: return {Point::geste};
    case Externe::impression:
    case Externe::pdf:
    case Externe::rtf:
    case Externe::rtf_direct: return {Point::journal, Point::message};
    case Externe::pdf_envoye:
    case Externe::rtf_envoye: return {Point::validation, Point::message};
    case Externe::fenetre_rtf: return {Point::preferences_mail, Point::message};
    case Externe::apercu_impression:
    case Externe::apercu_pdf:
    case Externe::apercu_rtf:
    case Externe::apercu_programme: return {Point::geste, Point::message};
  }
  return {};
}

std::vector<std::string> MessagesMontres() {
  std::vector<std::string> textes;
  for (const wyq::misc::Statement& s : wyq::misc::Statements()) textes.push_back(s.text);
  return textes;
}

bool FichierContient(const std::string& fichier, const std::string& texte) {
  return std::filesystem::exists(fichier) && suite::test::ReadWholeFile(fichier).find(texte) != std::string::npos;
}

class ImbricationsTest : public HoteTest {
 protected:
  void SetUp() override {
    HoteTest::SetUp();
    sandbox.emplace("vrd_e2e_imbrication", "mail.txt", true);
    ASSERT_TRUE(sandbox->Ready());
    hote.emplace(app);
    Vrd::set_data(Vrd::data_dossier_rtf, dossier);
    Vrd::set_data(Vrd::data_dossier_pdf, dossier);
    documents = Imprime();
    ASSERT_FALSE(documents.empty());
    Scripts();
  }
  void TearDown() override {
    VrdCallbacks::CallbackLog.clear();
    VrdCallbacks::ValidationMail.clear();
    VrdCallbacks::MailPreferences.clear();
    wyq::misc::ClearStatements();
    hote.reset();
    sandbox.reset();
    HoteTest::TearDown();
  }

  // The jobs that hold the whole report and were ended.
  int32_t JobsEntiers() const {
    return static_cast<int32_t>(std::count_if(
        OWL::spooler::Jobs().begin(), OWL::spooler::Jobs().end(), [this](const OWL::PrintJob& job) {
          std::vector<std::string> docs;
          for (const OWL::PrintedPage& page : job.pages)
            for (const std::string& text : page.texts)
              if (text.rfind("Document ", 0) == 0) docs.push_back(text);
          return job.ended && docs == documents;
        }));
  }

  // The windows answered as the user answers the outer run's (externe) or the
  // nested run's: the nested run's dialogs are confirmed, its preview and
  // windows closed at once.
  void Scripts() {
    dialogs::SetPrintDialogScript([this](dialogs::PrintDialog& d) {
      if (!dedans) Hote(Point::geste);
      d.Press(dialogs::PrintDialog::Ok);
    });
    dialogs::SetSaveScript([this](const dialogs::SaveRequest& r) {
      return dossier + (dedans ? "/interne." : "/externe.") + (r.extension == "PDF" ? "pdf" : "rtf");
    });
    dialogs::SetPreviewScript([this](dialogs::Preview& apercu) {
      if (!dedans) {
        apercu_ouvert = true;
        Hote(Point::geste);
        apercu.Command(commande_apercu);
        sortie_apercu = Sortie();
      } else {
        apercu_interne = true;
        if (interne == Interne::destruction_imbriquee || interne == Interne::destruction_graphique) Detruit();
      }
      apercu.Command(dialogs::Preview::Close);
    });
    dialogs::SetExportWindowScript([this](dialogs::ExportWindow& fenetre) {
      if (!dedans) Hote(Point::geste);
      if (!dedans) fenetre.Press(dialogs::ExportWindow::Export);
      fenetre.Press(dialogs::ExportWindow::Close);
    });
    dialogs::SetPageSetupScript([this](dialogs::PageSetup&) {
      if (!dedans) Hote(Point::geste);
      return false;
    });
    dialogs::SetPrinterSetupScript([this](dialogs::PrinterSetup& choix) {
      if (!dedans) Hote(Point::geste);
      if (!dedans || interne != Interne::imprimante_changee) return false;
      choix.device = "Bureau";
      return true;
    });
    dialogs::SetPreferencesScript([this](dialogs::PreferencesDialog&) {
      if (!dedans) Hote(Point::geste);
    });
    dialogs::SetWordProcessorScript([this](dialogs::WordProcessorDialog&) {
      if (!dedans) Hote(Point::geste);
    });
    Vrd::set_Workflow([this](HWND, std::string&, TWyqMailer& mailer, std::string& fichier) {
      if (dedans) return VALIDATION_OK;
      Hote(Point::validation);
      if (point == Point::message) HoteParMessage();
      if (externe != Externe::pdf_envoye && externe != Externe::rtf_envoye) return VALIDATION_OK;
      mailer.setRecipient("conseil@exemple.fr");
      fichier = "Bilan Dupont";
      return VALIDATION_EMAIL;
    });
    Vrd::set_Callback([this](const std::string& ligne) {
      if (dedans) return;
      journal.push_back(ligne);
      Hote(Point::journal);
    });
    Vrd::set_Mail([this](TWyqMailer&) {
      if (!dedans) Hote(Point::preferences_mail);
      return false;
    });
  }

  // The host's code, run once per outer run at its point.
  void Hote(Point ici) {
    if (ici != point || fait) return;
    fait = true;
    LanceInterne();
  }
  // The host posts its message: it is handled when the run lets the host's
  // messages through (the next page, the next step of the progress).
  void HoteParMessage() {
    if (fait) return;
    fait = true;
    hote->Poste([this] { LanceInterne(); });
  }

  // The host destroys the facade whose run goes on: its teardown waits for
  // the run's end, which still uses its sessions and the edition values.
  void Detruit() {
    const size_t liberees = Sessions("EditionLibererAutonome");
    externe_vrd.reset();
    differee = Sessions("EditionLibererAutonome") == liberees &&
               DataEditionImpl::getInstance()->GetValue("VALEUR_HOTE") == "posée";
  }
  // How many times the session entry point `nom` ran since the case began.
  size_t Sessions(const std::string& nom) const {
    size_t n = 0;
    for (const suite::test::LogLine& ligne : traces->Lines("tessaly.vrd", "DEBUG"))
      n += ligne.text.rfind("Enter " + nom + " :", 0) == 0;
    return n;
  }

  void LanceInterne() {
    dedans = true;
    if (interne == Interne::destruction_exception) {
      Detruit();
      dedans = false;
      throw std::runtime_error("Exception de l'hôte");
    }
    if (interne == Interne::destruction || interne == Interne::destruction_recreation) {
      Detruit();
      if (interne == Interne::destruction_recreation) {
        externe_vrd = std::make_unique<Vrd>();
        auto edition = Profil();
        reponse_interne = externe_vrd->lance_traitement(hote->GetHandle(), *edition, Vrd::sortie_rtf, "Bilan",
                                                        "Interne", false, true);
        attendue_interne = FichierContient(dossier + "/Interne.DOC", "Document 3");
      }
      dedans = false;
      return;
    }
    std::optional<Vrd> autre;
    if (!meme) autre.emplace();
    Vrd& vrd = meme ? *externe_vrd : *autre;
    auto edition = Profil();
    const HWND parent = hote->GetHandle();
    const int32_t jobs = JobsEntiers();
    switch (interne) {
      case Interne::impression:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
        attendue_interne = JobsEntiers() == jobs + 1;
        break;
      case Interne::pdf:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false);
        attendue_interne = FichierContient(dossier + "/interne.pdf", "%%EOF");
        break;
      case Interne::rtf_direct:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_rtf, "Bilan", "Interne", false, true);
        attendue_interne = FichierContient(dossier + "/Interne.DOC", "Document 3");
        break;
      case Interne::apercu:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
        attendue_interne = apercu_interne;
        break;
      case Interne::fenetre_rtf:
        reponse_interne = vrd.export_rtf(parent, *edition, Vrd::sortie_rtf, "", "", false, false);
        break;
      case Interne::mise_en_page: reponse_interne = vrd.mise_en_page(parent, *edition); break;
      case Interne::imprimante_changee: reponse_interne = vrd.config_imprimante(parent); break;
      case Interne::preferences: reponse_interne = vrd.modification_rapport(parent, *edition); break;
      case Interne::traitement_texte: reponse_interne = vrd.options_export(parent); break;
      case Interne::refusee:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, true);
        attendue_interne = false;
        break;
      case Interne::session_hote:
        EditionLibererAutonome(EditionInitialiserAutonome(parent, false));
        break;
      case Interne::graphique:
      case Interne::destruction_graphique:
        VRDCHART::PreviewChart(parent, boost::shared_ptr<const WYQCHART::TFigure>(new Figure), "Graphique");
        attendue_interne = apercu_interne;
        break;
      case Interne::destruction_imbriquee:
        reponse_interne = vrd.lance_traitement(parent, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false);
        attendue_interne = apercu_interne;
        break;
      case Interne::destruction:
      case Interne::destruction_recreation:
      case Interne::destruction_exception: break;
    }
    dedans = false;
  }

  // What the outer run's output holds as it should.
  bool Sortie() const {
    switch (externe) {
      case Externe::impression:
      case Externe::apercu_impression: return JobsEntiers() >= 1;
      case Externe::pdf:
      case Externe::apercu_pdf: return FichierContient(dossier + "/externe.pdf", "%%EOF");
      case Externe::rtf:
      case Externe::apercu_rtf:
      case Externe::fenetre_rtf: return FichierContient(dossier + "/externe.rtf", "Document 3");
      case Externe::rtf_direct: return FichierContient(dossier + "/Dupont.DOC", "Document 3");
      case Externe::pdf_envoye:
      case Externe::rtf_envoye:
        return std::find_if(journal.begin(), journal.end(), [](const std::string& l) {
                 return l.find("Seuil eMail") != std::string::npos;
               }) != journal.end();
      case Externe::apercu_programme:
        return std::any_of(OWL::spooler::Jobs().begin(), OWL::spooler::Jobs().end(), [](const OWL::PrintJob& job) {
          return job.ended && !job.pages.empty() &&
                 std::find(job.pages[0].texts.begin(), job.pages[0].texts.end(), "Document 3") !=
                     job.pages[0].texts.end();
        });
      case Externe::mise_en_page:
      case Externe::config_imprimante:
      case Externe::preferences:
      case Externe::traitement_texte: return fait;
    }
    return false;
  }

  // Runs the outer run; its answer.
  bool LanceExterne() {
    auto edition = Profil();
    const HWND parent = hote->GetHandle();
    Vrd& vrd = *externe_vrd;
    switch (externe) {
      case Externe::impression:
        return vrd.lance_traitement(parent, *edition, Vrd::sortie_impression, "Bilan", "Dupont", false, false);
      case Externe::pdf:
      case Externe::pdf_envoye:
        return vrd.lance_traitement(parent, *edition, Vrd::sortie_pdf, "Bilan", "Dupont", false, false);
      case Externe::rtf:
      case Externe::rtf_envoye:
        return vrd.lance_traitement(parent, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
      case Externe::rtf_direct:
        return vrd.lance_traitement(parent, *edition, Vrd::sortie_rtf, "Bilan", "Dupont", false, true);
      case Externe::apercu_impression:
      case Externe::apercu_pdf:
      case Externe::apercu_rtf:
        commande_apercu = externe == Externe::apercu_impression ? dialogs::Preview::Print
                          : externe == Externe::apercu_pdf      ? dialogs::Preview::ExportPdf
                                                                : dialogs::Preview::ExportRtf;
        return vrd.lance_traitement(parent, *edition, Vrd::sortie_apercu, "Bilan", "Dupont", false, false) &&
               apercu_ouvert;
      case Externe::apercu_programme: {
        commande_apercu = dialogs::Preview::Print;
        RapportManuel manuel("Synthèse");
        manuel.add_document("Synthèse", kModule, 3, RapportManuel::integre, RapportManuel::toujours);
        return vrd.lancer_apercu_graphique_autonome(parent, manuel, "Synthèse") && apercu_ouvert;
      }
      case Externe::traitement_texte: return vrd.options_export(parent);
      case Externe::fenetre_rtf: return vrd.export_rtf(parent, *edition, Vrd::sortie_rtf, "", "", false, false);
      case Externe::mise_en_page: return vrd.mise_en_page(parent, *edition);
      case Externe::config_imprimante: return vrd.config_imprimante(parent);
      case Externe::preferences: return vrd.modification_rapport(parent, *edition);
    }
    return false;
  }

  void Un(Externe e, Point p, Interne i, bool sur_la_meme) {
    externe = e;
    point = p;
    interne = i;
    meme = sur_la_meme;
    fait = dedans = apercu_ouvert = apercu_interne = sortie_apercu = differee = false;
    reponse_interne.reset();
    attendue_interne.reset();
    journal.clear();
    wyq::misc::ClearStatements();
    OWL::spooler::RestoreMachine();
    OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
    bureau.device = "Bureau";
    OWL::spooler::Install(bureau);
    GlobalConfig::GetInstance().printer_device.set_str("");  // each run starts on the default printer
    for (const char* f : {"externe.pdf", "externe.rtf", "interne.pdf", "interne.rtf", "Dupont.DOC", "Interne.DOC"})
      std::filesystem::remove(dossier + "/" + f);
    externe_vrd = std::make_unique<Vrd>();
    // A value of the edition-data store, which goes with the last facade.
    DataEditionImpl::getInstance()->SetValue("VALEUR_HOTE", "posée", "");
    const bool reponse = LanceExterne();
    const bool sortie = e == Externe::apercu_impression || e == Externe::apercu_pdf || e == Externe::apercu_rtf ||
                                e == Externe::apercu_programme
                            ? sortie_apercu
                            : Sortie();
    externe_vrd.reset();
    EXPECT_TRUE(fait);
    // An exception of the host's code ends the run, as a failure the facade
    // tells (it logged it).
    const bool exception = i == Interne::destruction_exception;
    EXPECT_EQ(reponse, !exception);
    if (!exception) {
      EXPECT_TRUE(sortie);
    } else if (traces) {
      const std::vector<suite::test::LogLine> erreurs = traces->Lines("tessaly.vrd", "ERROR");
      EXPECT_TRUE(std::any_of(erreurs.begin(), erreurs.end(), [](const suite::test::LogLine& l) {
        return l.text.rfind("Vrd::", 0) == 0 && l.text.find(" : Exception de l'hôte") != std::string::npos;
      }));
    }
    if (traces) {
      // Every session closed once the facade went, and the edition values
      // with the last facade.
      EXPECT_TRUE(differee);
      EXPECT_EQ(Sessions("EditionLibererAutonome"), Sessions("EditionInitialiserAutonome"));
      EXPECT_TRUE(DataEditionImpl::getInstance()->Values().empty());
      traces->Clear();
    }
    if (reponse_interne && attendue_interne) {
      EXPECT_EQ(*reponse_interne, *attendue_interne);
    }
    if (reponse_interne && (i == Interne::mise_en_page || i == Interne::imprimante_changee ||
                            i == Interne::preferences || i == Interne::traitement_texte ||
                            i == Interne::fenetre_rtf)) {
      EXPECT_TRUE(*reponse_interne);
    }
    // A print asked while the printer prints is refused, as a job the
    // printer cannot start.
    const bool occupee = (e == Externe::impression || e == Externe::apercu_impression) && p == Point::message &&
                         i == Interne::impression;
    EXPECT_EQ(MessagesMontres(), occupee ? std::vector<std::string>{"Le document 'Impression' n'a pas été imprimé.\n"
                                                                  "Une erreur a été généré durant l'impression."}
                                         : std::vector<std::string>{});
  }

  OWL::TApplication app{"hote"};
  std::optional<FenetreHote> hote;
  std::optional<MailSandbox> sandbox;
  std::vector<std::string> documents;

  Externe externe = Externe::impression;
  Point point = Point::validation;
  Interne interne = Interne::impression;
  bool meme = false;
  // The facade of the host's document window, which the host may close.
  std::unique_ptr<Vrd> externe_vrd;
  int32_t commande_apercu = 0;
  bool fait = false, dedans = false, apercu_ouvert = false, apercu_interne = false, sortie_apercu = false;
  std::optional<bool> reponse_interne, attendue_interne;
  std::vector<std::string> journal;
  // The traces of the sessions, kept while the cases that destroy the
  // facade run; the teardown was left to the run's end.
  std::optional<suite::test::LogCapture> traces;
  bool differee = false;
};

constexpr Externe kExternes[] = {
    Externe::impression,        Externe::pdf,         Externe::rtf,           Externe::rtf_direct,
    Externe::pdf_envoye,        Externe::rtf_envoye,  Externe::apercu_impression, Externe::apercu_pdf,
    Externe::apercu_rtf,        Externe::fenetre_rtf, Externe::mise_en_page,  Externe::config_imprimante,
    Externe::preferences};
constexpr Interne kInternes[] = {Interne::impression,  Interne::pdf,          Interne::rtf_direct,
                                 Interne::apercu,      Interne::fenetre_rtf,  Interne::mise_en_page,
                                 Interne::imprimante_changee, Interne::preferences, Interne::traitement_texte,
                                 Interne::refusee,     Interne::session_hote, Interne::graphique};

TEST_F(ImbricationsTest, EveryEntryPointInsideEveryRunOnTheSameFacadeAndAnother) {
  for (const Externe e : kExternes)
    for (const Point p : Points(e))
      for (const Interne i : kInternes)
        for (const bool meme_facade : {true, false}) {
          // A session of the host's own and a chart preview use no facade
          // object of the host's.
          if (meme_facade && (i == Interne::session_hote || i == Interne::graphique)) continue;
          SCOPED_TRACE(std::string(Nom(e)) + " / " + Nom(p) + " / " + Nom(i) +
                       (meme_facade ? " / même façade" : " / autre façade"));
          Un(e, p, i, meme_facade);
          if (HasFatalFailure()) return;
        }
}

// Every point where host code runs inside each run, the print and export
// dialog's and the RTF export window's scripts included.
std::vector<Point> PointsDeDestruction(Externe e) {
  std::vector<Point> points = Points(e);
  switch (e) {
    case Externe::impression:
    case Externe::pdf:
    case Externe::rtf:
    case Externe::pdf_envoye:
    case Externe::rtf_envoye:
    case Externe::fenetre_rtf: points.push_back(Point::geste); break;
    default: break;
  }
  return points;
}

TEST_F(ImbricationsTest, TheHostDestroysTheFacadeWhoseRunGoesOn) {
  traces.emplace();
  std::vector<Externe> externes(std::begin(kExternes), std::end(kExternes));
  externes.push_back(Externe::traitement_texte);
  externes.push_back(Externe::apercu_programme);
  for (const Externe e : externes)
    for (const Point p : PointsDeDestruction(e))
      for (const Interne i : {Interne::destruction, Interne::destruction_recreation, Interne::destruction_imbriquee,
                              Interne::destruction_graphique, Interne::destruction_exception}) {
        SCOPED_TRACE(std::string(Nom(e)) + " / " + Nom(p) + " / " + Nom(i));
        Un(e, p, i, true);
        if (HasFatalFailure()) return;
      }
}

}  // namespace
}  // namespace vrd::test

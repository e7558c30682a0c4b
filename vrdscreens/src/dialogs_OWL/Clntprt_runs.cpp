// The print client window's print and PDF runs: the host's validation, the
// output preparation (parameters and table of contents), the print through
// the printer facade or the PDF written by the PDF printer, the log line and
// the mail of a PDF the host asked to be mailed.
#include <exception>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/Printwqr.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/edition_modes.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/pdfprinter.h"
#include "dialogs_OWL/sortie_sans_page.h"
#include "dialogs_OWL/trace_values.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/module.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr int32_t kSortiePdf = 1;

// The host's log line of a run: "print," or "pdf," with the output name and
// the mark of the host's answer; empty for an answer other than 0, 1 and 2.
std::string LogLineRun(const char* kind, int32_t validation, const std::string& name) {
  switch (validation) {
    case vrd::VALIDATION_OK:
      return std::string(kind) + "," + name;
    case vrd::VALIDATION_REFUS:
      return std::string(kind) + "," + name + ",Seuil refus";
    case vrd::VALIDATION_EMAIL:
      return std::string(kind) + "," + name + ",Seuil eMail";
    default:
      return {};
  }
}

// The file part of a path (the whole text when it has no separator).
std::string FilePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A PDF to be mailed goes into a new private folder of its own, removed once
// mailed.
std::string MailedPdfFile(const std::string& mailFileName) {
  CWyqErrorMode errorMode(wyq::SEM_FAILCRITICALERRORS);
  return vrd::mail::NewMailFile(mailFileName);
}

}  // namespace

TClientPrint::SortieEnCoursScope::SortieEnCoursScope(TClientPrint& window) : _window(window) {
  wyq::Trace trace("TClientPrint::SortieEnCoursScope::SortieEnCoursScope");
  if (_window._sorties_en_cours++ == 0 && _window.GetHandle()) _window.AccesListe();
}

TClientPrint::SortieEnCoursScope::~SortieEnCoursScope() {
  wyq::Trace trace("TClientPrint::SortieEnCoursScope::~SortieEnCoursScope");
  if (--_window._sorties_en_cours == 0 && _window.GetHandle()) _window.AccesListe();
}

void TClientPrint::CmActiverEdition(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverEdition", "ce", ce);
  TElementPrn* root = GetRoot();
  ce.Enable(root && !root->HasAllThisEtatSelection(0));
}

void TClientPrint::CmImpression() {
  wyq::Trace trace("TClientPrint::CmImpression");
  LanceSortie(false);
}

void TClientPrint::CmExportWPdf() {
  wyq::Trace trace("TClientPrint::CmExportWPdf");
  LanceSortie(true);
}

void TClientPrint::LanceSortie(bool pdf) {
  if (!GetHandle() || SortieEnCours()) return;
  TWyqMailer mailer;
  std::string mailFileName;
  const std::string name = NomSortie();
  const int32_t validation = _validation_mail(name, mailer, mailFileName);

  int32_t kind = pdf ? kSortiePdf : 0;
  bool showEnd = true;
  bool bSilent = false;
  std::string result;
  {
    // The output mode word is the run's until it ends, whichever way.
    struct ModeSortie {
      int16_t& mode;
      const int16_t kept;
      ~ModeSortie() { mode = kept; }
    } mode{ModeEdition, ModeEdition};
    if (pdf) ModeEdition = kModePdf;
    if (validation == vrd::VALIDATION_EMAIL) {
      mailFileName = NomFichierSortie(mailFileName) + ".pdf";
      kind = kSortiePdf;
      showEnd = false;
      bSilent = true;
      ModeEdition = kModePdf;
    }
    result = TrtImpression(kind, showEnd, bSilent, validation, mailFileName);
  }
  if (result.empty()) return;

  // A mailed PDF is logged once the mailer has it; one it did not take fails
  // the run (the user was told).
  if (validation == vrd::VALIDATION_EMAIL && !_send_mail(result, mailer)) {
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
    return;
  }
  const std::string line = LogLineRun(pdf ? "pdf" : "print", validation, name);
  if (VrdCallbacks::CallbackLog && !line.empty()) VrdCallbacks::CallbackLog(line);
}

std::string TClientPrint::TrtImpression(int32_t kind, bool showEnd, bool bSilent, int32_t validation,
                                        const std::string& mailFileName) {
  wyq::Trace trace("TClientPrint::TrtImpression", "kind", kind, "showEnd", showEnd, "bSilent", bSilent,
                   "validation", validation, "mailFileName", mailFileName);
  // Another output of the window is not started while one runs.
  if (SortieEnCours()) return trace.result(std::string());
  const SortieEnCoursScope sortie(*this);
  // The hour-glass shows while the output is prepared only: the save dialog
  // and the print run that follow show their own.
  TrtImpressionDebut();
  std::string result;
  if (GetHandle()) {
    TMDIPrintOut printout(FenetrePrincipale, GetRoot(), this);
    result = TrtImpressionFin(kind, printout, showEnd, bSilent, validation, mailFileName);
    if (ListBox) ListBox->Invalidate();
    if (PreviewPage && PreviewPage->GetHandle()) PreviewPage->Invalidate();
    if (ListBox) OWL::SetFocus(ListBox->GetHandle());
  } else {
    SaveCompleteElementEdition();
    CreePrintout();
    Printout->SetList(GetRoot());
    result = TrtImpressionFin(kind, *Printout, showEnd, bSilent, validation, mailFileName);
  }
  trace.result(result);
  return result;
}

void TClientPrint::TrtImpressionDebut() {
  wyq::Trace trace("TClientPrint::TrtImpressionDebut");
  WaitingCursor waiting;
  // The tree makes the output's pages with this window's print parameters.
  if (TElementPrn* root = GetRoot()) {
    TZelParam param;
    MiseAJourTZelParam(&param);
    root->AppliqueParam(&param);
  }
  CreeSommaire();
  if (vrd::GlobalConfig::GetInstance().getPagesIntercalaires()) _recree_sommaire();
}

std::string TClientPrint::TrtImpressionFin(int32_t kind, TMDIPrintOut& printout, bool showEnd, bool bSilent,
                                           int32_t validation, const std::string& mailFileName) {
  wyq::Trace trace("TClientPrint::TrtImpressionFin", "kind", kind, "printout", &printout, "showEnd", showEnd,
                   "bSilent", bSilent, "validation", validation, "mailFileName", mailFileName);
  // Documents that could not be made and no page of another document to
  // put out (a table of contents or user pages are no output of their own):
  // no job, no file, the run fails. With pages of other documents, the
  // output goes out and the user is told what it lacks.
  const std::vector<std::string> absents = vrdscreens::DocumentsNonConstruits(printout.GetList());
  if (!absents.empty() && printout.PagesDesDocuments() == 0) {
    vrdscreens::SignaleSortieSansPage();
    return trace.result(std::string());
  }
  if (kind != kSortiePdf) {
    if (!vrdscreens::ImprimantePrete()) return trace.result(std::string());
    printout.SetTitle("Impression");
    VrdPrinter& printer = VrdPrinter::GetInstance(nullptr);
    bool printed = false;
    try {
      printed = printer.print(FenetrePrincipale, printout);
    } catch (...) {
      // The print loop ended the job; what stopped it goes on to the caller.
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      throw;
    }
    vrdengine::SignaleIssueSortie(printed                        ? vrdengine::IssueSortie::produite
                                  : OWL::TPrinter::UserAbortDC ? vrdengine::IssueSortie::annulee
                                                               : vrdengine::IssueSortie::echec);
    // The host logs what reached the client: a print is one once a page went
    // out, even when the job was then cancelled or failed; a job that put no
    // page out printed nothing.
    const std::string result = printer.pages_printed() > 0 ? "print" : "";
    if (!result.empty()) vrdscreens::SignaleDocumentsAbsents(absents);
    trace.result(result);
    return result;
  }
  const NomsReservesScope noms(*this);
  std::string path = _get_file(bSilent);
  if (path.empty()) {
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::annulee);
    return trace.result(std::string());
  }
  const std::string fileName = FilePart(path);
  if (validation == vrd::VALIDATION_EMAIL) {
    path = MailedPdfFile(mailFileName);
    if (path.empty()) {
      // No private folder for the mailed file: nothing can be written.
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      MessageFichierImpossible(mailFileName);
      return trace.result(std::string());
    }
  }
  printout.SetTitle(validation == vrd::VALIDATION_EMAIL ? mailFileName : fileName);

  std::string result = path;
  try {
    TPDFPrinter printer(path);
    if (printer.print(FenetrePrincipale, printout)) {
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::produite);
      vrdscreens::SignaleDocumentsAbsents(absents);
      if (showEnd) _display_end_print(path, false);
    } else {
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::annulee);
      result.clear();
      WYQ_STATEMENT("Génération du document annulé.", 0, "");
    }
  } catch (const std::exception&) {
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
    result.clear();
    MessageFichierImpossible(path);
  } catch (...) {
    // Not an error of the file's: it goes on to the caller.
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
    throw;
  }
  trace.result(result);
  return result;
}

void TClientPrint::CmEditionDlg() {
  wyq::Trace trace("TClientPrint::CmEditionDlg");
  if (!GetHandle()) ExecuteTImpAperExpDocumentDlg();
}

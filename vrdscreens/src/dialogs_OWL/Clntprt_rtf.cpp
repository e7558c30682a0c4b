// The print client window's RTF export: every selected, visible document of
// the report tree into one RTF file, with the host's validation, the progress
// dialog, the host's log line and, when the host asks for it, the zip of the
// file mailed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/edition_modes.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/sortie_sans_page.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "rvexport/export_rtf.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/issue_sortie.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/preferences_traitement_texte.h"
#include "vrdscreens/zip_command.h"
#include "wyq/module.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

// The log line of an export for the host's answer; empty for an answer that
// logs nothing.
std::string LogLineRtf(int32_t validation, const std::string& name) {
  switch (validation) {
    case vrd::VALIDATION_OK:
      return "RTF," + name;
    case vrd::VALIDATION_REFUS:
      return "RTF," + name + ",Seuil refus";
    case vrd::VALIDATION_EMAIL:
      return "RTF," + name + ",Seuil eMail";
    default:
      return {};
  }
}

// The mailed file's name, from the host's: one file name.
std::string MailedRtfName(const std::string& hostFileName) {
  return NomFichierSortie(hostFileName) + ".rtf";
}

// The mailed file in a new private folder of its own, removed once mailed.
std::string MailedRtfFile(const std::string& hostFileName) {
  CWyqErrorMode errorMode(wyq::SEM_FAILCRITICALERRORS);
  return vrd::mail::NewMailFile(MailedRtfName(hostFileName));
}

// The window's output mode word is RTF for one export, and put back after it.
class ModeEditionRtf {
 public:
  explicit ModeEditionRtf(int16_t& mode) : _mode(mode), _kept(mode) { _mode = kModeRtf; }
  ~ModeEditionRtf() { _mode = _kept; }
  ModeEditionRtf(const ModeEditionRtf&) = delete;
  ModeEditionRtf& operator=(const ModeEditionRtf&) = delete;

 private:
  int16_t& _mode;
  int16_t _kept;
};

void MessageZipImpossible(const std::string& zipFile) {
  WYQ_STATEMENT("Impossible de créer le fichier ZIP \"" + KLB::get_filename(zipFile) +
                    "\" : le document n'a pas été envoyé.",
                2, "");
}

}  // namespace

void TClientPrint::CmExportRtf() {
  wyq::Trace trace("TClientPrint::CmExportRtf");
  if (!GetHandle() || SortieEnCours()) return;
  ModeEditionRtf mode(ModeEdition);
  // What the user changed in the preview is saved before the export: the
  // host reads the edition state while it runs.
  SaveCompleteElementEdition();
  TrtExporterRTF(false);
}

void TClientPrint::ExporterRtfEnModeRtf() {
  wyq::Trace trace("TClientPrint::ExporterRtfEnModeRtf");
  ModeEditionRtf mode(ModeEdition);
  TrtExporterRTF(false);
}

void TClientPrint::CmExportRtfDirect(bool bSilent) {
  wyq::Trace trace("TClientPrint::CmExportRtfDirect", "bSilent", bSilent);
  if (TElementPrn* root = GetRoot()) {
    root->SetEtatSelectionArbre(true, false);
    bSelectionForcee = true;
  }
  TrtExporterRTF(bSilent);
}

void TClientPrint::TrtExporterRTF(bool bSilent) {
  wyq::Trace trace("TClientPrint::TrtExporterRTF", "bSilent", bSilent);
  // Another output of the window is not started while one runs.
  if (SortieEnCours()) return;
  const SortieEnCoursScope sortie(*this);
  TWyqMailer mailer;
  std::string mailFileName;
  const std::string name = NomSortie();
  const int32_t result = _validation_mail(name, mailer, mailFileName);
  if (result == vrd::VALIDATION_EMAIL) bSilent = true;
  if (result == vrd::VALIDATION_REFUS) vrdscreens::ResetPreferencesTraitementTexte();

  const NomsReservesScope noms(*this);
  std::string file = _get_file(bSilent);
  if (result == vrd::VALIDATION_EMAIL) {
    file = MailedRtfFile(mailFileName);
    if (file.empty()) {
      // No private folder for the mailed file: nothing can be written.
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      MessageFichierImpossible(MailedRtfName(mailFileName));
      return;
    }
  }
  if (file.empty()) {
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::annulee);
    return;
  }
  bool exported = false;
  try {
    exported = _exporter(file, bSilent);
  } catch (...) {
    // The export ended what it began; what stopped it goes on to the caller.
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
    throw;
  }
  if (!exported) return;

  // A mailed export is logged once the mailer has it: a zip not written or a
  // mail not taken fails the run, and the user is told.
  if (result == vrd::VALIDATION_EMAIL) {
    const std::string zipFile = file.substr(0, file.size() - 3) + "zip";
    const bool zipped = vrd::zip::ZipFiles(zipFile, vrd::zip::FolderItemSpec(KLB::get_path(file)));
    if (!zipped) {
      MessageZipImpossible(zipFile);
      vrd::mail::RemoveMailFoldersOf({file});
    }
    if (!zipped || !_send_mail(zipFile, mailer)) {
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      return;
    }
  }
  const std::string line = LogLineRtf(result, name);
  if (VrdCallbacks::CallbackLog && !line.empty()) VrdCallbacks::CallbackLog(line);
}

bool TClientPrint::_exporter(const std::string& fileWithExt, bool bSilent) {
  wyq::Trace trace("TClientPrint::_exporter", "fileWithExt", fileWithExt, "bSilent", bSilent);
  WaitingCursor waiting;
  // Pages made with fresh print parameters and the table of contents
  // numbered for this file, the document properties in RTF mode meanwhile.
  {
    struct ModeRtf {
      ModeRtf() { TDocumentProperties::getInstance().set_export_rtf(true); }
      ~ModeRtf() { TDocumentProperties::getInstance().set_export_rtf(false); }
    } modeRtf;
    TrtImpressionDebut();
  }
  OWL::TApplication* app = GetApplication();
  if (!GetHandle() && app) app->PumpWaitingMessages();
  std::optional<CWyqErrorMode> errorMode;
  errorMode.emplace(wyq::SEM_FAILCRITICALERRORS);

  // The pages the export makes and destroys for its documents to be made
  // again are not shown meanwhile; they are given back, and the table of
  // contents made again for the pages shown, whichever way the export ends.
  const PagesLachees lachees = LachePagesRecreees();
  struct Reprise {
    TClientPrint& window;
    const PagesLachees& lachees;
    bool faite = false;
    void operator()() {
      faite = true;
      window.ReprendPagesRecreees(lachees);
      window._recree_sommaire();
    }
    ~Reprise() {
      if (faite) return;
      try {
        (*this)();
      } catch (...) {
        vrd::log_error("TClientPrint::_exporter : Exception en reprenant les pages de l'aperçu.",
                       VRD_WHERE(kUnitClntprt));
      }
    }
  } reprise{*this, lachees};
  TElementPrn* root = GetRoot();
  int32_t documents = 0;
  PourChaqueEnfant(root, CalculNbDocExport(&documents), true);

  auto jauge = std::make_unique<JaugeExport>(this);
  if (!bSilent) {
    jauge->create(GetParentO(), EditionParam && EditionParam->CenterScreen());
    jauge->set_nb_documents(documents);
  }
  auto params = std::make_unique<TZelParam>();
  MiseAJourTZelParam(params.get());
  auto exporter = std::make_unique<TRVExportRTF>();
  exporter->SetPageSetup(PageDims::GetInstance(), TDocumentProperties::getInstance().getHeaderContent());
  size_t pagesDocuments = 0;
  PourChaqueEnfant(root, ExporterRtf(params.get(), exporter.get(), jauge.get(), &pagesDocuments), true);

  // Documents that could not be made and no page of another document to
  // write (a table of contents or user pages are no output of their own):
  // no file. With pages of other documents, the file is written and the
  // user told what it lacks.
  const std::vector<std::string> absents = vrdscreens::DocumentsNonConstruits(root);
  const bool sansPage = !absents.empty() && pagesDocuments == 0;
  // Cancel is heard up to the moment the file is written, then disabled.
  if (!jauge->is_cancelled() && !sansPage) jauge->set_text("Ecriture du fichier ...");
  bool ok = false;
  if (jauge->is_cancelled()) {
    jauge->close();
    vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::annulee);
    WYQ_STATEMENT("Génération du document annulé.", 0, "");
  } else if (sansPage) {
    jauge->close();
    vrdscreens::SignaleSortieSansPage();
  } else {
    jauge->disable_cancel();
    // A document made only to be mailed is readable by its owner alone; one
    // in the user's folder follows the umask.
    const auto access = vrd::mail::InMailFolder(fileWithExt) ? wyq::file::Access::Private : wyq::file::Access::Shared;
    if (exporter->Save(fileWithExt, access)) {
      jauge->set_document_position(100);
      jauge->close();
      if (!GetHandle()) SaveCompleteElementEdition();
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::produite);
      vrdscreens::SignaleDocumentsAbsents(absents);
      _display_end_print(fileWithExt, bSilent);
      ok = true;
    } else {
      jauge->close();
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      MessageFichierImpossible(fileWithExt);
    }
  }
  // In every case: the error mode back, the table of contents made again
  // for the pages the window shows, then the exporter, the parameter block
  // and the progress wrapper released; the cursor comes back last.
  errorMode.reset();
  reprise();
  exporter.reset();
  params.reset();
  jauge.reset();
  trace.result(ok);
  return ok;
}

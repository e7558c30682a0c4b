// The print client window's output file choice, export enablers, host
// validation, mail hand-off and end-of-output dialog.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Clntprt_utils.h"
#include "dialogs_OWL/OuvreDocument.h"
#include "dialogs_OWL/del_ampersand.h"
#include "dialogs_OWL/edition_modes.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/trace_values.h"
#include "rvexport/doc_dialogs.h"
#include "vrdengine/callbacks.h"
#include "vrdengine/issue_sortie.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/TWyqMailer.h"
#include "wyq/log.h"
#include "wyq/module.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Reserves the name of a silent output without a client name: a new empty
// file "exp<hex>.tmp" in `folder` (the current folder when empty), as the
// system's temporary-name function makes, whose output
// "exp<hex>.tmp.<extension>" is not there either: an output never goes over
// a file already there. Answers the reserved file's name without the
// folder, empty when every name is taken or the folder cannot be written.
// The reserved file is removed once the output is over.
std::string ReserveNomUnique(const std::string& folder, const std::string& extension) {
  static const char kHex[] = "0123456789ABCDEF";
  const auto seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (uint32_t attempt = 0; attempt < 0x10000; ++attempt) {
    uint32_t unique = (seed + attempt) & 0xFFFF;
    if (unique == 0) continue;
    std::string digits;
    for (; unique != 0; unique >>= 4) digits.insert(digits.begin(), kHex[unique & 0xF]);
    const std::string name = "exp" + digits + ".tmp";
    const std::string path = folder.empty() ? name : folder + "/" + name;
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    close(fd);
    struct stat output {};
    if (lstat((path + "." + extension).c_str(), &output) != 0 && errno == ENOENT) return name;
    unlink(path.c_str());
  }
  return {};
}

// The file part of a path (the whole text when it has no separator).
std::string AttachmentName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// True when the mailer took the mail (the user was told otherwise).
bool AttachAndSend(const std::string& path, TWyqMailer& mailer) {
  mailer.addAttachment(path, AttachmentName(path));
  return mailer.sendEmail() != 0;
}

}  // namespace

std::string TClientPrint::_get_file(bool bSilent) {
  wyq::Trace trace("TClientPrint::_get_file", "bSilent", bSilent);
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const bool pdf = (ModeEdition & kModePdf) != 0;
  std::string folder = pdf ? config.dossier_pdf.get() : config.dossier_rtf.get();
  // No folder configured: the user's documents folder, never the root.
  if (folder.empty()) folder = KLB::get_user_documents_dir();
  const std::string extension = pdf ? config.extension_pdf.get() : config.extension_rtf.get();

  if (!folder.empty()) {
    if (IsSeparator(folder.back())) folder.pop_back();
    CWyqErrorMode errorMode(wyq::SEM_FAILCRITICALERRORS);
    if (!folder.empty() && access(folder.c_str(), F_OK) != 0 && mkdir(folder.c_str(), 0777) != 0)
      vrd::log_error("Impossible de créer le répertoire d'export", VRD_WHERE(kUnitClntprt));
  }

  std::string fileName = "*";
  if (!NomClient.empty()) {
    fileName = NomFichierSortie(NomClient);
  } else if (bSilent) {
    fileName = ReserveNomUnique(folder, extension);
    if (fileName.empty()) {
      // No name left for the output: nothing is written, and the user is told.
      vrdengine::SignaleIssueSortie(vrdengine::IssueSortie::echec);
      WYQ_STATEMENT("Impossible de créer un fichier dans le répertoire \"" + folder + "\".", 2, "");
      return trace.result(std::string());
    }
    _noms_reserves.push_back(folder.empty() ? fileName : folder + "/" + fileName);
  }

  std::string result;
  if (bSilent) {
    result = folder + "/" + fileName + "." + extension;
  } else {
    result = fileName + "." + extension;
    const std::string filter = "Fichier " + extension + " (*." + extension + ")|*." + extension;
    OWL::TWindow* parent = GetParentO();
    LanceSaveDialog(parent ? parent->GetHandle() : nullptr, folder, extension, filter, result);
  }
  if (OWL::TApplication* app = GetApplication()) app->PumpWaitingMessages();
  trace.result(result);
  return result;
}

void TClientPrint::LibereNomsReserves(size_t depuis) {
  while (_noms_reserves.size() > depuis) {
    unlink(_noms_reserves.back().c_str());
    _noms_reserves.pop_back();
  }
}

void TClientPrint::CmActiverExportRtf(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverExportRtf", "ce", ce);
  TElementPrn* root = GetRoot();
  ce.Enable(root && bExportRtf && !root->HasAllThisEtatSelection(0));
}

void TClientPrint::CmActiverExportWPdf(OWL::TCommandEnabler& ce) const {
  wyq::Trace trace("TClientPrint::CmActiverExportWPdf", "ce", ce);
  TElementPrn* root = GetRoot();
  ce.Enable(root && bExportPdf && !root->HasAllThisEtatSelection(0));
}

int32_t TClientPrint::_validation_mail(std::string name, TWyqMailer& mailer, std::string& fileName) {
  wyq::Trace trace("TClientPrint::_validation_mail", "name", name, "mailer", &mailer, "fileName", fileName);
  if (!VrdCallbacks::ValidationMail) return trace.result<int32_t>(vrd::VALIDATION_OK);
  const int32_t answer = VrdCallbacks::ValidationMail(GetHandle(), name, mailer, fileName);
  trace.result(answer);
  return answer;
}

bool TClientPrint::_send_mail(const std::string& path, TWyqMailer& mailer) {
  wyq::Trace trace("TClientPrint::_send_mail", "path", path, "mailer", &mailer);
  const bool sent = AttachAndSend(path, mailer);
  trace.result(sent);
  return sent;
}

void TClientPrint::_display_end_print(const std::string& file_name, bool bSilent) {
  wyq::Trace trace("TClientPrint::_display_end_print", "file_name", file_name, "bSilent", bSilent);
  if (file_name.empty()) return;
  const std::string folder = KLB::get_path(file_name);
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const bool pdf = (ModeEdition & kModePdf) != 0;
  // A file written only to be mailed lies in a private folder that goes once
  // it is mailed: that folder is never remembered as the user's.
  if (!vrd::mail::InMailFolder(file_name)) {
    if (pdf) config.dossier_pdf.set(folder);
    if (ModeEdition & kModeRtf) config.dossier_rtf.set(folder);
  }
  if (bSilent) return;

  const std::string message = "Le document '" + AttachmentName(file_name) +
                              "' a été constitué avec succès dans le répertoire '" + folder + "'.";
  std::string caption = pdf ? config.libelle_pdf.get() : config.libelle_rtf.get();
  if (!caption.empty()) caption = del_ampersand(caption) + "...";

  TWyqMailer mailer;
  const bool mail = VrdCallbacks::MailPreferences && VrdCallbacks::MailPreferences(mailer);
  OWL::TWindow* parent = GetParentO();
  const HWND parentHandle = parent ? parent->GetHandle() : nullptr;
  switch (LanceTraiteDocDialog(parentHandle, message, caption, mail)) {
    case kTraiteDocOuvrir:
      OuvreDocument(file_name, pdf);
      break;
    case kTraiteDocMail:
      mailer.setWindow(parentHandle);
      AttachAndSend(file_name, mailer);
      break;
    default:
      break;
  }
}

// The print client window's output file choice, export enablers, host
// validation, mail hand-off and end-of-output dialog.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/TWyqMailer.h"
#include "wyq/log.h"
#include "wyq/module.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A new empty file "exp<hex>.tmp" in `folder` (the current folder when
// empty); answers its name without the folder, empty when none could be made.
std::string CreateUniqueTempFile(const std::string& folder) {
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
    if (fd >= 0) {
      close(fd);
      return name;
    }
    if (errno != EEXIST) break;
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
    fileName = CreateUniqueTempFile(folder);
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

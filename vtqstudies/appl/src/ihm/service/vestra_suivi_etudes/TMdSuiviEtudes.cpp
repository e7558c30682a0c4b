/*
 * Keeps the screen's folder, files and ticks, and carries out the export. A file and its tick
 * share the same index in two lists, which ResetChecks brings to equal length. ExportTickedFiles
 * builds the document text first, then prepares the proposed folder and name; SaveDocumentAs asks
 * the user for the destination and WriteDocument writes it.
 */
#include "TMdSuiviEtudes.h"

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <cstdlib>

#include "TWyqSaveDialog.h"
#include "vcl/application.h"
#include "vcl/dialogs.h"
#include "vcl/wyqcxvcl.h"
#include "vtqdonnee/configuration.h"
#include "vtqdonnee/donnee_vestra.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr uint32_t kCouleurEcran = 16770790;  // 0xFFE6E6
constexpr int32_t kChaineDossierExport = 57;
constexpr size_t kTailleChemin = 260;
constexpr int kGenreErreur = 2;

log4cxx::LoggerPtr LogSuiviEtudes() {
  static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.suivietudes");
  return logger;
}

// Puts the application's window handle back when the dialog is over.
class ApplicationHandleGuard {
 public:
  // The current handle is saved in the initialiser list, before the body overwrites it.
  explicit ApplicationHandleGuard(uintptr_t handle) : saved_(Application()->Handle) { Application()->Handle = handle; }
  ~ApplicationHandleGuard() { Application()->Handle = saved_; }
  ApplicationHandleGuard(const ApplicationHandleGuard&) = delete;
  ApplicationHandleGuard& operator=(const ApplicationHandleGuard&) = delete;

 private:
  uintptr_t saved_;
};

// The folder searched first: the host's path, when it says one.
std::string cheminDeDepart(const TInfoFramework* info) {
  // A dynamic_cast of a null pointer gives null, so a missing information object also yields an
  // empty path.
  const auto* suivi = dynamic_cast<const TInfoSuiviEtudes*>(info);
  return suivi != nullptr ? suivi->getPath() : std::string();
}

}  // namespace

// The path is read from the parameter because info_ is declared after folder_ and has no value yet
// at that point.
TMdSuiviEtudes::TMdSuiviEtudes(TInfoFramework* info)
    : TModelAbstract(info),
      folder_(cheminDeDepart(info)),
      study_(std::make_unique<TDonneeVestra>(nullptr, nullptr, 1, 0)),
      info_(info) {
  if (info_ != nullptr) info_->setCouleur(kCouleurEcran);
}

// Defined here because destroying the unique_ptr needs the full TDonneeVestra type, which the
// header only declares.
TMdSuiviEtudes::~TMdSuiviEtudes() = default;

// A row outside the check states counts as unticked.
bool TMdSuiviEtudes::editedRowTicked() const {
  return editedRow_ >= 0 && static_cast<size_t>(editedRow_) < checks_.size() && checks_[static_cast<size_t>(editedRow_)];
}

void TMdSuiviEtudes::SetEditedRowCheck(int value) {
  if (editedRow_ >= 0 && static_cast<size_t>(editedRow_) < checks_.size()) {
    checks_[static_cast<size_t>(editedRow_)] = value != 0;
  }
}

void TMdSuiviEtudes::SetAllChecks(const std::string& value) {
  allRowsValue_ = value;
  // Gives the states the length of the file list before a row is touched. With three files, "1"
  // ends as true, true, true and "0" as false, false, false.
  ResetChecks(false);
  SetEditedRowCheck(0);
  if (allRowsValue_ == "1") {
    SetEditedRowCheck(1);
    ResetChecks(true);
  }
}

void TMdSuiviEtudes::ResetChecks(bool value) { checks_.assign(files_.size(), value); }

bool TMdSuiviEtudes::HasTickedFiles() {
  // Rebuilt from nothing at each call, one entry per tick: true, false, true gives two entries,
  // and the form takes that size as the number of files to export.
  tickedSubset_.clear();
  for (bool ticked : checks_) {
    if (ticked) tickedSubset_.push_back(true);
  }
  return !tickedSubset_.empty() || editedRowTicked();
}

void TMdSuiviEtudes::ExportTickedFiles() {
  if (!study_) return;
  std::string text;
  BuildStudyDocument(text);
  std::string folder = GetExportFolder();
  const std::string extension = "xml";
  if (!folder.empty()) {
    folder.pop_back();  // the separator GetExportFolder appended
    // Makes the last level only. A folder that already exists is no error; a missing parent
    // throws, which ends the export before the dialog opens.
    boost::filesystem::create_directory(folder);
  }
  const std::string fileName = "Dossiers." + extension;
  // With "xml" this gives "Fichier xml (*.xml)|*.xml": the label shown, a bar, then the pattern.
  const std::string filter = "Fichier " + extension + " (*." + extension + ")|*." + extension;
  SaveDocumentAs(0, folder, extension, filter, fileName, text);
}

// The separator is added only to a non-empty path: "/a/b" becomes "/a/b/", while an empty text
// stays empty and the caller then creates no folder.
std::string TMdSuiviEtudes::GetExportFolder() const {
  char buffer[kTailleChemin] = {};
  GetChaineDansVestraREF(kChaineDossierExport, buffer, sizeof buffer);
  return buffer[0] != '\0' ? std::string(buffer) + "/" : std::string();
}

bool TMdSuiviEtudes::SaveDocumentAs(uintptr_t window, const std::string& folder, const std::string& extension,
                                    const std::string& filter, const std::string& fileName, const std::string& text) {
  // Declared before the dialog, so the former handle comes back only after the dialog has been
  // destroyed.
  ApplicationHandleGuard handle(window);
  TWyqSaveDialog dialog(Application());
  TSaveDialog& vcl = *dialog.getSaveDialog();
  vcl.Title = "Enregistrer sous";
  vcl.DefaultExt = extension;
  vcl.InitialDir = folder;
  vcl.Filter = filter;
  vcl.FilterIndex = 1;
  vcl.Options.insert({TOpenOption::HideReadOnly, TOpenOption::NoChangeDir, TOpenOption::FileMustExist,
                      TOpenOption::NoReadOnlyReturn});
  vcl.Options.erase(TOpenOption::EnableSizing);
  // Set through the wrapper rather than on vcl directly, so that the wrapper's own copy of the
  // name, read below by getFileName, agrees with it.
  dialog.SetCleanFileName(fileName);
  // Cancelling answers false and writes nothing.
  if (!vcl.Execute()) return false;
  return WriteDocument(dialog.getFileName(), text);
}

bool TMdSuiviEtudes::WriteDocument(const std::string& path, const std::string& text) {
  // An existing file is replaced whole or not at all.
  std::string why;
  // A final newline is added to the text; on failure, why supplies the end of the message below.
  if (wyq::file::TryWriteReplacing(path, text + "\n", {}, &why)) return true;
  const std::string message = "Le fichier " + path + " n'a pas pu être écrit : " + why;
  WYQ_LOG(LogSuiviEtudes(), log4cxx::Level::getError(), message);
  WYQ_STATEMENT(message, kGenreErreur, TWyqCxVclConfig::getApplicationName());
  return false;
}

// Null when there is no memory for the model: nothing is thrown to the host.
extern "C" TModelAbstract* CreeModelSuiviEtudes(TInfoSuiviEtudes* info) {
  try {
    return new TMdSuiviEtudes(info);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

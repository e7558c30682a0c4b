/*
 * Wraps a TSaveDialog and keeps its file name and fileName_ the same. SetCleanFileName sets both
 * before the dialog is shown; its type-change and closing events then go through SyncFileName,
 * which adjusts the extension and writes the name back. The caller reads the result with
 * getFileName after Execute.
 */
#include "TWyqSaveDialog.h"

#include "vcl/dialogs.h"
#include "wyqmisc/wyqmisc.h"

namespace {
constexpr const char* kCaracteresInterdits = "\"/\\:<>|?*";
}

TWyqSaveDialog::TWyqSaveDialog(TComponent* owner) : saveDialog_(new TSaveDialog(owner)) {
  // Both handlers capture this, so the object has to stay at its address while the dialog lives.
  saveDialog_->OnTypeChange = [this](TObject* sender) { DialogTypeChange(sender); };
  saveDialog_->OnCanClose = [this](TObject* sender, bool& canClose) { DialogCanClose(sender, canClose); };
}

TWyqSaveDialog::~TWyqSaveDialog() { delete saveDialog_; }

void TWyqSaveDialog::SetCleanFileName(const std::string& name) {
  std::string clean = name;
  for (char& c : clean) {
    if (std::string(kCaracteresInterdits).find(c) != std::string::npos) c = '_';
  }
  saveDialog_->FileName = clean;
  fileName_ = clean;
}

void TWyqSaveDialog::SyncFileName(bool replaceExtension) {
  fileName_ = saveDialog_->FileName;
  AdjustExtension(fileName_, saveDialog_->DefaultExt, replaceExtension);
  saveDialog_->FileName = fileName_;
  // The file-name box of the open dialog shows the new name.
  saveDialog_->SetFileNameBoxText(KLB::get_filename(fileName_));
}

void TWyqSaveDialog::AdjustExtension(std::string& path, const std::string& extension, bool replace) {
  if (KLB::compare_nocase(KLB::get_extension(path), extension)) return;
  // For "xml", "a.txt" becomes "a.xml" with replace and "a.txt.xml" without; "a.XML" has already
  // returned above.
  if (replace) path = KLB::path_remove_extension(path);
  path += "." + extension;
}

void TWyqSaveDialog::DialogTypeChange(TObject*) { SyncFileName(true); }

void TWyqSaveDialog::DialogCanClose(TObject*, bool& canClose) {
  // The extension is completed before the existence test, so the question concerns the name that
  // will be written.
  SyncFileName(false);
  canClose = true;
  if (KLB::path_file_exists(fileName_)) {
    canClose = WYQ_YESQUESTION(fileName_ + " existe déjà. Voulez-vous le remplacer ?", "Enregistrer sous", 0) ==
               kReponseOui;
  }
}

/*
 * Runs a save dialog without a display: Execute opens it and hands it to the script, which plays
 * the user through the other methods. These do nothing unless the dialog is open, and Execute
 * answers true only if ClickSave was accepted.
 */
#include "vcl/dialogs.h"

#include <unistd.h>

#include <climits>

namespace {
TSaveDialog::ExecuteScript& script() {
  static TSaveDialog::ExecuteScript s;
  return s;
}
bool absolute(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }
}  // namespace

void TSaveDialog::SetExecuteScript(ExecuteScript s) { script() = std::move(s); }

std::string TSaveDialog::Folder() const {
  if (!InitialDir.empty()) return InitialDir;
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool TSaveDialog::Execute() {
  open_ = true;
  saved_ = false;
  boxText_ = FileName;
  if (script()) script()(*this);
  open_ = false;
  return saved_;
}

void TSaveDialog::TypeFileName(const std::string& name) {
  if (!open_) return;
  boxText_ = name;
  FileName = name;
}

void TSaveDialog::ChooseType(int index) {
  if (!open_) return;
  FilterIndex = index;
  if (OnTypeChange) OnTypeChange(this);
}

bool TSaveDialog::ClickSave() {
  if (!open_) return false;
  // The dialog hands its owner the full path of the name in its box.
  FileName = boxText_;
  if (!absolute(FileName)) FileName = Folder() + "/" + FileName;
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  // A refusal leaves the dialog open for another try. boxText_ still holds the name as typed, so
  // the next click builds the path from it again.
  if (!canClose) return false;
  saved_ = true;
  open_ = false;
  return true;
}

void TSaveDialog::ClickCancel() { open_ = false; }

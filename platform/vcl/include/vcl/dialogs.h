// The save dialog. Headless: Execute runs the script a test sets, which acts
// as the user (types a name, picks a file type, presses Save or Cancel).
#pragma once

#include <functional>
#include <set>
#include <string>

#include "vcl/controls.h"

enum class TOpenOption { HideReadOnly, NoChangeDir, FileMustExist, NoReadOnlyReturn, EnableSizing, OverwritePrompt };
using TOpenOptions = std::set<TOpenOption>;

class TSaveDialog : public TComponent {
 public:
  using ExecuteScript = std::function<void(TSaveDialog&)>;

  explicit TSaveDialog(TComponent* owner) : TComponent(owner) {}

  std::string Title;
  std::string DefaultExt;
  std::string InitialDir;
  std::string Filter;  // "text|pattern|text|pattern..."
  int FilterIndex = 1;
  TOpenOptions Options{TOpenOption::HideReadOnly, TOpenOption::EnableSizing};
  std::string FileName;
  TNotifyEvent OnTypeChange;
  TCloseQueryEvent OnCanClose;

  // Shows the dialog until the user saves (true) or cancels (false).
  bool Execute();
  bool IsOpen() const { return open_; }

  // What the user does while the dialog is open.
  // Types a name in the file-name box; a name without folder is taken in the dialog's folder.
  void TypeFileName(const std::string& name);
  // Picks a file type (1-based, as FilterIndex); OnTypeChange fires.
  void ChooseType(int index);
  // Presses Save: OnCanClose decides; the dialog closes when it allows. True when closed.
  bool ClickSave();
  void ClickCancel();

  // The text of the file-name box of the open dialog; set by the dialog's owner through a message.
  const std::string& FileNameBoxText() const { return boxText_; }
  void SetFileNameBoxText(const std::string& text) { boxText_ = text; }
  // The folder the dialog shows: InitialDir, or the current folder.
  std::string Folder() const;

  static void SetExecuteScript(ExecuteScript script);

 private:
  bool open_ = false;
  bool saved_ = false;
  std::string boxText_;
};

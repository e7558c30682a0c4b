// The save dialog of the export: proposes a cleaned file name, keeps the
// typed name's extension in step with the chosen file type, asks before an
// existing file is replaced, and delivers the chosen name.
#pragma once

#include <string>

class TComponent;
class TObject;
class TSaveDialog;

class TWyqSaveDialog {
 public:
  explicit TWyqSaveDialog(TComponent* owner);
  ~TWyqSaveDialog();
  TWyqSaveDialog(const TWyqSaveDialog&) = delete;
  TWyqSaveDialog& operator=(const TWyqSaveDialog&) = delete;

  TSaveDialog* getSaveDialog() const { return saveDialog_; }
  const std::string& getFileName() const { return fileName_; }

  // The name with each of "/\:<>|?* replaced by '_', proposed to the user.
  void SetCleanFileName(const std::string& name);
  // Takes the dialog's name, gives it the default extension, and shows it.
  void SyncFileName(bool replaceExtension);
  // Appends "." and `extension` to the path (in place of its own extension
  // when `replace`); leaves it unchanged when it already has it (any case).
  static void AdjustExtension(std::string& path, const std::string& extension, bool replace);

  void DialogCanClose(TObject* sender, bool& canClose);
  void DialogTypeChange(TObject* sender);

 private:
  std::string fileName_;
  TSaveDialog* saveDialog_;
};

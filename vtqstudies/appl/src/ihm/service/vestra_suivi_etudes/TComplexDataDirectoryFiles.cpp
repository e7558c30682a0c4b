/*
 * Feeds the file list row by row from the model's files and check states. The cursor is kept in
 * the model: First sets it to 0, Next advances it, and GetColumnText reads the row it stands on,
 * so a pass begins with First.
 */
#include "TComplexDataDirectoryFiles.h"

#include "TMdSuiviEtudes.h"

bool TComplexDataDirectoryFiles::rowExists() const {
  // Uses model_ without a test; the callers check it for null first.
  const int cursor = model_->Cursor();
  return cursor >= 0 && static_cast<size_t>(cursor) < model_->Files().size();
}

bool TComplexDataDirectoryFiles::First() {
  if (model_ == nullptr) return false;
  model_->Cursor() = 0;
  return rowExists();
}

bool TComplexDataDirectoryFiles::Next() {
  if (model_ == nullptr) return false;
  ++model_->Cursor();
  return rowExists();
}

bool TComplexDataDirectoryFiles::GetColumnText(int column, std::string& text) {
  if (column == -1) {
    // Column -1 answers "0" whatever the cursor, even without a model.
    text = "0";
    return true;
  }
  if (model_ == nullptr || (column != 0 && column != 1) || !rowExists()) return false;
  const size_t row = static_cast<size_t>(model_->Cursor());
  if (column == 0) {
    text = model_->Files()[row];
  } else {
    // A row without check state reads as unticked.
    text = row < model_->Checks().size() && model_->Checks()[row] ? "1" : "0";
  }
  return true;
}

// The dialog library's save dialog and end-of-output dialog. Headless: each
// call is recorded and answered by the script a test sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef struct HWND__* HWND;

// Shows a save dialog over `parent` starting in `folder` with the name in
// `file_name` and the filter; writes the chosen full path into `file_name`,
// or empties it when the user cancels. Answers true when a file was chosen.
bool LanceSaveDialog(HWND parent, const std::string& folder, const std::string& extension,
                     const std::string& filter, std::string& file_name);

// The end-of-output dialog: a message, the caption of the open button and a
// mail button when `mail` is true. Answers 1002 (open the document), 1003
// (mail it) or another value when the dialog was closed.
constexpr int32_t kTraiteDocOuvrir = 1002;
constexpr int32_t kTraiteDocMail = 1003;
int32_t LanceTraiteDocDialog(HWND parent, const std::string& message, const std::string& open_caption, bool mail);

namespace docdialogs {

struct SaveCall {
  HWND parent;
  std::string folder, extension, filter, initial_name;
};
struct TraiteDocCall {
  HWND parent;
  std::string message, open_caption;
  bool mail;
};

// The save dialog's answer: the chosen path, empty for Cancel. Without a
// script the dialog is cancelled.
void SetSaveScript(std::function<std::string(const SaveCall&)> script);
// The end-of-output dialog's answer; without a script the dialog is closed (0).
void SetTraiteDocAnswer(int32_t answer);

const std::vector<SaveCall>& SaveCalls();
const std::vector<TraiteDocCall>& TraiteDocCalls();
// Forgets the calls and the scripts.
void Reset();

}  // namespace docdialogs

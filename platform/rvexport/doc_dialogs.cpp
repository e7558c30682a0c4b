/*
 * Both dialog functions share one State with the docdialogs functions that script and inspect
 * them. A dialog call first appends its arguments to a list, then takes its answer from what was
 * set beforehand.
 */
#include "rvexport/doc_dialogs.h"

namespace docdialogs {
namespace {
struct State {
  std::function<std::string(const SaveCall&)> save_script;
  int32_t traite_doc_answer = 0;
  std::vector<SaveCall> save_calls;
  std::vector<TraiteDocCall> traite_doc_calls;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void SetSaveScript(std::function<std::string(const SaveCall&)> script) { state().save_script = std::move(script); }
void SetTraiteDocAnswer(int32_t answer) { state().traite_doc_answer = answer; }
// The reference is to the live list: later save dialogs add to it and Reset empties it.
const std::vector<SaveCall>& SaveCalls() { return state().save_calls; }
const std::vector<TraiteDocCall>& TraiteDocCalls() { return state().traite_doc_calls; }
void Reset() { state() = State{}; }

}  // namespace docdialogs

bool LanceSaveDialog(HWND parent, const std::string& folder, const std::string& extension,
                     const std::string& filter, std::string& file_name) {
  auto& s = docdialogs::state();
  // Recorded before file_name is overwritten, so initial_name keeps the name the caller proposed.
  s.save_calls.push_back({parent, folder, extension, filter, file_name});
  file_name = s.save_script ? s.save_script(s.save_calls.back()) : std::string();
  return !file_name.empty();
}

int32_t LanceTraiteDocDialog(HWND parent, const std::string& message, const std::string& open_caption, bool mail) {
  auto& s = docdialogs::state();
  s.traite_doc_calls.push_back({parent, message, open_caption, mail});
  return s.traite_doc_answer;
}

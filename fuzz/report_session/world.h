// What the session fuzz target's host is made of: its own temporary folder
// (settings, documents, profile), its data registry holding a fixed report
// tree, its main window, its chart, its callbacks and the sessions it holds
// open. Made once per process; each input starts from it afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "owl/controls.h"
#include "vrdscreens/win_types.h"
#include "wyqchart/figure.h"

namespace fuzz::session {

// The host's document module, as the report tree and the manual reports name it.
constexpr const char* kModule = "vrddocumentstest.dll";

// The host's main window: it notes the messages the host posts to it and the
// ticks of its timer, which nothing of the report screens may take away.
class HostWindow : public OWL::TFrameWindow {
 public:
  using OWL::TFrameWindow::TFrameWindow;
  static constexpr uint32_t kMessage = OWL::WM_USER + 7;
  static constexpr uint32_t kTimer = 77;
  static constexpr uint32_t kPeriod = 1000;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  int32_t received = 0;
  int32_t ticks = 0;
};

// How the host's callbacks behave (set by a step).
enum class Callback : int32_t { Normal = 0, Throws = 1, OpensSession = 2, Refuses = 3 };

class World {
 public:
  // The world of the process, made at the first call.
  static World& Get();

  // A fresh start for one input: registry, report tree, profile file,
  // settings, printer, scripts, documents folder, callbacks.
  void Begin();
  // Closes what the input left open and checks the host's window; then the
  // folder is emptied again.
  void End();

  // Around every step of the host: a message posted to its window before,
  // and after it the checks that hold whatever the step was: the read-only
  // outputs are as they were; at the top level, the host's window got its
  // message and its timer still runs.
  void BeforeStep(bool top);
  void CheckAfterStep(bool top);

  HWND Host() const;
  // Sessions the host holds open (EditionInitialiserAutonome), at most three.
  std::vector<void*> sessions;
  static constexpr size_t kMaxSessions = 3;
  void* SessionAt(int index) const;
  // The sessions an entry point is running on, which the host does not close.
  std::vector<void*> in_use;
  void CloseSessions();
  // A session opened and closed at once, as a host callback does.
  static void OpenAndCloseSession();

  // The report a facade run takes: the profile file, or a manual report.
  std::string profile;
  // Where the outputs go ($XDG_DOCUMENTS_DIR) and the names the screens
  // propose there for the client "Dupont".
  std::string documents;
  std::string OutputFor(const std::string& extension) const { return documents + "/Dupont." + extension; }
  std::string folder;

  // The read-only outputs made by a step (mode 0444, known content), which
  // no run may change.
  void MakeReadOnlyOutputs();
  bool IsReadOnlyOutput(const std::string& file) const;
  // Aborts when one of them is changed or replaced: content, kind or mode.
  void CheckReadOnlyOutputs() const;
  // A file path in a folder that does not exist.
  std::string MissingFolderFile(const std::string& extension) const;
  // A fresh file name for the save dialog's next answer.
  std::string FreshFile(const std::string& extension);

  // The host holds the first report type's key open (its own reading of
  // the registry), or lets it go.
  void HoldReportKey(bool hold);
  bool HoldsReportKey() const { return _held_key >= 0; }

  // The host's chart, kept alive for the whole process.
  boost::shared_ptr<const WYQCHART::TFigure> Figure() const;
  // Printers taken away or given back so far (a run's print jobs are then
  // counted afresh).
  int printer_changes = 0;

  Callback log = Callback::Normal;
  Callback workflow = Callback::Normal;
  Callback figure = Callback::Normal;
  Callback mail = Callback::Normal;
  // The runs' progress and abort dialogs are cancelled at the n-th look
  // they give their user since the host said so (0: never).
  int cancel_at = 0;
  int looks = 0;

 private:
  World();
  void WriteReportTree();
  void RemoveOutputs();

  struct Objects;
  std::unique_ptr<Objects> _host;
  std::vector<std::string> _read_only;
  int32_t _held_key = -1;
  int32_t _posted = 0;
  int32_t _fresh = 0;
};

}  // namespace fuzz::session

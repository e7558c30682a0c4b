// What the session fuzz target's host is made of: its own temporary folder
// (settings, documents, profile, footer file), its data registry holding its
// report tree, its main window, its chart, its callbacks, the sessions and
// the facade objects it holds, and what it knows of what the user chose. Made
// once per process; each input starts from it afresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "owl/controls.h"
#include "report_session/input.h"
#include "report_session/report_tree.h"
#include "vrdscreens/win_types.h"
#include "wyqchart/figure.h"

namespace vrd {
class Vrd;
}

namespace fuzz::session {

// What the host's own code throws (a callback, a script): the only exception
// that may leave a call of the report component, and never a C entry point.
struct HostFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
  // Thrown by a host step taken from inside a call (a message the screens
  // pump, a callback): it leaves that step and goes on through the report
  // component's call, up to the host's top.
  bool escapes = false;
};
// The host's code fails: every run in progress notes it, then HostFailure is
// thrown.
[[noreturn]] void HostFails(const char* what, bool escapes = false);

// The host's main window: it notes the messages the host posts to it and the
// ticks of its timer, which nothing of the report screens may take away; a
// message of its own (kStep) makes it take a host step from the input, as a
// host's window procedure runs code of its own while the report screens pump
// messages.
class HostWindow : public OWL::TFrameWindow {
 public:
  using OWL::TFrameWindow::TFrameWindow;
  static constexpr uint32_t kMessage = OWL::WM_USER + 7;
  static constexpr uint32_t kStep = OWL::WM_USER + 8;
  static constexpr uint32_t kTimer = 77;
  static constexpr uint32_t kPeriod = 1000;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  int32_t received = 0;
  int32_t ticks = 0;
};

// How the host's callbacks behave (set by a step). The validation answers
// its value (0 go on, 1 refused, 2 mail, 3 a value it does not know); the
// mail preferences answer true for Mails; any callback may throw, open and
// close a session, or run a host step of its own.
enum class Callback : int32_t {
  Normal = 0, Throws = 1, OpensSession = 2, Refuses = 3, Mails = 4, Unknown = 5, HostStep = 6
};
constexpr int32_t kCallbackBehaviours = 7;

// How the machine's printers fail (the step 'f'): not at all; their
// StartDoc fails (a general error, or the disk full); the StartPage of their
// first page fails (a general error), or of their second page (memory out).
enum class PrinterFailure : int32_t { None = 0, StartDoc = 1, DiskFull = 2, FirstPage = 3, SecondPage = 4 };
constexpr int32_t kPrinterFailures = 5;

class World {
 public:
  // The world of the process, made at the first call.
  static World& Get();

  // A fresh start for one input: registry, report tree, profile file,
  // settings, printers, scripts, documents folder, callbacks.
  void Begin(Input& input);
  // Closes what the input left open and checks the host's window; then the
  // folder is emptied again.
  void End();

  // The input being run (the host's window and callbacks take their steps
  // from it).
  Input* input = nullptr;

  // Around every step of the host: a message posted to its window before,
  // and after it the checks that hold whatever the step was: the read-only
  // outputs are as they were; at the top level, the host's window got its
  // message and its timer still runs.
  void BeforeStep(bool top);
  void CheckAfterStep(bool top);

  HWND Host() const;
  OWL::TWindow& HostWindowObject() const;
  // Sessions the host holds open (EditionInitialiserAutonome), at most three.
  std::vector<void*> sessions;
  static constexpr size_t kMaxSessions = 3;
  void* SessionAt(int index) const;
  // The sessions an entry point is running on, which the host does not close.
  std::vector<void*> in_use;
  void CloseSessions();
  // A session opened and closed at once, as a host callback does.
  static void OpenAndCloseSession();

  // The facade objects the host holds (the facade steps use one of them, or
  // a new one each), and those alive in all. Each object the host makes is
  // told apart by a number of its own: the runs going on on each, and the
  // objects the host destroyed while they ran (torn down as their last run
  // ends).
  static constexpr int kHeldFacades = 3;
  std::unique_ptr<vrd::Vrd> held[kHeldFacades];
  int32_t held_number[kHeldFacades] = {0, 0, 0};
  int32_t facades_made = 0;
  std::map<int32_t, int32_t> running;
  std::set<int32_t> destroyed_running;
  int32_t facade_mode = kHeldFacades;  // kHeldFacades: a new object per step
  void FacadeMade();
  void FacadeGone();
  // The edition values ("VRD_DATE_JOUR" ...) were published by a run and
  // some facade object has lived ever since: a footer expanded now shows
  // them. Counted so that a window knows whether they held all its life.
  bool published = false;
  int32_t unpublished = 0;  // times the values went with the last facade
  void Published() { published = true; }

  // The report a facade run takes: a client's profile file ("Dupont"'s, or
  // "Martin"'s), or a manual report.
  std::string profile;
  std::string other_profile;
  // Each client's profile file holds the reports its host wrote there, by
  // name, none with another report's elements, and no temporary report.
  // Once the host has changed the report types' keys behind a run (a report
  // removed, moved or added), a file holds every report its host wrote and
  // those the host added, in an order the keys' changes decide.
  void CheckProfiles() const;
  void ReportKeysChanged(bool added) {
    _report_keys_changed = true;
    if (added) ++_reports_added;
  }
  // Where the outputs go ($XDG_DOCUMENTS_DIR) and the names the screens
  // propose there for the client "Dupont".
  std::string documents;
  std::string OutputFor(const std::string& extension) const { return documents + "/Dupont." + extension; }
  std::string folder;
  // The lines added to the report tree, and whether it holds documents whose
  // module's entry point throws.
  int32_t extra_lines = 0;
  bool throwing_documents = false;
  void ResizeReportTree(int32_t extra);
  void ThrowingDocuments(bool throwing);
  // The documents of "Dupont"'s report tree name a module the machine lacks:
  // none of them can be made, and any run may fail for it.
  bool module_missing = false;
  void MissingModule(bool missing);
  // Some documents of "Dupont"'s report types name that module, the others
  // their own, and the first type holds a page the user added.
  bool some_missing = false;
  void SomeMissing(bool missing);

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
  // The printer the user chose last (in any printer set-up; the machine's
  // default at first); empty when the machine's printers changed since.
  std::string printer_chosen;
  // The machine's printers: the default one, and "Bureau", failing as
  // `failure` says.
  void InstallPrinters(PrinterFailure failure = PrinterFailure::None);
  // The step 'f': the printers installed again, failing as `failure` says;
  // printers that do not fail are sound (PrintersSound).
  void FailingPrinters(PrinterFailure failure);
  // Printers installed again that do not fail, at the host's top while it
  // holds no session, come with a session opened and closed, so that the
  // screens let go of the printer they chose while the printers failed or
  // were taken away: from then on a print or a preview has no printer cause
  // to fail. Otherwise the printer the screens hold may still fail, or be
  // none.
  void PrintersSound();
  // Why a print asked now may fail, empty when the host knows of nothing:
  // the printers fail (or did when the printer the screens hold may have
  // been chosen), the printers were taken away since they were last sound
  // (a printer chosen then is none), another job is open (a printer prints
  // one job at a time).
  std::string PrintMayFail() const;
  bool printers_taken_away = false;

  // The mails handed to the mailer (what the mailing program read, and the
  // files it was given).
  std::string MailRecord() const;
  std::string Outbox() const;
  // The rounds of sessions of the step 'W' ran (once per input).
  bool sessions_all_day = false;
  // The mails of the step 'L' were sent (once per input).
  bool mails_from_two = false;
  int32_t mails_possible = 0;  // mail was made possible (validation, mail preferences)
  // Mail was made possible: from then until the input ends, a process
  // without shared memory of its own takes the machine-wide mail lock (see
  // own_shared_memory.h).
  void MailPossible();

  Callback log = Callback::Normal;
  Callback workflow = Callback::Normal;
  Callback figure = Callback::Normal;
  Callback mail = Callback::Normal;
  // The runs' progress and abort dialogs are cancelled, or take a host step,
  // at the n-th look they give their user since the host said so (0: never).
  int cancel_at = 0;
  int step_at = 0;
  int looks = 0;
  // The Cancels pressed in the runs' dialogs, and the host steps taken from
  // inside a call (a callback, the host's window, a run's dialog), so far.
  int32_t cancels = 0;
  int32_t nested_steps = 0;

 private:
  World();
  void WriteHostFiles();
  void RemoveOutputs();
  bool HoldsWhatTheHostWrote(std::vector<std::string> names, Client client) const;

  struct Objects;
  std::unique_ptr<Objects> _host;
  std::vector<std::string> _read_only;
  int32_t _held_key = -1;
  bool _held_key_ever = false;
  bool _report_keys_changed = false;
  int32_t _reports_added = 0;
  int32_t _posted = 0;
  int32_t _fresh = 0;
  int32_t _live_facades = 0;
  size_t _assertions = 0;  // the assertion reports looked at
  bool _printers_fail = false;
};

// Runs a host step taken from a callback, a window procedure or a run's
// dialog, one level deeper (nothing past the deepest level).
void NestedHostStep(const char* from);

}  // namespace fuzz::session

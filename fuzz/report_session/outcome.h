// What the user met during one output run of the host: the windows' scripts
// note it, and the host step compares it with the run's answer.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fuzz::session {

struct Outcome {
  bool preview_shown = false;
  // The user cancelled a window or the run itself somewhere.
  bool cancelled = false;
  // The host's own code (a callback, a script) threw while the run lasted.
  bool host_failed = false;
  // The times the RTF export window's Export was pressed.
  int exports = 0;
  // The files the save dialog was answered with.
  std::vector<std::string> files;
  // The host steps taken from inside calls when the run began (a window
  // whose run saw none since read the registry as the run found it).
  int32_t nested_at_start = 0;
  // What the host's own steps wrote while the run lasted, which is not the
  // run's: the files and mails they made or changed, the print jobs they
  // began.
  std::set<std::string> host_files;
  int32_t host_jobs = 0;
  // The outputs the host's own steps replaced by read-only files of theirs
  // while the run lasted, with what each replaced: its stamp (size and time
  // of change, empty when there was no file) and its content.
  struct Replaced {
    std::string stamp, content;
  };
  std::map<std::string, Replaced> host_locked;
  // What the host knows may make the run fail, met while it lasted: a run
  // that answers false must have one (an output into a folder that does not
  // exist or onto a read-only file, a print on printers that fail, that were
  // taken away or changed meanwhile, or while another job prints).
  std::vector<std::string> may_fail;
  // One of them is a print's: its job may hold the pages before it failed.
  bool print_may_fail = false;
  // The changes of the machine's printers when the run began.
  int32_t printer_changes_at_start = 0;
  // An output of a window was asked for documents whose module the machine
  // lacks (ticked and shown) and for no page of another document, whatever
  // table of contents or user pages it would hold: it must not be produced.
  bool no_document_page_asked = false;
};

// The run in progress, innermost first; null outside any run.
Outcome* CurrentOutcome();

// The run in progress (innermost) may fail for `why` (a print's cause when
// `print`); nothing outside runs.
void MayFail(const std::string& why, bool print = false);

// Every run in progress: the host's code threw (the exception may leave them
// all).
void HostFailedInRuns();
// Every run in progress: a host step taken inside them wrote these files or
// mails and began this many print jobs.
void HostWroteInRuns(const std::set<std::string>& files, int32_t jobs);
// Every run in progress: a host step taken inside them replaced the output
// `file` by a read-only file of its own (the first replacement counts).
void HostLockedInRuns(const std::string& file, const Outcome::Replaced& replaced);

// One run: its outcome is the current one while it lives.
class RunScope {
 public:
  RunScope();
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
  Outcome outcome;

 private:
  friend void HostFailedInRuns();
  friend void HostWroteInRuns(const std::set<std::string>& files, int32_t jobs);
  friend void HostLockedInRuns(const std::string& file, const Outcome::Replaced& replaced);
  RunScope* _outer;
};

}  // namespace fuzz::session

// One output asked for from a window (the preview's print, PDF and RTF
// commands, OK of dialog 1414): what it must hold is taken from the window's
// model before it runs; once it has run, every print job, file and mail it
// made is read back and compared with that: the ticked pages, in order, on
// the printer the user chose, with the footer's edition values expanded (a
// job on printers that fail: the pages before the one that failed). An
// output that would hold no page of a document, documents that cannot be
// made being ticked, is produced not at all, whatever table of contents or
// user pages it would hold.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "report_session/output_content.h"
#include "report_session/session_model.h"

namespace fuzz::session {

enum class OutputKind { Print, Pdf, Rtf };

class OutputWatch {
 public:
  // `footer`: the footer of the window's pages must show its edition values
  // expanded.
  OutputWatch(OutputKind kind, const TElementPrn* root, const TreeModel& model, bool footer);
  void Check() const;

 private:
  OutputKind _kind;
  std::vector<ExpectedPage> _printed, _rtf;
  bool _footer;
  bool _checked;  // false when host code may make outputs of its own meanwhile
  bool _print_may_fail;  // a job may stop at a page that failed
  // No page of a document to hold, documents whose module is missing
  // ticked: nothing may be produced.
  bool _sans_document = false;
  int32_t _jobs;  // the number of the latest job started before the output
  int32_t _nested;
  int32_t _cancels;
  std::map<std::string, std::string> _documents, _outbox;
};

// The files under `folder` with their size and time of change.
std::map<std::string, std::string> FileStamps(const std::string& folder);

}  // namespace fuzz::session

/*
 * Judges one output by the difference between two moments. The constructor works out the expected
 * pages and records the latest job number, the file stamps and the counters of cancelled runs and
 * nested steps; Check then looks only at jobs and files that are newer or changed. It must
 * therefore be built before the command runs, and Check called once the command is over. Jobs, PDF
 * files, RTF files and zip archives each go through their own reader, then through the same page
 * comparison.
 */
#include "report_session/output_watch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "owl/printer.h"
#include "report_session/outcome.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"

namespace fuzz::session {
namespace {

// The size test comes first because the subtraction would wrap round for a text shorter than
// `end`.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Changes ASCII letters only, whatever the locale, so ".ZIP" and ".zip" are treated alike.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The files of `after` that `before` did not have as they are.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  // Files that have disappeared are not reported, as only `after` is walked; the result comes in
  // path order.
  std::vector<std::string> changed;
  for (const auto& [file, stamp] : after) {
    const auto was = before.find(file);
    if (was == before.end() || was->second != stamp) changed.push_back(file);
  }
  return changed;
}

// Whether files of `after` are new or changed since `before`, the empty
// file a silent name is made from aside.
bool Produced(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  const std::vector<std::string> changed = Changed(before, after);
  return std::any_of(changed.begin(), changed.end(), [](const std::string& f) { return !EndsWith(Lower(f), ".tmp"); });
}

void Trace(const std::string& line) {
  if (const Input* in = World::Get().input) in->Trace(line);
}

}  // namespace

std::map<std::string, std::string> FileStamps(const std::string& folder) {
  std::map<std::string, std::string> stamps;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
      stamps[entry.path().string()] = std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
                                      std::to_string(st.st_mtim.tv_nsec);
  }
  return stamps;
}

OutputWatch::OutputWatch(OutputKind kind, const TElementPrn* root, const TreeModel& model, bool footer)
    : _kind(kind), _footer(footer) {
  World& world = World::Get();
  if (kind == OutputKind::Rtf)
    _rtf = RtfPages(root, model);
  else
    _printed = PrintedPages(root, model);
  // Host code that runs while the output is made (a callback taking a step,
  // the host's window) may make outputs of its own: those are not this one's.
  _checked = root != nullptr && world.log != Callback::HostStep && world.workflow != Callback::HostStep &&
             world.mail != Callback::HostStep && world.figure != Callback::HostStep;
  // Read now, before the output runs, and used in Check to accept a job that holds fewer pages
  // than expected.
  _print_may_fail = !world.PrintMayFail().empty();
  _jobs = OWL::spooler::LastJobNumber();
  _nested = world.nested_steps;
  _cancels = world.cancels;
  _documents = FileStamps(world.documents);
  _outbox = FileStamps(world.Outbox());
  // Only the pages of documents count: the table of contents and the user
  // pages are no output of their own.
  if (DocumentPages(kind == OutputKind::Rtf ? _rtf : _printed) == 0) {
    // The wide test only notes that a failure is acceptable; the narrow one below forbids any
    // output. A ticked document of kChartModule without pages meets the first but not the second,
    // so an output made for it is still compared.
    if (UnmadeTicked(root, model, false)) MayFail("the documents ticked could not be made", true);
    _sans_document = UnmadeTicked(root, model, true);
    if (Outcome* outcome = CurrentOutcome(); outcome && _sans_document) outcome->no_document_page_asked = true;
  }
}

void OutputWatch::Check() const {
  World& world = World::Get();
  // A step nested in the run may have made jobs or files of its own, which could not be told from
  // this output's.
  if (!_checked || world.nested_steps != _nested) return;
  const bool whole = world.cancels == _cancels;  // a run cancelled stops part way
  const auto& jobs = OWL::spooler::Jobs();
  if (_sans_document) {
    const bool job = std::any_of(jobs.begin(), jobs.end(), [this](const OWL::PrintJob& j) { return j.number > _jobs; });
    if (job || Produced(_documents, FileStamps(world.documents)) || Produced(_outbox, FileStamps(world.Outbox())))
      Fail("an output holding no document's page, the documents ticked lacking their module, was produced");
  }
  for (const OWL::PrintJob& job : jobs) {
    // Job numbers are compared with the one recorded at the start, so earlier jobs still in the
    // list are passed over.
    if (job.number <= _jobs) continue;
    if (!world.printer_chosen.empty() && job.device != world.printer_chosen) {
      std::fprintf(stderr, "the job went to \"%s\"; the user chose \"%s\"\n", job.device.c_str(),
                   world.printer_chosen.c_str());
      Fail("a print went to another printer than the one the user chose");
    }
    const auto pages = JobPages(job);
    Trace("print job of " + std::to_string(pages.size()) + " pages on " + job.device);
    if (_footer) CheckExpanded(pages, "the print job");
    // The printer and the footer are checked even for a cancelled run, but its pages are not
    // compared, as some may be missing.
    if (whole && _kind != OutputKind::Rtf) {
      std::vector<ExpectedPage> expected = _printed;
      // Shortens the list only when the job is shorter: with 5 pages expected and 3 printed, the
      // first 3 are compared. A job of 6 pages still differs in count and fails.
      if (_print_may_fail && pages.size() < expected.size()) expected.resize(pages.size());
      CheckPages(pages, expected, "the print job");
    }
  }
  auto read = [&](const std::string& file, const std::string& content_of) {
    Trace("output read back: " + content_of);
    const std::string name = Lower(file);
    if (EndsWith(name, ".tmp")) return;  // the empty file a silent name is made from
    if (EndsWith(name, ".zip")) {
      // Each entry is read as RTF and must hold the whole of `_rtf` by itself, not a share of it.
      for (const std::string& entry : ZipEntries(file)) {
        const auto pages = RtfTextPages(ZipEntry(file, entry));
        if (whole) CheckPages(pages, _rtf, "the entry " + entry + " of the zip " + content_of);
      }
      return;
    }
    if (_kind == OutputKind::Rtf) {
      if (whole) CheckPages(RtfFilePages(file), _rtf, "the RTF " + content_of);
      return;
    }
    // What is neither a .tmp nor a .zip is read as a PDF unless the kind is Rtf, whatever its
    // suffix.
    const auto pages = PdfPages(file);
    if (_footer) CheckExpanded(pages, "the PDF " + content_of);
    if (whole) CheckPages(pages, _printed, "the PDF " + content_of);
  };
  // The folders are stamped again here and compared with the stamps taken at the start, so a file
  // overwritten under the same name is read as well as a new one.
  for (const std::string& file : Changed(_documents, FileStamps(world.documents))) read(file, file);
  for (const std::string& file : Changed(_outbox, FileStamps(world.Outbox()))) read(file, "mailed as " + file);
}

}  // namespace fuzz::session

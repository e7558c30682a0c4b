// Whole sessions of a host of the report component: the input is decoded into
// host steps over the host's report tree (report types with chapters, a
// chapter inside a chapter, documents printed under a condition, documents of
// two pages, the chart page, the table of contents; up to a few thousand more
// lines when the input asks): sessions opened and closed, several at once;
// every entry point of the report screens and every run of the facade, on
// facade objects the host keeps across steps and runs again from inside their
// own runs; inside the windows, the user's gestures (clicks on lines, the
// mouse button held across other gestures, drags, keys, buttons, Cancel while
// a run goes on, report-type changes, titles, page and printer set-up); host
// code that runs while the screens pump messages or call back (callbacks,
// the host's window, the runs' dialogs), opening and closing sessions,
// running facades, destroying them, zooming the preview and working its list
// or dialog 1414's while their outputs run; validation and mail answers that
// mail the outputs, zipped; no printer, printers whose jobs or pages fail;
// read-only outputs; a second process of the user that saves settings and
// profile changes in the middle of a run or a window, or mails beside the
// host; a worker the host forks in the middle of a run, which ends with
// exit(); a settings folder the user cannot write; documents whose module the
// machine lacks, all of them or some beside documents made, with the table
// of contents and a user page ticked.
//
// Checked against a model kept beside the session: each element stays in its
// report type; each page keeps the tick the user gave it; prints go to the
// printer the user chose; footers show the edition values expanded; every
// output holds the pages ticked (print jobs, PDF read back with pdftotext,
// RTF files, zipped and mailed ones; a job that failed, the pages before
// the one that failed); the lists keep the ticks an output was asked with
// while it runs, and the preview's list takes input in the normal view only,
// never while an output runs; a run answered false had a cause the host
// knows of (an output that cannot be written, printers that fail, went away
// or changed, another job printing), wrote nothing and said why; an output
// of no page of a document for want of its documents' module is produced
// not at all and is no success, whatever table of contents or user pages it
// would hold (only the documents' pages count); a change either
// process saved and was told was saved survives the other's later write;
// each mail answered sent is the one its process asked for; a worker the
// host forked leaves what the host made as it was; a page set-up the
// settings cannot take is told to the user and changes nothing, one
// accepted dresses the next print job's pages; no
// exception of the report component reaches the host, nor a fatal
// assertion; a gesture on a list costs work in proportion to its length,
// counted in rows measured. The lists must show the report tree, the
// host's window keeps its messages and timer, and AddressSanitizer watches
// every read. The steps are described in report_session/host_steps.h and
// report_session/windows.h; FUZZ_TRACE=1 prints them as they run.
#include "report_session/host_steps.h"
#include "report_session/input.h"
#include "report_session/second_process.h"
#include "report_session/windows.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// A worker the host forks (see report_session/forked_worker.h) ends with
// exit(): what the host's other threads held then (a mailing program's
// reaper) looks lost there, only the host's own end tells its leaks.
extern "C" int __lsan_is_turned_off() { return fuzz::session::IsHostProcess() ? 0 : 1; }

void fuzz::RunOne(const uint8_t* data, size_t size) {
  using namespace fuzz::session;
  World& world = World::Get();
  Input input(data, size);
  world.Begin(input);
  InstallScripts(input);
  while (input.More()) HostStep(input);
  world.End();
}

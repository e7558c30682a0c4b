// Whole sessions of a host of the report component: the input is decoded into
// host steps over a fixed report tree (report types with chapters, a chapter
// inside a chapter, documents printed under a condition, documents of two
// pages, the chart page, the table of contents): sessions opened and closed,
// several at once; every entry point of the report screens and every run of
// the facade; inside the windows, the user's gestures (clicks on lines,
// drags, keys, buttons, Cancel while a run goes on, report-type changes,
// titles, page set-up); host callbacks that throw or open another session;
// no printer; read-only outputs. After each gesture and step the lists must
// show the report tree, a true answer must have its outcome, the host's
// window keeps its messages and timer, and AddressSanitizer watches every
// read. The steps are described in report_session/host_steps.cpp and
// report_session/windows.cpp; FUZZ_TRACE=1 prints them as they run.
#include "report_session/host_steps.h"
#include "report_session/input.h"
#include "report_session/windows.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"

// cairo's font configuration keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

void fuzz::RunOne(const uint8_t* data, size_t size) {
  using namespace fuzz::session;
  World& world = World::Get();
  Input input(data, size);
  world.Begin(input);
  InstallScripts(input);
  while (input.More()) HostStep(input);
  world.End();
}

#include "report_session/session_memory.h"

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "report_session/log_watch.h"
#include "report_session/windows.h"
#include "report_session/world.h"
#include "suite/address_sanitizer.h"
#include "support/fuzz_target.h"
#include "vrd/vrd.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/scripted_dialogs.h"

#if SUITE_ADDRESS_SANITIZER
// AddressSanitizer's count of the bytes its allocator hands out now (GCC
// ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fuzz::session {
namespace {

// Sessions of each kind per round; the growth allowed over three rounds. A
// short text kept per session (32 bytes of a string, and its place in a
// list) adds about 12 KB over three rounds; the allocator's own caches and
// the records kept bounded move by far less.
constexpr int kSessionsPerRound = 100;
constexpr size_t kGrowthAllowed = 4096;

size_t MemoryInUse() {
#if SUITE_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

void Round(vrd::Vrd& facade) {
  for (int i = 0; i < kSessionsPerRound; ++i) {
    facade.options_export(nullptr);
    EditionLibererAutonome(EditionInitialiserAutonome(nullptr, false));
  }
}

}  // namespace

void ManySessions(Input& in) {
  World& world = World::Get();
  if (in.depth > 0 || world.sessions_all_day) {
    in.Trace("sessions opened and closed all day: not here");
    return;
  }
  world.sessions_all_day = true;
  in.Trace("sessions opened and closed all day");
  // The host's callbacks and the preferences' user stay out of the rounds:
  // nothing but the sessions runs.
  const Callback callbacks[] = {world.log, world.workflow, world.figure, world.mail};
  world.log = world.workflow = world.figure = world.mail = Callback::Normal;
  vrdscreens::dialogs::SetWordProcessorScript(nullptr);
  {
    vrd::Vrd facade;
    world.FacadeMade();
    Round(facade);
    const int32_t nested = world.nested_steps;
    // The lines the sessions log (an ERROR for each settings file that
    // cannot be written) are kept by the target, not by the process.
    const size_t first = MemoryInUse() - LoggedBytes();
    for (int round = 0; round < 3; ++round) Round(facade);
    const size_t last = MemoryInUse() - LoggedBytes();
    in.Trace("bytes in use: " + std::to_string(first) + ", then " + std::to_string(last));
    if (world.nested_steps == nested && last > first + kGrowthAllowed) {
      std::fprintf(stderr, "%zu bytes in use after %d sessions, %zu after %d\n", first, 2 * kSessionsPerRound, last,
                   8 * kSessionsPerRound);
      Fail("the process keeps memory for every session it closed");
    }
  }
  world.FacadeGone();
  world.log = callbacks[0];
  world.workflow = callbacks[1];
  world.figure = callbacks[2];
  world.mail = callbacks[3];
  InstallWordProcessorScript(in);
}

}  // namespace fuzz::session

#include "report_session/outcome.h"

#include "report_session/world.h"

namespace fuzz::session {
namespace {

RunScope* g_current = nullptr;

}  // namespace

Outcome* CurrentOutcome() { return g_current ? &g_current->outcome : nullptr; }

void HostFailedInRuns() {
  for (RunScope* run = g_current; run; run = run->_outer) run->outcome.host_failed = true;
}

void HostWroteInRuns(const std::set<std::string>& files, int32_t jobs) {
  for (RunScope* run = g_current; run; run = run->_outer) {
    run->outcome.host_files.insert(files.begin(), files.end());
    run->outcome.host_jobs += jobs;
  }
}

void HostLockedInRuns(const std::string& file, const Outcome::Replaced& replaced) {
  for (RunScope* run = g_current; run; run = run->_outer) run->outcome.host_locked.emplace(file, replaced);
}

RunScope::RunScope() : _outer(g_current) {
  outcome.nested_at_start = World::Get().nested_steps;
  g_current = this;
}

RunScope::~RunScope() { g_current = _outer; }

}  // namespace fuzz::session

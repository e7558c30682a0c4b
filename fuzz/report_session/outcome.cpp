/*
 * Keeps the output runs in progress as a stack linked through the RunScope objects themselves,
 * from the innermost outwards. Constructing a scope pushes it and destroying it pops it, so scopes
 * must end in the reverse order of their making. MayFail notes a cause on the innermost run alone,
 * while the host's own steps are noted on the whole chain.
 */
#include "report_session/outcome.h"

#include "report_session/world.h"

namespace fuzz::session {
namespace {

RunScope* g_current = nullptr;

}  // namespace

Outcome* CurrentOutcome() { return g_current ? &g_current->outcome : nullptr; }

void MayFail(const std::string& why, bool print) {
  Outcome* outcome = CurrentOutcome();
  if (!outcome) return;
  outcome->may_fail.push_back(why);
  // Stays true once set: a later cause that is not a print's does not clear it.
  outcome->print_may_fail = outcome->print_may_fail || print;
}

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
  for (RunScope* run = g_current; run; run = run->_outer) {
    // emplace leaves an entry already there, so the first stamp and content stay, while the reason
    // below is added each time.
    run->outcome.host_locked.emplace(file, replaced);
    run->outcome.may_fail.push_back("the host made its output " + file + " read-only meanwhile");
  }
}

RunScope::RunScope() : _outer(g_current) {
  outcome.nested_at_start = World::Get().nested_steps;
  outcome.printer_changes_at_start = World::Get().printer_changes;
  // A print refused for want of its documents may have opened its job.
  if (World::Get().module_missing || World::Get().some_missing) {
    outcome.may_fail.push_back("the report's document module is missing");
    outcome.print_may_fail = true;
  }
  g_current = this;
}

RunScope::~RunScope() { g_current = _outer; }

}  // namespace fuzz::session

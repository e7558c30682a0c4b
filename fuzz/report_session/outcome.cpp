#include "report_session/outcome.h"

namespace fuzz::session {
namespace {

Outcome* g_current = nullptr;

}  // namespace

Outcome* CurrentOutcome() { return g_current; }

RunScope::RunScope() : _outer(g_current) { g_current = &outcome; }

RunScope::~RunScope() { g_current = _outer; }

}  // namespace fuzz::session

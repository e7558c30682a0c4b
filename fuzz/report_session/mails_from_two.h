// Mails sent from two processes of the host's user at once (a host and a
// batch job beside it): each sends a few mails of its own through the mailer
// (its recipient, its attachment), the mailing program each starts writing
// what it took into a record of that process's own. Every send that answers
// success handed over its own mail: the program it started took that
// process's recipient and attachment, never the other's.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// '@' (at the host's top, outside any run, once per input: the mails cost a
// program each).
void MailsFromTwoProcesses(Input& in);

}  // namespace fuzz::session

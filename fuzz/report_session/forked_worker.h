// A host that forks a worker, or a print job's child, which ends with exit():
// every exit handler of the host's process and of the libraries it holds
// runs in that child. The step may be taken while an output runs (from a
// callback, a run's dialog, the host's window), when a document to be mailed
// is being written or waits for its mail. Checked against what the host
// made: once the worker has ended, the host's temporary folder (where the
// documents to be mailed wait, each in a folder of its own) holds what it
// held before, as it was; the host's output then goes on, and is read back
// as every output is.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// 'j n': the host forks a worker that ends with exit(): n 0 at once, 1 after
// opening and closing a session of the report screens of its own. Answers
// true: nothing of what the host's outputs write changes.
bool WorkerEndsWithExit(Input& in);

}  // namespace fuzz::session

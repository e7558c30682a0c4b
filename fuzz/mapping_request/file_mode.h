// Runs of one mapping manager in file mode, where the request is a file that
// the response replaces, one after the other. Before each run the path holds
// a request the target wrote (whole, cut short, cut by a NUL byte, declared
// in an encoding the manager refuses, of a version no stylesheet leads from,
// whole in a file no one may write or on a disk that fills up), an empty
// file, nothing, a folder or a FIFO, reached directly or through a symbolic
// link; the run is one Execute or a Load and a Save, in any mapping mode and
// exception mode, with or without the input migration. After each run the
// folder is compared with what the model says it must hold: what it held,
// byte for byte, wherever the run could not read the request or wrote
// nothing, else the response (read back against the model of the run,
// saved.h); what the run threw and the manager's last error, with what the
// model says of that run alone.
#pragma once

#include "report_session/input.h"

namespace fuzz::mapping {

void RunFileMode(session::Input& input);

}  // namespace fuzz::mapping

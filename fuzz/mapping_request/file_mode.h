// Runs of the mapping manager in file mode, where the request is a file that
// the response replaces. The path holds a request the target wrote (whole,
// cut short, cut by a NUL byte, declared in an encoding the manager refuses,
// of a version no stylesheet leads from), an empty file, nothing, a folder or
// a FIFO, reached directly or through a symbolic link; the run is one
// Execute or a Load and a Save, in any mapping mode, creation mode, exception
// mode, with or without the input migration. After the run the folder is
// compared with what the model says it must hold: what it held, byte for
// byte, wherever the run could not read the request or wrote nothing, else
// the response (read back against the model of the run, saved.h).
#pragma once

#include "report_session/input.h"

namespace fuzz::mapping {

void RunFileMode(session::Input& input);

}  // namespace fuzz::mapping

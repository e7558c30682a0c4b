// The host's settings written through the facade: texts the report component
// keeps for the next process, read back here from the settings file as that
// process reads it.
#pragma once

#include "report_session/input.h"

namespace fuzz::session {

// 'S e v': the text setting e set to the value v of a table (a plain text,
// one holding a NUL byte, a line break, a carriage return, a backslash, an
// empty text). A setting answered true reads back equal, through the facade
// and from the settings file; one answered false is left as it was.
void SetText(Input& in);

}  // namespace fuzz::session

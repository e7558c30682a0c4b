// The host's settings written through the facade: texts the report component
// keeps for the next process, read back here from the settings file as that
// process reads it.
#pragma once

#include <string>
#include <vector>

#include "report_session/input.h"

namespace fuzz::session {

// 'S e v': the text setting e set to the value v of a table (a plain text,
// one holding a NUL byte, a line break, a carriage return, a backslash, an
// empty text). A setting answered true reads back equal, through the facade
// and from the settings file; one answered false is left as it was.
void SetText(Input& in);

// The texts of the settings file as the next process reads them (aborts
// when the file is not there or its format cannot read it).
std::vector<std::string> SavedTexts();

}  // namespace fuzz::session

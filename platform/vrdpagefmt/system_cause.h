// The reason a system call failed, as the user is told it: a French text of
// the component's own for the failures a settings file meets (no right, a
// full disk, a quota, a read-only disk...), else the system's description in
// the C locale. Never the process locale's text: the system's messages are
// Windows-1252 byte strings, a translated description is in the locale's
// encoding.
#pragma once

#include <string>

namespace vrd {

std::string SystemCause(int code);

}  // namespace vrd

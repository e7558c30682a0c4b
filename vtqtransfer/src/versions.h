// Release labels shared by the sections.
#pragma once

#include <string>

namespace vtqtransfer {
// One of the fifteen labels this library reads (exact text).
bool EstVersionConnue(const std::string& version);
// The label of the running release, stamped into every text.
std::string VersionCourante();
// The label without the blanks (spaces, tabs, line ends) around it.
std::string SansBlancs(const std::string& version);
// The year part (first four characters) of a label longer than four, else "".
std::string Majeur(const std::string& version);
}  // namespace vtqtransfer

// Values of the kit and of the schema through their texts, against the
// target's own reading of each form (value_forms.h).
#pragma once

#include <string>
#include <vector>

namespace kitfuzz {

// One line per value: a selector character, then the text.
//   "a" to "o"   a kit form, in the order of Form (string, boolean, ...)
//   "#"          a double given as the 16 hex digits of its bits, built into
//                every number type, and written through the member families
//                of one of them (the next one at each such line)
//   other bytes  a schema type (the byte modulo their count), built with
//                the validation switch on when the byte's high bit is set
// Each value is compared with what its text reads as; its written text must
// read back the same way, and so must every accepted value saved in one
// document and loaded back.
void RunValues(const std::vector<std::string>& lines);

}  // namespace kitfuzz

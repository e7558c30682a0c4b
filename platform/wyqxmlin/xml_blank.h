// The white space of XML 1.0's production S, shared by the look at the
// declaration and the look at the DOCTYPE.
#pragma once

namespace wyq::xmlin {

inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace wyq::xmlin

// The look over the input's bytes before libxml2 parses it: what it refuses
// would cost the parser far more than the text shows.
#pragma once

#include <string>
#include <string_view>

namespace wyqdotnet {

// Attributes one element of the input may carry: far above what a request
// holds, and low enough that the parser's per-element checks stay cheap.
constexpr int kMaxAttributesPerElement = 1000;

// Why the input is refused before parsing, as C_LastError tells it (in
// Windows-1252); "" when it may be parsed. Refused: a DOCTYPE whose internal
// subset declares anything (entities, attributes, elements, notations, a
// parameter entity reference), and a start tag with more attributes than the
// limit. One linear pass over text, whose encoding was accepted before: its
// markup is ASCII. Comments, processing instructions and CDATA sections are
// skipped whole; other faults are left to the parser, whose own limits hold
// too (an element more than 256 levels below the root is refused as not
// well formed: far deeper than a QMX document goes).
std::string RefusedBeforeParsing(std::string_view text);

}  // namespace wyqdotnet

// A linear look over a document's bytes before Xerces parses it (internal).
#pragma once

#include <cstddef>
#include <string>

namespace altova::detail {

// The kit's limits on documents it loads (far above what its schemas produce).
inline constexpr int kMaxDepth = 50000;                  // elements nested in one another
inline constexpr int kMaxAttributesPerElement = 1000;
// In a document that uses namespaces, Xerces looks each name up through
// every open element: there, the sum over the elements and attributes of
// their depth is kept within this base plus so much per byte, so that
// parsing time stays linear in the size. A document without namespaces is
// parsed without namespace processing, in linear time at any depth.
inline constexpr unsigned long long kNestingWorkBase = 1ULL << 28;
inline constexpr unsigned long long kNestingWorkPerByte = 64;

// Throws CXmlException, with the line and column, for a document that
// declares entities in its DOCTYPE, that goes beyond a limit above, or whose
// encoding is not one of the ASCII-compatible ones the kit reads (UTF-8,
// US-ASCII, ISO-8859-1, Windows-1252). A bare DOCTYPE, or one whose internal
// subset declares no entity, passes. Other faults are left to the parser.
// Gives whether the document uses namespaces (a prefixed name or an xmlns
// attribute in some tag).
bool Prescan(const std::string& text);

}  // namespace altova::detail

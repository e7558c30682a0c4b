// The work an XML library does for a reader, counted without a clock: the
// bytes it asks its allocator for. A test measures a reader at two sizes of
// one document (the scales of suite/hostile_xml.h): a reader whose cost is
// linear in its input asks for at most about twice as much at twice the size,
// and one that refuses a document before parsing it asks for the same at
// both sizes.
#pragma once

#include <cstddef>

namespace suite::test {

// Work measured at scale 1 and at scale 2 grows no faster than the input: at
// most twice, with a margin for the allocators' blocks of fixed sizes.
inline bool GrowsLinearly(std::size_t once, std::size_t twice) { return twice <= 2 * once + once / 4; }

// The same from a library whose hash tables grow as the collisions of a seed
// drawn when the process starts fall (libxml2): the tables may double once
// more at twice the input, so the margin is a quarter wider. Work that grows
// with the square of the input still gives four times as much.
inline bool GrowsLinearlyWithSeededTables(std::size_t once, std::size_t twice) {
  return twice <= 2 * once + once / 2;
}

// Work that does not grow with the input, from a library whose work varies a
// little from run to run (libxml2's hash tables grow as the collisions of a
// random seed fall): at twice the input, at most an eighth more.
inline bool DoesNotGrow(std::size_t once, std::size_t twice) { return twice <= once + once / 8; }

}  // namespace suite::test

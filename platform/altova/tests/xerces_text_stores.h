// Xerces-C's accessors of a character data's text, compiled into the test
// program so that ThreadSanitizer sees the store each read makes
// (xerces_text_stores.cpp).
#pragma once

#include <cstdint>

namespace altova::test {

// The reads of a text through this program's copy of the accessors, on this
// thread: none would mean that the library does not call them.
std::uint64_t TextReadsOnThisThread();

}  // namespace altova::test

// Conversion between the system's Windows-1252 byte strings and the DOM's UTF-16.
#pragma once

#include <string>
#include <xercesc/util/XercesDefs.hpp>

namespace altova::text {

// Every byte maps to one UTF-16 unit; 0x80-0x9F follow Windows-1252, the five
// bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 ... U+009D.
// A NUL, which would end the text in the DOM, becomes a space: XML cannot
// carry it, and nothing after it is lost.
std::u16string ToUtf16(const std::string& bytes);

// The inverse; a character Windows-1252 cannot hold becomes '?'.
std::string FromUtf16(const XMLCh* units);
std::string FromUtf16(const XMLCh* units, std::size_t count);

}  // namespace altova::text

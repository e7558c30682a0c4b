// The system's texts are Windows-1252 byte strings; these convert them to and
// from UTF-8 (bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to U+0081 ... U+009D).
#pragma once

#include <string>
#include <string_view>

namespace wyq::cp1252 {

std::string ToUtf8(const std::string& text);
// Characters Windows-1252 lacks, and malformed sequences, become '?'.
std::string FromUtf8(const std::string& text);

// The text in the character set of the process's LC_CTYPE (a terminal's,
// once the program has taken it from the environment); characters that set
// lacks become '?'.
std::string ToTerminal(const std::string& text);

// The Unicode character of one Windows-1252 byte, and back (-1 when none).
char32_t ToUnicode(unsigned char byte);
int FromUnicode(char32_t character);

// Letter case of Windows-1252 texts, the same whatever the process's locale
// (std::tolower of a byte follows LC_CTYPE: a Latin-1 locale folds É and é,
// the C or a UTF-8 locale does not). The capitals A to Z, À to Þ (but the
// sign ×), Š, Œ, Ž and Ÿ become their small letters; any other byte stays.
unsigned char ToLower(unsigned char byte);
// Whether the texts are equal, or the text begins with the prefix, once both
// are lowered so.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
bool StartsIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace wyq::cp1252

/*
 * Lowers a byte by fixed offsets within the code page, and both comparisons pass each pair of
 * bytes through that same lowering, copying neither text.
 */
#include <algorithm>

#include "wyq/cp1252.h"

namespace wyq::cp1252 {

unsigned char ToLower(unsigned char byte) {
  // Without its exception 0xD7 would become 0xF7, the division sign.
  const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
  if (capital) return static_cast<unsigned char>(byte + 0x20);
  switch (byte) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
      return static_cast<unsigned char>(byte + 0x10);
    case 0x9F:  // Ÿ
      return 0xFF;
    default: return byte;
  }
}

namespace {

bool SameLetter(char a, char b) {
  return ToLower(static_cast<unsigned char>(a)) == ToLower(static_cast<unsigned char>(b));
}

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  // The sizes are compared first because std::equal reads prefix.size() bytes of the text
  // unchecked.
  return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), SameLetter);
}

}  // namespace wyq::cp1252

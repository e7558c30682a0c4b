/*
 * Converts texts one character at a time: a 32-entry table maps the bytes 0x80 to 0x9F, and
 * elsewhere byte and code point are equal. The UTF-8 encoder and decoder both go through that
 * mapping. Output for a terminal goes through iconv unless its set is UTF-8, and falls back to
 * UTF-8 when iconv cannot convert to that set.
 */
#include "wyq/cp1252.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

namespace wyq::cp1252 {
namespace {

// Unicode of the bytes 0x80 to 0x9F; the five unassigned bytes keep their value.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t ToUnicode(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

int FromUnicode(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character < 0x100)) return static_cast<int>(character);
  // Code points 0x80 to 0x9F match only through the table: 0x81 is found at index 1, while 0x80 is
  // no entry and gives -1.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == character) return 0x80 + i;
  }
  return -1;
}

std::string ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (unsigned char c : text) {
    const char32_t u = ToUnicode(c);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes suffice, as the table's largest value is 0x2122; byte 0x80 becomes 0x20AC,
      // written E2 82 AC.
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string FromUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Tested before the continuation bytes are read, so a sequence cut short by the end of the
    // text is never read past it.
    if (length == 0 || i + length > text.size()) {
      out += '?';
      ++i;
      continue;
    }
    char32_t u = length == 1 ? lead : lead & (0x7F >> length);
    bool ok = true;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      ok = ok && (c & 0xC0) == 0x80;
      u = (u << 6) | (c & 0x3F);
    }
    const int byte = ok ? FromUnicode(u) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
    // A malformed sequence gives up only its lead byte, so that what follows is still decoded: C3
    // 41 gives "?A".
    i += ok ? length : 1;
  }
  return out;
}

}  // namespace wyq::cp1252

namespace wyq::cp1252 {

std::string ToTerminal(const std::string& text) {
  const std::string charset = nl_langinfo(CODESET);
  if (charset == "UTF-8") return ToUtf8(text);
  iconv_t convert = iconv_open(charset.c_str(), "WINDOWS-1252");
  if (convert == reinterpret_cast<iconv_t>(-1)) return ToUtf8(text);
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    const size_t done = iconv(convert, &in, &inLeft, &to, &toLeft);
    out.append(buffer, static_cast<size_t>(to - buffer));
    // E2BIG only means the buffer is full: iconv has moved the input past what it converted, and
    // the next pass goes on from there. After another error the input stands at the unconverted
    // byte, and skipping it keeps the loop advancing.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {  // a character the set lacks
      out += '?';
      ++in;
      --inLeft;
    }
  }
  iconv_close(convert);
  return out;
}

}  // namespace wyq::cp1252

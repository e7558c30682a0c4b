/*
 * Turns dotted version texts and the tokens of stylesheet file names into one integer, so that
 * versions from either source compare as numbers, and turns that integer back into a token. Two
 * layouts are shared by both directions, told apart by a format number for dotted texts and by
 * length for tokens. The readers cut the text, take the leading digits of each piece and weigh
 * them; text of neither shape gives 0 rather than an error.
 */
#include "wyqxslt/Versions.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Splits on one character without merging adjacent separators.
std::vector<std::string> split(const std::string& text, char separator) {
  // The list holds at least one part, since empty text gives one empty part; VersionDeChaine
  // relies on this when it takes front().
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto cut = text.find(separator, start);
    if (cut == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
}

// Leading blanks, an optional sign and the leading digits, as the C runtime's
// atol reads them; anything else gives 0. Saturates instead of overflowing.
int64_t leadingNumber(const std::string& text) {
  constexpr int64_t kCap = std::numeric_limits<int32_t>::max();
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capped at each digit, so that the next times ten, and the callers' times 10000, stay within
    // 64 bits.
    if (value > kCap) value = kCap;
  }
  return negative ? -value : value;
}

int clampToInt(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Digits of a token slice (at most four characters, so no overflow).
int64_t slice(const std::string& token, std::size_t from, std::size_t count) {
  return leadingNumber(token.substr(from, count));
}

}  // namespace

int VersionDeChaine(const std::string& text, int* format) {
  const std::vector<std::string> parts = split(text, '.');
  // format is read as well as written: a 1 kept by the caller from an earlier text still holds for
  // this one. With a null format, 2012.1.3 is read in layout 0 and gives 20120103 instead of
  // 20121003.
  if (parts.front().size() == 4 && format != nullptr) *format = 1;
  const int current = format != nullptr ? *format : 0;
  if (current == 0) {
    if (parts.size() < 2) return 0;
    const int64_t c = parts.size() == 3 ? leadingNumber(parts[2]) : 0;
    return clampToInt(leadingNumber(parts[0]) * 10000 + leadingNumber(parts[1]) * 100 + c);
  }
  if (current == 1 && parts.size() == 3) {
    return clampToInt(leadingNumber(parts[0]) * 10000 + leadingNumber(parts[1]) * 1000 +
                      leadingNumber(parts[2]));
  }
  return 0;
}

int VersionDeJeton(const std::string& token) {
  // Length alone picks the layout: 20121003 is cut into 2012, 1 and 003, and gives the same number
  // as the text 2012.1.3.
  if (token.size() == 8) {
    return clampToInt(slice(token, 0, 4) * 10000 + slice(token, 4, 1) * 1000 + slice(token, 5, 3));
  }
  if (token.size() >= 4) {
    // 051203 gives 51203; at any length but six, what follows the fourth character is ignored.
    const int64_t c = token.size() == 6 ? slice(token, 4, 2) : 0;
    return clampToInt(slice(token, 0, 2) * 10000 + slice(token, 2, 2) * 100 + c);
  }
  return 0;
}

std::string FormatVersion(int version, int format) {
  if (format != 0 && format != 1) return {};
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, version).ptr;
  std::string text(digits, end);
  // Right-aligned in six characters filled with '0', a sign included: -500
  // gives 00-500, the token that names it in a file name.
  if (format == 0 && text.size() < 6) text.insert(0, 6 - text.size(), '0');
  return text;
}

void AnalyseNomFeuille(std::string fileName, std::string& direction, int& source, int& target) {
  const std::vector<std::string> parts = split(fileName, '_');
  if (parts.size() != 4) {
    direction.clear();
    source = 0;
    target = 0;
    return;
  }
  direction = parts[0];
  source = VersionDeJeton(parts[1]);
  const std::string& last = parts[3];
  // The last four characters are cut as the extension, whatever they are:
  // upgrade_051203_to_20121003.xsl gives 51203 and 20121003. A last part of four characters or
  // fewer gives target 0.
  target = VersionDeJeton(last.size() > 4 ? last.substr(0, last.size() - 4) : std::string());
}

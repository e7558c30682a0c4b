#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>

#include "registry_text.h"

namespace ywn {
namespace {

constexpr size_t npos = std::string_view::npos;

// The first `c` at or after `from`, or npos. The distances in an export text
// are short (a name, a number, an indentation), too short for a library
// search to pay: eight bytes are tested at a time.
size_t FindChar(std::string_view text, char c, size_t from) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(c);
  const char* const bytes = text.data();
  const size_t size = text.size();
  size_t i = from;
  for (; i < size && size - i >= 8; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, sizeof word);
    const uint64_t x = word ^ pattern;  // a zero byte where `c` is
    const uint64_t found = (x - kOnes) & ~x & kHighs;
    if (found) return i + static_cast<size_t>(__builtin_ctzll(found) >> 3);  // little-endian: first byte lowest
  }
  for (; i < size; ++i) {
    if (bytes[i] == c) return i;
  }
  return npos;
}

// The next "<" followed by something other than a blank, or npos.
size_t NextTagStart(std::string_view text, size_t from) {
  for (size_t lt = FindChar(text, '<', from); lt != npos; lt = FindChar(text, '<', lt + 1)) {
    if (lt + 1 >= text.size()) return npos;
    if (text[lt + 1] != ' ') return lt;
  }
  return npos;
}

// A name must be addressable as one path component.
bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == '/' || c == '<' || c == '>' || c == '"') return false;
  }
  return true;
}

int32_t TypeFromToken(std::string_view token) {
  static const struct {
    const char* token;
    int32_t type;
  } kTokens[] = {{"DR_INTEGER", DR_INTEGER}, {"DR_FLOAT", DR_FLOAT},   {"DR_DATE", DR_DATE},
                 {"DR_BOOLEAN", DR_BOOLEAN}, {"DR_RATE", DR_RATE},     {"DR_STRING", DR_STRING},
                 {"DR_POINTER", DR_POINTER}, {"DR_BINARY", DR_BINARY}};
  for (const auto& entry : kTokens) {
    if (SameName(token, entry.token)) return entry.type;
  }
  return DR_NONE;
}

enum class Tagged { Absent, Found, Malformed };

// When the next tag is <tag>, reads its text up to the next "<" and moves
// past the closing tag; otherwise leaves `pos` where it was.
Tagged ReadTagged(std::string_view text, size_t& pos, std::string_view tag, std::string_view& content) {
  const size_t lt = FindChar(text, '<', pos);
  if (lt == npos) return Tagged::Absent;
  const size_t gt = FindChar(text, '>', lt);
  if (gt == npos || !SameName(text.substr(lt + 1, gt - lt - 1), tag)) return Tagged::Absent;
  const size_t end = FindChar(text, '<', gt + 1);
  if (end == npos) return Tagged::Malformed;
  const size_t close = FindChar(text, '>', end);
  if (close == npos) return Tagged::Malformed;
  content = text.substr(gt + 1, end - gt - 1);
  pos = close + 1;
  return Tagged::Found;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// atol: leading blanks, a sign, digits; saturated to 32 bits.
int32_t ParseWhole(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > int64_t{1} << 32) break;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// atof in the C locale: leading blanks, a sign, a decimal number.
double ParseReal(std::string_view text) {
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view number(text.data(), static_cast<size_t>(result.ptr - text.data()));
    const bool tiny = number.find("e-") != npos || number.find("E-") != npos;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

Value ImportedValue(int32_t type, bool present, std::string_view text) {
  const std::string_view view = present ? text : std::string_view();
  Value value;
  switch (type) {
    case DR_INTEGER:
    case DR_DATE:
      value.integer = ParseWhole(view);
      value.size = sizeof(int32_t);
      break;
    case DR_FLOAT:
    case DR_RATE:
      value.real = ParseReal(view);
      value.size = sizeof(double);
      break;
    case DR_BOOLEAN:
      value.boolean = SameName(view, "true") ? 1 : 0;
      value.size = 1;
      break;
    case DR_STRING:
      value.text = std::string(view.substr(0, view.find('\0')));
      value.size = static_cast<int32_t>(value.text.size() + 1);
      break;
    case DR_POINTER: value.size = sizeof(void*); break;
    default: break;  // binary: no block
  }
  return value;
}

std::optional<std::vector<ImportedElement>> ParseImportText(std::string_view text, bool targetModifiable) {
  std::vector<ImportedElement> elements;
  const size_t declaration = text.find("<?");
  if (declaration == npos) return elements;
  elements.reserve(text.size() / 128);  // about the size of an element's lines
  size_t pos = std::min(declaration + 3, text.size());

  // Modifiable flags of the open elements; the first is the target's.
  std::vector<bool> open{targetModifiable};
  for (;;) {
    const size_t lt = NextTagStart(text, pos);
    if (lt == npos) break;
    if (text[lt + 1] == '/') {
      if (open.size() == 1) return std::nullopt;  // would close the target
      open.pop_back();
      const size_t gt = FindChar(text, '>', lt);
      if (gt == npos) break;
      pos = gt + 1;
      continue;
    }

    ImportedElement element;
    element.depth = static_cast<int>(open.size()) - 1;
    const size_t blank = FindChar(text, ' ', lt + 1);
    if (blank == npos) return std::nullopt;
    element.name = text.substr(lt + 1, blank - lt - 1);
    if (!ValidName(element.name)) return std::nullopt;

    const size_t quote = FindChar(text, '"', blank);
    const size_t endQuote = quote == npos ? npos : FindChar(text, '"', quote + 1);
    if (endQuote == npos) return std::nullopt;
    element.type = TypeFromToken(text.substr(quote + 1, endQuote - quote - 1));
    const size_t endOpening = FindChar(text, '>', endQuote + 1);
    if (endOpening == npos) return std::nullopt;

    const size_t endValueTag = FindChar(text, '>', endOpening + 1);
    if (endValueTag == npos) return std::nullopt;
    if (text[endValueTag - 1] == '/') {
      pos = endValueTag + 1;
    } else {
      const size_t endValue = FindChar(text, '<', endValueTag + 1);
      const size_t closing = endValue == npos ? npos : FindChar(text, '>', endValue);
      if (closing == npos) return std::nullopt;
      element.hasValue = true;
      element.valueText = text.substr(endValueTag + 1, endValue - endValueTag - 1);
      pos = closing + 1;
    }

    std::string_view content;
    element.modifiable = open.back();
    Tagged tagged = ReadTagged(text, pos, "ValeurModifiable", content);
    if (tagged == Tagged::Malformed) return std::nullopt;
    if (tagged == Tagged::Found) element.modifiable = SameName(content.substr(0, 3), "OUI");

    if (element.modifiable) {
      tagged = ReadTagged(text, pos, "ValeurDefaut", content);
      if (tagged == Tagged::Malformed) return std::nullopt;
      element.defaultText = tagged == Tagged::Found ? content : element.valueText;
    }
    open.push_back(element.modifiable);
    elements.push_back(std::move(element));
  }
  return elements;
}

}  // namespace ywn

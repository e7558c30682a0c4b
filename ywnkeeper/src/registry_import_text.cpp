#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "registry_text.h"
#include "registry_text_forms.h"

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

// Whether a decimal number (digits, a point, digits, an exponent) is below
// one in magnitude: its first significant digit lies after the point once
// the exponent is applied. Only asked of a number that is not zero.
bool BelowOne(std::string_view number) {
  size_t i = 0;
  int64_t exponent = -1;  // the power of ten of the first significant digit
  bool significant = false;
  for (; i < number.size() && IsDigit(number[i]); ++i) {
    significant = significant || number[i] != '0';
    if (significant) ++exponent;
  }
  if (i < number.size() && number[i] == '.') {
    int64_t place = -1;
    for (++i; i < number.size() && IsDigit(number[i]); ++i, --place) {
      if (significant || number[i] == '0') continue;
      significant = true;
      exponent = place;
    }
  }
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    const bool negative = i < number.size() && number[i] == '-';
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
    int64_t power = 0;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
      power = std::min<int64_t>(power * 10 + (number[i] - '0'), int64_t{1} << 30);
    }
    exponent += negative ? -power : power;
  }
  return exponent < 0;
}

// atof in the C locale: leading blanks, a sign, a decimal number. A number
// beyond the largest double reads as infinite, one below the smallest as 0.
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
    value = BelowOne(number) ? 0.0 : std::numeric_limits<double>::infinity();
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
      value.text = std::string(view);
      value.size = static_cast<int32_t>(value.text.size() + 1);
      break;
    case DR_POINTER: value.size = sizeof(void*); break;
    default: break;  // binary: no block
  }
  return value;
}

namespace {

// One step of the reader over the bytes in hand.
struct Step {
  enum Kind {
    Element,   // an element was read
    Closing,   // a closing tag was read
    Skip,      // the bytes in hand hold no further tag: drop `used` of them and read more
    NeedMore,  // an element or tag runs past the bytes in hand
    End,
    Malformed,
  };
  Kind kind;
  size_t used = 0;  // bytes read by an element, a closing tag or a skip
};

// Reads the elements and closing tags of an export text, one step at a time,
// over the bytes in hand. A step either completes or changes nothing, so
// that it can be taken again once more bytes are in hand.
class Reader {
 public:
  explicit Reader(bool targetModifiable) : open_{targetModifiable} {}

  // The next step over `text`; `atEnd` when the text ends with it.
  Step Next(std::string_view text, bool atEnd);
  const ImportedElement& element() const { return element_; }

 private:
  enum class Match { Yes, No, Short };
  enum class Got { Text, Absent, Short, Malformed };

  // Searches that note when they ran out of bytes before the text's end.
  size_t Find(char c, size_t from) {
    const size_t at = FindChar(text_, c, from);
    if (at == npos && !atEnd_) short_ = true;
    return at;
  }
  size_t Find(std::string_view what, size_t from) {
    const size_t at = text_.find(what, from);
    if (at == npos && !atEnd_) short_ = true;
    return at;
  }
  // What a search that found nothing means: more bytes are needed when the
  // text goes on past those in hand, `otherwise` when it does not.
  Step Missing(Step::Kind otherwise) const { return {short_ ? Step::NeedMore : otherwise}; }
  Got Missing(Got otherwise) const { return short_ ? Got::Short : otherwise; }
  static Step StepFor(Got got) { return {got == Got::Short ? Step::NeedMore : Step::Malformed}; }

  Match Starts(size_t at, std::string_view what) const;
  Got ReadText(size_t from, std::string& decoded, std::string_view& text, size_t& end);
  Got ReadTagged(size_t& pos, std::string_view tag, std::string& decoded, std::string_view& content);
  Step ReadElement(size_t lt);
  Step Ended() const;

  std::string_view text_;
  bool atEnd_ = false;
  bool short_ = false;
  std::vector<char> open_;  // modifiable flags of the open elements, the target's first
  bool read_ = false;       // an element was read
  ImportedElement element_;
  // The texts of the element that were decoded rather than read in place.
  std::string name_, value_, flag_, default_;
};

Reader::Match Reader::Starts(size_t at, std::string_view what) const {
  const size_t have = at < text_.size() ? text_.size() - at : 0;
  const size_t compared = std::min(have, what.size());
  if (text_.substr(at < text_.size() ? at : text_.size(), compared) != what.substr(0, compared)) return Match::No;
  if (compared < what.size()) return atEnd_ ? Match::No : Match::Short;
  return Match::Yes;
}

// The text from `from` to the "<" of the closing tag that follows it: as it
// stands, or the content of the CDATA sections that begin at `from`, which
// the closing tag must follow. `end` is where the closing tag starts.
Reader::Got Reader::ReadText(size_t from, std::string& decoded, std::string_view& text, size_t& end) {
  Match section = Starts(from, kSectionStart);
  if (section == Match::Short) return Got::Short;
  if (section == Match::No) {
    end = Find('<', from);
    if (end == npos) return Missing(Got::Malformed);
    text = text_.substr(from, end - from);
    return Got::Text;
  }
  decoded.clear();
  size_t at = from;
  while (section == Match::Yes) {
    const size_t first = at + kSectionStart.size();
    const size_t last = Find(kSectionEnd, first);
    if (last == npos) return Missing(Got::Malformed);
    decoded.append(text_.substr(first, last - first));
    at = last + kSectionEnd.size();
    section = Starts(at, kSectionStart);
  }
  if (section == Match::Short) return Got::Short;
  switch (Starts(at, "</")) {
    case Match::Short: return Got::Short;
    case Match::No: return Got::Malformed;
    case Match::Yes: break;
  }
  text = decoded;
  end = at;
  return Got::Text;
}

// When the next tag is <tag>, reads its text and moves past the closing tag;
// otherwise leaves `pos` where it was.
Reader::Got Reader::ReadTagged(size_t& pos, std::string_view tag, std::string& decoded, std::string_view& content) {
  const size_t lt = Find('<', pos);
  if (lt == npos) return Missing(Got::Absent);
  const size_t gt = Find('>', lt);
  if (gt == npos) return Missing(Got::Absent);
  if (!SameName(text_.substr(lt + 1, gt - lt - 1), tag)) return Got::Absent;
  size_t end = 0;
  const Got got = ReadText(gt + 1, decoded, content, end);
  if (got != Got::Text) return got;
  const size_t close = Find('>', end);
  if (close == npos) return Missing(Got::Malformed);
  pos = close + 1;
  return Got::Text;
}

Step Reader::Next(std::string_view text, bool atEnd) {
  text_ = text;
  atEnd_ = atEnd;
  short_ = false;
  // The next "<" followed by something other than a blank.
  size_t lt = FindChar(text_, '<', 0);
  for (; lt != npos; lt = FindChar(text_, '<', lt + 1)) {
    if (lt + 1 >= text_.size()) return atEnd_ ? Step{Step::Malformed} : Step{Step::Skip, lt};  // a tag cut at its "<"
    if (text_[lt + 1] != ' ') break;
  }
  if (lt == npos) return atEnd_ ? Ended() : Step{Step::Skip, text_.size()};
  if (text_[lt + 1] != '/') return ReadElement(lt);
  if (open_.size() == 1) return {Step::Malformed};  // would close the target
  const size_t gt = Find('>', lt);
  if (gt == npos) return Missing(Step::Malformed);
  open_.pop_back();
  return {Step::Closing, gt + 1};
}

// The text ends: a whole file has closed every element it opened, and an
// export holds at least the key it was made of. One that ends with an
// element still open, or with nothing after its declaration, was cut short
// (a full disk, a copy cut off) and what it would have held after the cut
// is not there.
Step Reader::Ended() const { return {open_.size() == 1 && read_ ? Step::End : Step::Malformed}; }

Step Reader::ReadElement(size_t lt) {
  ImportedElement& element = element_;
  element = ImportedElement();
  element.depth = static_cast<int>(open_.size()) - 1;

  // The name: up to the first blank, or in the attribute that follows it.
  const size_t blank = Find(' ', lt + 1);
  if (blank == npos) return Missing(Step::Malformed);
  size_t afterName = blank;
  switch (Starts(blank + 1, kNameAttribute)) {
    case Match::Short: return {Step::NeedMore};
    case Match::Yes: {
      const size_t first = blank + 1 + kNameAttribute.size();
      const size_t quote = Find('"', first);
      if (quote == npos) return Missing(Step::Malformed);
      if (!DecodeNameAttribute(text_.substr(first, quote - first), name_)) return {Step::Malformed};
      element.name = name_;
      afterName = quote + 1;
      break;
    }
    case Match::No:
      element.name = text_.substr(lt + 1, blank - lt - 1);
      // No name holds a NUL byte: one here is damage, and its key could never be reached.
      if (NeedsNameAttribute(element.name) || element.name.find('\0') != npos) return {Step::Malformed};
      break;
  }

  // The type token between the next two double quotes, then the value line.
  const size_t quote = Find('"', afterName);
  const size_t endQuote = quote == npos ? npos : Find('"', quote + 1);
  if (endQuote == npos) return Missing(Step::Malformed);
  element.type = TypeFromToken(text_.substr(quote + 1, endQuote - quote - 1));
  const size_t endOpening = Find('>', endQuote + 1);
  if (endOpening == npos) return Missing(Step::Malformed);
  const size_t endValueTag = Find('>', endOpening + 1);
  if (endValueTag == npos) return Missing(Step::Malformed);
  size_t pos = endValueTag + 1;
  if (text_[endValueTag - 1] != '/') {
    size_t end = 0;
    const Got got = ReadText(pos, value_, element.valueText, end);
    if (got != Got::Text) return StepFor(got);
    const size_t closing = Find('>', end);
    if (closing == npos) return Missing(Step::Malformed);
    element.hasValue = true;
    pos = closing + 1;
  }

  std::string_view content;
  element.modifiable = open_.back() != 0;
  Got got = ReadTagged(pos, "ValeurModifiable", flag_, content);
  if (got == Got::Short || got == Got::Malformed) return StepFor(got);
  if (got == Got::Text) element.modifiable = SameName(content.substr(0, 3), "OUI");

  if (element.modifiable) {
    got = ReadTagged(pos, kDefaultTag, default_, content);
    if (got == Got::Short || got == Got::Malformed) return StepFor(got);
    element.defaultText = got == Got::Text ? content : element.valueText;
  }
  // A value ends at no NUL byte: one inside it is a damaged file, not a shorter value.
  if (element.valueText.find('\0') != npos || element.defaultText.find('\0') != npos) return {Step::Malformed};
  open_.push_back(element.modifiable ? 1 : 0);
  read_ = true;
  return {Step::Element, pos};
}

}  // namespace

ImportRead ReadImportText(TextWindow& window, bool targetModifiable,
                          const std::function<void(const ImportedElement&)>& element) {
  // The declaration: everything up to the first "<?" and one byte more.
  for (;;) {
    const std::string_view text = window.Bytes();
    const size_t declaration = text.find("<?");
    if (declaration != npos && (declaration + 3 <= text.size() || window.AtEnd())) {
      window.Consume(std::min(declaration + 3, text.size()));
      break;
    }
    if (declaration == npos) {
      // Without a declaration a text holds nothing, unless it ends with the
      // first byte of one.
      if (window.AtEnd()) return !text.empty() && text.back() == '<' ? ImportRead::Malformed : ImportRead::Done;
      // A last "<" may begin the declaration.
      window.Consume(!text.empty() && text.back() == '<' ? text.size() - 1 : text.size());
    }
    if (!window.More()) return ImportRead::Unreadable;
  }

  Reader reader(targetModifiable);
  for (;;) {
    const Step step = reader.Next(window.Bytes(), window.AtEnd());
    switch (step.kind) {
      case Step::End: return ImportRead::Done;
      case Step::Malformed: return ImportRead::Malformed;
      case Step::Element: element(reader.element()); break;
      case Step::Closing: break;
      case Step::Skip:
      case Step::NeedMore:
        window.Consume(step.used);
        if (!window.More()) return ImportRead::Unreadable;
        continue;
    }
    window.Consume(step.used);
  }
}

}  // namespace ywn

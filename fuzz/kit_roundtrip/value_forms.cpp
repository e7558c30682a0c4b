/*
 * Works out what a text should give in each value form: a normalized text, with the double or
 * calendar parts behind it, or a refusal with its message. ReadForm picks the reader for a form;
 * ReadSchemaType starts from an enumeration's list or a kit word, uses those readers and adds the
 * schema's limits. Each reader parses the text completely and then prints the value anew, so
 * different spellings of one value end in the same text. SameOutcome compares two results and
 * Describe shows one.
 */
#include "kit_roundtrip/value_forms.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kitfuzz {
namespace {

// SameOutcome compares refusals by message, so the exact wording and spelling of these four texts
// count.
const char kNotConvertable[] = "Values are not convertable";
const char kOutOfRange[] = "Out of range!";
const char kFormatError[] = "Format error";
const char kValidationError[] = "Validation error";

// XML's white space.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// False for the closing NUL too, so the digit loops stop at the end of a C string.
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && Blank(text[first])) ++first;
  while (last > first && Blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

Outcome Accepted(const std::string& text) {
  Outcome outcome;
  outcome.text = text;
  return outcome;
}

// ---- numbers ----

// Blanks, a sign, digits, blanks: the integer of [min, max], else refused.
Outcome ReadInteger(const char* text, int64_t min, int64_t max) {
  // Only a text of no characters passes as empty; one of blanks alone has no digits and is refused
  // below.
  if (*text == '\0') return Accepted("");
  const char* p = text;
  while (Blank(*p)) ++p;
  bool negative = false;
  // No blanks are skipped after the sign, so "- 5" finds no digits and is refused.
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  std::string digits;
  while (Digit(*p)) digits.push_back(*p++);
  while (Blank(*p)) ++p;
  if (digits.empty() || *p != '\0') return Refusal(kNotConvertable);
  // Leading zeros go before the length is tested, so a long run of them does not count as too
  // large; "000" keeps one zero.
  const std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  if (digits.size() > 19) return Refusal(kNotConvertable);
  // 19 digits fit an unsigned 64-bit magnitude
  uint64_t magnitude = 0;
  for (char c : digits) magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
  // The magnitude of min is taken in unsigned arithmetic, because negating INT64_MIN as a signed
  // value would overflow. For INT32_MIN the limit is 2147483648, one more than for positive
  // numbers.
  const uint64_t limit = negative ? uint64_t{0} - static_cast<uint64_t>(min) : static_cast<uint64_t>(max);
  if (magnitude > limit) return Refusal(kNotConvertable);
  const int64_t value = negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
  // Printing from the value drops a plus sign and leading zeros: "+007" gives "7" and "-0" gives
  // "0".
  return Accepted(std::to_string(value));
}

// The number kept is the one read, not the rounded one printed: with two digits "1.239" gives the
// text "1.24" and the number 1.239.
Outcome ReadDoubleForm(const char* text, Outcome (*print)(double)) {
  if (*text == '\0') return Accepted("");
  const double value = ReadDecimalNumber(text);
  Outcome outcome = print(value);
  outcome.hasNumber = true;
  outcome.number = value;
  return outcome;
}

Outcome PrintTwoDigits(double value) { return PrintFixed(value, 2); }

// ---- base 64 ----

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (Digit(c)) return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes and encodes again, which removes blanks and clears unused trailing bits: "QR==" holds
// the single byte 0x41 and comes back as "QQ==".
Outcome ReadBase64(const char* text) {
  if (*text == '\0') return Accepted("");
  std::string clean;
  for (const char* p = text; *p != '\0'; ++p) {
    if (!Blank(*p)) clean.push_back(*p);
  }
  int padding = 0;
  // Takes off two "=" at most. Any other stays in clean, where Sextet gives -1 for it and the text
  // is refused.
  while (!clean.empty() && clean.back() == '=' && padding < 2) {
    clean.pop_back();
    ++padding;
  }
  // Padding is required: "QQ==" counts 2 + 2 and passes, "QQ" counts 2 and is refused.
  if ((clean.size() + static_cast<std::size_t>(padding)) % 4 != 0 || clean.size() % 4 == 1) {
    return Refusal(kFormatError);
  }
  std::string bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : clean) {
    const int sextet = Sextet(c);
    if (sextet < 0) return Refusal(kFormatError);
    // At most 12 bits wait here at once, so the mask drops only bits already written out.
    buffer = (buffer << 6 | static_cast<unsigned>(sextet)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<char>(buffer >> bits & 0xFF));
    }
  }
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string written;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // The casts to unsigned char keep a byte such as 0xFF from being sign-extended over the rest
    // of the group.
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    written.push_back(kAlphabet[group >> 18 & 63]);
    written.push_back(kAlphabet[group >> 12 & 63]);
    written.push_back(left > 1 ? kAlphabet[group >> 6 & 63] : '=');
    written.push_back(left > 2 ? kAlphabet[group & 63] : '=');
  }
  return Accepted(written);
}

// ---- calendar values ----

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; ParseMoment tests it before each call.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kDays[month - 1];
}

// Exactly n digits.
bool Digits(const char*& p, int n, int& value) {
  // The cursor moves only when all n digits are there, and the first character that is no digit,
  // the NUL included, ends the reading.
  value = 0;
  for (int i = 0; i < n; ++i) {
    if (!Digit(p[i])) return false;
    value = value * 10 + (p[i] - '0');
  }
  p += n;
  return true;
}

bool Take(const char*& p, char c) {
  if (*p != c) return false;
  ++p;
  return true;
}

// The last double below 60: seconds never reach the next minute.
const double kLastSecond = std::nextafter(60.0, 0.0);

// ss[.f], at least one fraction digit after a point.
bool Seconds(const char*& p, double& second) {
  const char* start = p;
  int whole = 0;
  if (!Digits(p, 2, whole) || whole > 59) return false;
  if (Take(p, '.')) {
    if (!Digit(*p)) return false;
    while (Digit(*p)) ++p;
  }
  // Whole and fraction are converted in one go, so the value is rounded once. A long run of nines
  // such as 59.99999999999999999999 rounds to 60.0, which the next line brings back below the
  // minute.
  second = std::strtod(std::string(start, p).c_str(), nullptr);
  if (second > kLastSecond) second = kLastSecond;
  return true;
}

bool Clock(const char*& p, Moment& m) {
  return Digits(p, 2, m.hour) && m.hour <= 23 && Take(p, ':') && Digits(p, 2, m.minute) && m.minute <= 59 &&
         Take(p, ':') && Seconds(p, m.second);
}

// [-]YYYY with four to nine digits.
bool YearPart(const char*& p, int& year) {
  const bool negative = Take(p, '-');
  const char* start = p;
  while (Digit(*p)) ++p;
  const long count = p - start;
  // Nine digits at most keep the year within an int in the loop below.
  if (count < 4 || count > 9) return false;
  year = 0;
  for (const char* q = start; q < p; ++q) year = year * 10 + (*q - '0');
  if (negative) year = -year;
  return true;
}

// A missing zone is a success with hasZone left false; characters that are no zone are left for
// the caller's end test.
bool Zone(const char*& p, Moment& m) {
  if (Take(p, 'Z')) {
    m.hasZone = true;
    return true;
  }
  if (*p != '+' && *p != '-') return true;
  const int sign = *p++ == '-' ? -1 : 1;
  int hours = 0;
  int minutes = 0;
  if (!Digits(p, 2, hours) || hours > 14 || !Take(p, ':') || !Digits(p, 2, minutes) || minutes > 59) return false;
  m.hasZone = true;
  // The sign covers hours and minutes together: "-05:30" gives -330.
  m.zoneMinutes = sign * (hours * 60 + minutes);
  return true;
}

// Parts that the form does not hold keep Moment's defaults. The text must be trimmed already,
// since no blank is skipped here.
bool ParseMoment(Form form, const std::string& trimmed, Moment& m) {
  const char* p = trimmed.c_str();
  switch (form) {
    case Form::Time:
      if (!Clock(p, m)) return false;
      break;
    case Form::Day:
      if (!Take(p, '-') || !Take(p, '-') || !Take(p, '-') || !Digits(p, 2, m.day) || m.day < 1 || m.day > 31) {
        return false;
      }
      break;
    case Form::Month:
      if (!Take(p, '-') || !Take(p, '-') || !Digits(p, 2, m.month) || m.month < 1 || m.month > 12) return false;
      break;
    case Form::MonthDay:
      // Without a year the day is measured against 2000, a leap year, so "--02-29" passes and
      // "--02-30" does not.
      if (!Take(p, '-') || !Take(p, '-') || !Digits(p, 2, m.month) || m.month < 1 || m.month > 12 ||
          !Take(p, '-') || !Digits(p, 2, m.day) || m.day < 1 || m.day > DaysIn(2000, m.month)) {
        return false;
      }
      break;
    // Year, YearMonth, Date and DateTime share one beginning, and each shorter form leaves the
    // switch once its last part is read.
    default: {
      if (!YearPart(p, m.year)) return false;
      if (form == Form::Year) break;
      if (!Take(p, '-') || !Digits(p, 2, m.month) || m.month < 1 || m.month > 12) return false;
      if (form == Form::YearMonth) break;
      if (!Take(p, '-') || !Digits(p, 2, m.day) || m.day < 1 || m.day > DaysIn(m.year, m.month)) return false;
      if (form == Form::Date) break;
      if (!Take(p, 'T') || !Clock(p, m)) return false;
      break;
    }
  }
  // Nothing may follow the optional zone, so "2024-01-15x" is refused.
  return Zone(p, m) && *p == '\0';
}

// The seconds with the fewest fraction digits that read back as the same
// double, two digits before the point.
std::string SecondsText(double second) {
  // The buffer is this large because a tiny fraction needs hundreds of digits before it reads back
  // as the same double.
  char buffer[400];
  for (int digits = 0;; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, second);
    if (std::strtod(buffer, nullptr) == second) break;
  }
  // 5.25 fails to read back with no digit and with one, succeeds with two, and becomes "05.25".
  return (second < 10.0 ? "0" : "") + std::string(buffer);
}

std::string MomentText(Form form, const Moment& m) {
  char buffer[64];
  // The sign is printed apart because "%04d" counts it in the width: year -44 would give "-044"
  // and not "-0044".
  const char* sign = m.year < 0 ? "-" : "";
  const int year = m.year < 0 ? -m.year : m.year;
  std::string text;
  switch (form) {
    case Form::Time:
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:", m.hour, m.minute);
      text = buffer + SecondsText(m.second);
      break;
    case Form::Day: std::snprintf(buffer, sizeof buffer, "---%02d", m.day); text = buffer; break;
    case Form::Month: std::snprintf(buffer, sizeof buffer, "--%02d", m.month); text = buffer; break;
    case Form::MonthDay: std::snprintf(buffer, sizeof buffer, "--%02d-%02d", m.month, m.day); text = buffer; break;
    case Form::Year: std::snprintf(buffer, sizeof buffer, "%s%04d", sign, year); text = buffer; break;
    case Form::YearMonth:
      std::snprintf(buffer, sizeof buffer, "%s%04d-%02d", sign, year, m.month);
      text = buffer;
      break;
    case Form::Date:
      std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d", sign, year, m.month, m.day);
      text = buffer;
      break;
    default:
      std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02dT%02d:%02d:", sign, year, m.month, m.day, m.hour,
                    m.minute);
      text = buffer + SecondsText(m.second);
      break;
  }
  if (m.hasZone) {
    // A zone read as "+00:00" or "-00:00" is written as "Z", while a value without a zone gets
    // nothing.
    if (m.zoneMinutes == 0) {
      text += "Z";
    } else {
      // Split without its sign so that the remainder is not negative: -330 gives 5 and 30, written
      // "-05:30".
      const int offset = m.zoneMinutes < 0 ? -m.zoneMinutes : m.zoneMinutes;
      std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", m.zoneMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
      text += buffer;
    }
  }
  return text;
}

// The zone is kept as read and the clock is not shifted to UTC. A text of blanks alone is not
// empty here: it trims to nothing and is refused.
Outcome ReadMoment(Form form, const char* text) {
  if (*text == '\0') return Accepted("");
  Moment m;
  if (!ParseMoment(form, Trim(text), m)) return Refusal(kFormatError);
  Outcome outcome = Accepted(MomentText(form, m));
  outcome.hasMoment = true;
  outcome.moment = m;
  return outcome;
}

// ---- the schema's facets, as their types state them ----

struct Bounds {
  const char* name;
  int64_t min;
  int64_t max;
  int64_t ownMin;  // a derived age's own minimum, tested after its base's bounds
};

// Types with no further minimum repeat min as ownMin. An integer type that is not listed has just
// the range of its integer form.
const Bounds kBounds[] = {
    {"Cage_type", 0, 150, 0},          {"Cage_debut_carriere_type", 0, 150, 14},
    {"Cage_depart_retraite_type", 0, 150, 35}, {"Cbuild_type", 1, 999, 1},
    {"Cjour_type", 1, 31, 1},          {"Cnombre_enfants_type", 0, 30, 0},
    {"CordreType", 1, 2, 1},           {"Cordre_deces_num_type", 1, 2, 1},
};

struct Fraction {
  const char* name;
  int digits;
};

const Fraction kFractions[] = {
    {"Cmontant_type", 2},  {"Ctaux_type", 11},    {"Cchange_type", 8}, {"Cpourcent_type", 4},
    {"Cquantite_type", 5}, {"Cscore_type", 5},    {"Cvp_type", 5},
};

}  // namespace

Outcome Refusal(const std::string& message) {
  Outcome outcome;
  outcome.refused = true;
  outcome.message = message;
  return outcome;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.refused || b.refused) return a.refused == b.refused && a.message == b.message;
  if (a.text != b.text || a.hasNumber != b.hasNumber || a.hasMoment != b.hasMoment) return false;
  // Compares the bits, so 0.0 and -0.0 differ here although == holds them equal.
  if (a.hasNumber && std::memcmp(&a.number, &b.number, sizeof a.number) != 0) return false;
  if (a.hasMoment) {
    const Moment& x = a.moment;
    const Moment& y = b.moment;
    if (x.year != y.year || x.month != y.month || x.day != y.day || x.hour != y.hour || x.minute != y.minute ||
        std::memcmp(&x.second, &y.second, sizeof x.second) != 0 || x.hasZone != y.hasZone ||
        x.zoneMinutes != y.zoneMinutes) {
      return false;
    }
  }
  return true;
}

std::string Describe(const Outcome& outcome) {
  if (outcome.refused) return "refused: " + outcome.message;
  std::string text = "\"" + outcome.text + "\"";
  char buffer[96];
  if (outcome.hasNumber) {
    // "%a" writes the double exactly, so two numbers that differ in the last bit look different.
    std::snprintf(buffer, sizeof buffer, " number %a", outcome.number);
    text += buffer;
  }
  if (outcome.hasMoment) {
    const Moment& m = outcome.moment;
    std::snprintf(buffer, sizeof buffer, " parts %d %d %d %d:%d:%a zone %d %d", m.year, m.month, m.day, m.hour,
                  m.minute, m.second, m.hasZone ? 1 : 0, m.zoneMinutes);
    text += buffer;
  }
  return text;
}

double ReadDecimalNumber(const char* text) {
  const char* p = text;
  while (Blank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  std::string whole;
  std::string fraction;
  while (Digit(*p)) whole.push_back(*p++);
  // The separator counts only with a digit behind it: "1,5" reads 1.5, "5." reads 5, and "1.234,5"
  // stops at 1.234.
  if ((*p == '.' || *p == ',') && Digit(p[1])) {
    ++p;
    while (Digit(*p)) fraction.push_back(*p++);
  }
  // Without digits the result is plain zero even after a minus, whereas "-0" goes on and gives
  // -0.0.
  if (whole.empty() && fraction.empty()) return 0.0;
  // Rebuilt from the digits found, so strtod meets a point whichever separator was used and sees
  // no exponent or word; the last "0" covers an empty fraction.
  const std::string number = (negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." + fraction + "0";
  const double value = std::strtod(number.c_str(), nullptr);
  // Keeps the result finite, so the printers do not refuse a number for its size.
  return std::isinf(value) ? std::copysign(DBL_MAX, value) : value;
}

Outcome PrintFixed(double value, int fractionDigits) {
  if (!std::isfinite(value)) return Refusal(kOutOfRange);
  // The largest double has 309 digits before the point, so 400 leaves room for the sign, the point
  // and the closing NUL.
  std::string text(400 + static_cast<std::size_t>(fractionDigits), '\0');
  const int size = std::snprintf(text.data(), text.size(), "%.*f", fractionDigits, value);
  text.resize(static_cast<std::size_t>(size));
  return Accepted(text);
}

Outcome PrintDecimal(double value) {
  if (!std::isfinite(value)) return Refusal(kOutOfRange);
  // About fifteen significant digits: as many fraction digits as the
  // magnitude leaves (15 for zero), trailing zeros and a bare point dropped.
  const double significant = std::log10(2251799813685247.0);
  // For 123.456 this is floor(15.35 - 2.09) = 13 digits, and trimming the zeros gives "123.456"
  // back. From about 1e16 up it is negative and the next line makes it 0.
  const double precision = value == 0.0 ? 15.0 : std::floor(significant - std::log10(std::fabs(value)));
  Outcome outcome = PrintFixed(value, precision < 0 ? 0 : static_cast<int>(precision));
  std::string& text = outcome.text;
  // Zeros are dropped only behind a point; a number printed without one, such as 1e20, needs its
  // zeros.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return outcome;
}

// An empty text is accepted as empty in every form, before any parsing.
Outcome ReadForm(Form form, const char* text) {
  switch (form) {
    case Form::String: return Accepted(text);
    case Form::Boolean: {
      if (*text == '\0') return Accepted("");
      // The words are matched in lower case only, so "TRUE" is refused.
      const std::string word = Trim(text);
      if (word == "true" || word == "1") return Accepted("true");
      if (word == "false" || word == "0") return Accepted("false");
      return Refusal(kNotConvertable);
    }
    case Form::Int32: return ReadInteger(text, INT32_MIN, INT32_MAX);
    case Form::Int64: return ReadInteger(text, INT64_MIN, INT64_MAX);
    case Form::Double: return ReadDoubleForm(text, &PrintTwoDigits);
    case Form::Decimal: return ReadDoubleForm(text, &PrintDecimal);
    case Form::Base64: return ReadBase64(text);
    default: return ReadMoment(form, text);
  }
}

Outcome ReadSchemaType(const std::string& name, const std::string& kitWord, const char* const* values,
                       int valueCount, bool validating, const char* text) {
  // An enumeration is settled by its list alone, and kitWord is not looked at. The match is exact,
  // with no blanks trimmed; without validation any text passes.
  if (values != nullptr) {
    // An empty text is a text like any other here: under validation it
    // passes only where the list holds it.
    if (validating) {
      bool listed = false;
      for (int i = 0; i < valueCount && !listed; ++i) listed = std::strcmp(values[i], text) == 0;
      if (!listed) return Refusal(kValidationError);
    }
    return Accepted(text);
  }
  if (kitWord == "string") {
    // The one facet of a text the schema checks: a length of at least one,
    // which an empty text fails like any other when validation is on.
    static const char* const kAtLeastOneCharacter[] = {"Cid_type", "Cvide_interdit"};
    for (const char* type : kAtLeastOneCharacter)
      if (validating && *text == '\0' && name == type) return Refusal(kValidationError);
    return Accepted(text);
  }
  if (kitWord == "date") return ReadForm(Form::Date, text);
  if (kitWord == "yearmonth") return ReadForm(Form::YearMonth, text);
  if (kitWord == "long" || kitWord == "int") {
    Outcome outcome = ReadForm(kitWord == "long" ? Form::Int64 : Form::Int32, text);
    // A refusal by the integer form comes first and keeps its own message; an empty text passes
    // even under validation.
    if (outcome.refused || outcome.text.empty() || !validating) return outcome;
    for (const Bounds& bounds : kBounds) {
      if (name != bounds.name) continue;
      const int64_t value = std::strtoll(outcome.text.c_str(), nullptr, 10);
      // As Cage_depart_retraite_type, 30 lies within 0 to 150 but below 35 and is refused; without
      // validation it is accepted.
      if (value < bounds.min || value > bounds.max || value < bounds.ownMin) return Refusal(kValidationError);
    }
    return outcome;
  }
  if (kitWord == "decimal") {
    // The digits come from the type whether validation is on or off: "1,5" as Cchange_type gives
    // "1.50000000" and the number 1.5.
    for (const Fraction& fraction : kFractions) {
      if (name != fraction.name) continue;
      if (*text == '\0') return Accepted("");
      const double value = ReadDecimalNumber(text);
      Outcome outcome = PrintFixed(value, fraction.digits);
      outcome.hasNumber = true;
      outcome.number = value;
      return outcome;
    }
  }
  // Reached for an unknown kit word and for a decimal type that kFractions does not list; the
  // message names the type, so a gap in the tables shows.
  return Refusal("no form known for the schema type " + name);
}

}  // namespace kitfuzz

// Date texts (formats, reading, writing, French names) and in-place string
// routines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calendar_internal.h"
#include "vlqcalendar/vlqcalendar.h"

using namespace vlqcalendar;

namespace {

// Date texts are written into caller buffers of at least this size.
constexpr size_t kDateBufferSize = 11;

constexpr const char* kMonthNames[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                         "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
constexpr const char* kDayNames[7] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
// A Sunday, from which jourSemaine counts days in either direction.
constexpr int32_t kSundayReference = 20060101;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `layout` holds 'd' for a digit and 's' for a separator (any non-digit).
bool matches(const char* text, const char* layout) {
  // The layout alone ends the loop, so the caller must have checked that the text is as long;
  // getFormatDate does so by its length switch.
  for (; *layout != '\0'; ++layout, ++text) {
    if ((*layout == 'd') != isDigit(*text)) return false;
  }
  return true;
}

// The period a text leaves open: "2024" stands for a year, "2024-03" for a month. A full date
// gives a day, whose start and end are the date itself.
int32_t impliedPeriod(int32_t format) {
  switch (format) {
    case DATE_FORMAT_YEAR: return kPeriodYear;
    case DATE_FORMAT_ISO_MONTH:
    case DATE_FORMAT_FRENCH_MONTH: return kPeriodMonth;
    default: return kPeriodDay;
  }
}

// The number ends at the first non-digit, so position 0 of "15/03/2024" gives 15. In a text
// without separators it would run on to the end, which is why the digits format is split by
// arithmetic instead.
int16_t field(const char* text, size_t position) { return static_cast<int16_t>(std::atol(text + position)); }

// A number printed on `width` characters at least. Years below 1000 are
// filled with zeros, not blanks, so that the text reads back as a date;
// negative values have no date text and keep the blanks.
std::string printed(long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, value >= 0 ? "%0*ld" : "%*ld", width, value);
  return text;
}

// The eight characters of a date, cut to eight.
std::string eightCharacters(int32_t date) { return printed(date, 8).substr(0, 8); }

// Copies a date text into a caller buffer, never more than it can hold.
char* writeBounded(char* buffer, const std::string& text) {
  // One byte is kept for the terminator: ten characters at most, the length of a full date with
  // separators.
  const size_t length = std::min(text.size(), kDateBufferSize - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return buffer;
}

}  // namespace

extern "C" {

// Separators may be any non-digit, so "2024/03/15" is an ISO day here; DateToLongValid_RET is the
// one that checks which character is used.
int32_t getFormatDate(const char* text) {
  if (text == nullptr) return DATE_FORMAT_NONE;
  switch (std::strlen(text)) {
    case 10:
      if (matches(text, "ddddsddsdd")) return DATE_FORMAT_ISO_DAY;
      if (matches(text, "ddsddsdddd")) return DATE_FORMAT_FRENCH_DAY;
      return DATE_FORMAT_NONE;
    case 7:
      if (matches(text, "ddddsdd")) return DATE_FORMAT_ISO_MONTH;
      if (matches(text, "ddsdddd")) return DATE_FORMAT_FRENCH_MONTH;
      return DATE_FORMAT_NONE;
    case 4: return matches(text, "dddd") ? DATE_FORMAT_YEAR : DATE_FORMAT_NONE;
    case 8: return matches(text, "dddddddd") ? DATE_FORMAT_DIGITS : DATE_FORMAT_NONE;
    default: return DATE_FORMAT_NONE;
  }
}

// Reads any recognised text, 0 for the others. A nonzero `fill` sets a missing month or day to 1;
// `mode` 1 or 2 then moves to the start or end of the period the text stands for: "2024" with mode
// 2 gives 20241231.
int32_t FixDateToLong_RET(const char* text, int32_t mode, int32_t fill) {
  const int32_t format = getFormatDate(text);
  if (format == DATE_FORMAT_NONE) return 0;
  int16_t year = 0, month = 0, day = 0;
  switch (format) {
    case DATE_FORMAT_YEAR: year = field(text, 0); break;
    case DATE_FORMAT_ISO_DAY: year = field(text, 0); month = field(text, 5); day = field(text, 8); break;
    case DATE_FORMAT_ISO_MONTH: year = field(text, 0); month = field(text, 5); break;
    case DATE_FORMAT_FRENCH_DAY: day = field(text, 0); month = field(text, 3); year = field(text, 6); break;
    case DATE_FORMAT_FRENCH_MONTH: month = field(text, 0); year = field(text, 3); break;
    case DATE_FORMAT_DIGITS: {
      const int32_t whole = static_cast<int32_t>(std::atol(text));
      year = static_cast<int16_t>(Annee_Date(whole));
      // These return 0 for an impossible field, so with `fill` "20240230" becomes 20240201,
      // whereas "2024-02-30" keeps its 30 and rolls over to 20240301 below.
      month = Mois_Date(whole);
      day = Jour_Date(whole);
      break;
    }
    default: break;
  }
  if (fill != 0) {
    if (month == 0) month = 1;
    if (day == 0) day = 1;
  }
  char digits[32];
  // A year below 1000 gets leading blanks, which atol skips.
  std::snprintf(digits, sizeof digits, "%4d%02d%02d", year, month, day);
  int32_t value = static_cast<int32_t>(std::atol(digits));
  // Adding no days turns an impossible day or month into a real date. Without `fill` this is left
  // out, so "2024" stays 20240000 in mode 0 and DateToLongValid_RET can see the fields as typed.
  if (fill != 0) value = Ajoute_Periode(value, kPeriodDay, 0);
  if (mode == 1) return Debut_Periode(value, impliedPeriod(format));
  if (mode == 2) return Fin_Periode(value, impliedPeriod(format));
  return value;
}

int32_t DateToLong_RET(const char* text) { return FixDateToLong_RET(text, 0, 1); }

int32_t DateToLongValid_RET(const char* text, int32_t format) {
  // A null text has format 0; should the caller ask for 0 too, the last branch below returns
  // before the text is read.
  if (getFormatDate(text) != format) return 0;
  if (format == DATE_FORMAT_FRENCH_DAY) {
    if (text[2] != '/' || text[5] != '/') return 0;
  } else if (format == DATE_FORMAT_ISO_DAY) {
    if (text[4] != '-' || text[7] != '-') return 0;
  } else {
    return 0;
  }
  const int32_t date = FixDateToLong_RET(text, 0, 0);
  // A real date comes back unchanged; "30/02/2024" reads as 20240230, comes back as 20240301 and
  // is refused.
  return Ajoute_Periode(date, kPeriodDay, 0) == date ? date : 0;
}

char* DateLToChaine_RET(int32_t date, char* buffer) {
  if (buffer == nullptr) return buffer;
  if (date == 0) {
    buffer[0] = '\0';
    return buffer;
  }
  // At least eight characters, zero-filled, so the cuts below stay inside the text: 8000315
  // becomes "08000315", then "15/03/0800".
  const std::string t = eightCharacters(date);
  return writeBounded(buffer, t.substr(6, 2) + "/" + t.substr(4, 2) + "/" + t.substr(0, 4));
}

char* DateLToChaineISO_RET(int32_t date, char* buffer) {
  if (buffer == nullptr) return buffer;
  if (date == 0) {
    buffer[0] = '\0';
    return buffer;
  }
  const std::string t = eightCharacters(date);
  return writeBounded(buffer, t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2));
}

// Date 0 gives an empty text in the day and month formats, but zeros in the year and digits
// formats, which print the number directly.
char* LongToDate_RET(int32_t date, char* buffer, int32_t format) {
  if (buffer == nullptr) return buffer;
  char text[kDateBufferSize];
  switch (format) {
    case DATE_FORMAT_YEAR: writeBounded(buffer, printed(Annee_Date(date), 4)); break;
    case DATE_FORMAT_ISO_DAY: DateLToChaineISO_RET(date, buffer); break;
    case DATE_FORMAT_ISO_MONTH:
      writeBounded(buffer, std::string(DateLToChaineISO_RET(date, text)).substr(0, 7));
      break;
    case DATE_FORMAT_FRENCH_DAY: DateLToChaine_RET(date, buffer); break;
    case DATE_FORMAT_FRENCH_MONTH:
      DateLToChaine_RET(date, text);
      // Skips the day and its slash: "15/03/2024" gives "03/2024". Date 0 left an empty text,
      // where an offset of 3 would pass the terminator.
      writeBounded(buffer, std::strlen(text) > 3 ? text + 3 : "");
      break;
    case DATE_FORMAT_DIGITS: writeBounded(buffer, printed(date, 8)); break;
    default: break;
  }
  return buffer;
}

const char* moisToChaine(int16_t month) {
  // Out-of-range months take the nearest name: 0 gives January, 13 December.
  const int index = month < 1 ? 1 : month > 12 ? 12 : month;
  return kMonthNames[index - 1];
}

const char* jourSemaine(int32_t date) {
  int32_t weekday = 0;
  if (date > kSundayReference) {
    // Days after the reference Sunday: 20240315 is 6648 days on, remainder 5, so weekday 6,
    // "vendredi".
    weekday = Compte_Periode(kSundayReference, date, kPeriodDay, 0, 0) % 7 + 1;
  } else {
    const int32_t back = Compte_Periode(date, kSundayReference, kPeriodDay, 0, 0) % 7;
    // Counting backwards mirrors the week: 20051231 is 1 day before, so 8 - 1 = 7, "samedi". A
    // remainder of 0 is a Sunday, which 8 - 0 would miss.
    weekday = back == 0 ? 1 : 8 - back;
  }
  if (weekday < 1) weekday = 1;
  if (weekday > 7) weekday = 7;
  return kDayNames[weekday - 1];
}

char* rtrim_RET(char* s) {
  if (s == nullptr) return s;
  size_t length = std::strlen(s);
  while (length > 0 && s[length - 1] == ' ') s[--length] = '\0';
  return s;
}

char* ltrim_RET(char* s) {
  if (s == nullptr) return s;
  size_t leading = 0;
  while (s[leading] == ' ') ++leading;
  // The ranges overlap, hence memmove; the extra byte carries the terminator along.
  if (leading > 0) std::memmove(s, s + leading, std::strlen(s + leading) + 1);
  return s;
}

// Trimming the right end first leaves fewer bytes to move, and a text of blanks is already empty
// by then.
char* alltrim_RET(char* s) { return ltrim_RET(rtrim_RET(s)); }

char* substitue(char* s, const char* find, const char* repl) {
  if (s == nullptr || find == nullptr || repl == nullptr) return s;
  const size_t findLength = std::strlen(find);
  // The replacement is made in place: it may not make the text longer.
  if (findLength == 0 || std::strlen(repl) > findLength) return s;
  // The result is built aside and copied back last, so a failed allocation cannot leave the text
  // half replaced.
  try {
    std::string out;
    std::string pending;
    out.reserve(std::strlen(s));
    for (const char* c = s; *c != '\0'; ++c) {
      // `pending` holds the part of `find` matched so far, and its size is the index of the next
      // character expected. With "ab" sought, "aab" stays as it is: the second "a" breaks the
      // match and is not reused.
      if (*c == find[pending.size()]) {
        pending += *c;
        if (pending.size() == findLength) {
          out += repl;
          pending.clear();
        }
      } else {
        // The character is not tried again as the start of a new match.
        out += pending;
        out += *c;
        pending.clear();
      }
    }
    // A match cut short by the end of the text is kept as plain characters.
    out += pending;
    // Fits with its terminator, since no replacement is longer than what it replaces.
    std::memcpy(s, out.c_str(), out.size() + 1);
  } catch (const std::bad_alloc&) {
    // Out of memory: the text is left as it was.
  }
  return s;
}

char* substitue_car(char* s, char from, char to) {
  if (s == nullptr) return s;
  for (char* c = s; *c != '\0'; ++c) {
    if (*c == from) *c = to;
  }
  return s;
}

}  // extern "C"

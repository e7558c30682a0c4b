/*
 * Holds a calendar day as three plain numbers, and checks, reads and writes it. Both the checked
 * constructor and the text constructor rest on IsValid, and what fails it becomes the null date.
 * Unchecked dates keep impossible parts, so str has to cope with them.
 */
#include "wyq/date.h"

#include <charconv>
#include <ctime>

namespace wyq {
namespace {

// 2000 is a leap year, 1900 is not.
bool leapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; IsValid tests that first.
int32_t daysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// The number zero-padded to `width` digits, its sign first.
std::string padded(int32_t value, size_t width) {
  char digits[16];
  // Widened before negating, because -INT32_MIN does not fit in 32 bits. The width counts digits
  // only: -44 at width 4 gives "-0044".
  const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  std::string text(digits, end);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

// Reads exactly `count` digits at `pos`.
bool readDigits(const std::string& text, size_t pos, size_t count, int32_t& out) {
  if (pos + count > text.size()) return false;
  for (size_t i = pos; i < pos + count; ++i) {
    // Checked by hand because from_chars takes a minus sign and stops quietly at the first other
    // character.
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return std::from_chars(text.data() + pos, text.data() + pos + count, out).ec == std::errc();
}

}  // namespace

Date Date::Current() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, false);
}

Date::Date(int32_t annee, int32_t mois, int32_t jour, bool checked) : annee_(annee), mois_(mois), jour_(jour) {
  if (checked && !IsValid()) *this = Date();
}

Date::Date(const std::string& text, int32_t format) {
  // The length test comes first, so that indexes 4 and 7 exist.
  if (format != kFormatISO || text.size() != 10 || text[4] != '-' || text[7] != '-') return;
  int32_t annee = 0, mois = 0, jour = 0;
  if (readDigits(text, 0, 4, annee) && readDigits(text, 5, 2, mois) && readDigits(text, 8, 2, jour)) {
    *this = Date(annee, mois, jour, true);
  }
}

bool Date::IsValid() const {
  return annee_ >= 1 && annee_ <= 9999 && mois_ >= 1 && mois_ <= 12 && jour_ >= 1 &&
         jour_ <= daysInMonth(annee_, mois_);
}

std::string Date::str(int32_t format) const {
  static const char* const kMois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                      "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  if (IsNull()) return std::string();
  switch (format) {
    case kFormatCourt: return padded(jour_, 2) + "/" + padded(mois_, 2) + "/" + padded(annee_, 4);
    case kFormatLong:
      // An unchecked date may hold month 13, which would index past kMois.
      if (mois_ < 1 || mois_ > 12) return std::string();
      return padded(jour_, 1) + " " + kMois[mois_ - 1] + " " + padded(annee_, 4);
    case kFormatISO: return padded(annee_, 4) + "-" + padded(mois_, 2) + "-" + padded(jour_, 2);
    default: return std::string();
  }
}

}  // namespace wyq

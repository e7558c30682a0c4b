// The suite's date class: a calendar day held as its year, month and day.
//
// A date whose three parts are 0 is the null date ("no date"), the default.
//
// Text forms (str):
//   format 0: "JJ/MM/AAAA", the day and month on two digits and the year on
//             four, zero-padded ("07/03/1965").
//   format 1: the long, readable French form: the day, the month's name in
//             lower case and the year ("7 mars 1965").
//   format 2: "AAAA-MM-JJ", the year on four digits and the month and day on
//             two, zero-padded ("1965-03-07"), as XML dates are written.
//   In every format a wider part is written in full, a negative one with its
//   sign ("12345-01-02", "-0044-03-15"). The null date, a format outside 0 to 2, and in format 1 a month
//   outside 1 to 12, give the empty text.
#pragma once

#include <cstdint>
#include <string>

namespace wyq {

class Date {
 public:
  static constexpr int32_t kFormatCourt = 0;
  static constexpr int32_t kFormatLong = 1;
  static constexpr int32_t kFormatISO = 2;

  Date() = default;
  // Today, by the local clock.
  static Date Current();
  // checked false keeps the parts as given; checked true turns a day that
  // does not exist in the Gregorian calendar (2023-02-29, month 13) into the
  // null date.
  Date(int32_t annee, int32_t mois, int32_t jour, bool checked);
  // Reads a text in format 2; anything else gives the null date.
  Date(const std::string& text, int32_t format);

  int32_t Annee() const { return annee_; }
  int32_t Mois() const { return mois_; }
  int32_t Jour() const { return jour_; }
  bool IsNull() const { return annee_ == 0 && mois_ == 0 && jour_ == 0; }
  // True for a day of the Gregorian calendar (years 1 to 9999).
  bool IsValid() const;

  std::string str(int32_t format) const;

  friend bool operator==(const Date& a, const Date& b) {
    return a.annee_ == b.annee_ && a.mois_ == b.mois_ && a.jour_ == b.jour_;
  }
  friend bool operator!=(const Date& a, const Date& b) { return !(a == b); }

 private:
  int32_t annee_ = 0;
  int32_t mois_ = 0;
  int32_t jour_ = 0;
};

}  // namespace wyq

// The suite's date class: a calendar day held as its year, month and day.
//
// A date whose three parts are 0 is the null date ("no date"), the default.
//
// Text forms (str):
//   format 2: "AAAA-MM-JJ", the year on four digits and the month and day on
//             two, zero-padded ("1965-03-07"), as XML dates are written.
//             A wider part is written in full, a negative one with its sign
//             ("12345-01-02", "-0044-03-15").
//   The null date, and any format other than 2, give the empty text.
#pragma once

#include <cstdint>
#include <string>

namespace wyq {

class Date {
 public:
  static constexpr int32_t kFormatISO = 2;

  Date() = default;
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

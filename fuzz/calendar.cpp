// The calendar functions on any integers: the input is read as a run of
// 32-bit values handed to every function of the calendar's C interface, and
// its bytes as a date text. Texts written into an 11-byte buffer must fit.
// Days added to a date of at most eight digits are what a walk month by
// month over them gives.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/fuzz_target.h"
#include "vlqcalendar/vlqcalendar.h"

namespace {

int64_t MonthLength(int64_t year, int64_t month0) {
  static const int64_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month0 == 1 && leap ? 29 : kLengths[month0];
}

// `date` moved by `n` days: its fields read as year, month (raised to
// January) and day, months past December carried into the year, then the
// day walked over month by month (400 years at a time first) until it lies
// in its month, within years 0 to 9999 (the months before year 0 hold no
// days).
int32_t DaysAdded(int32_t date, int32_t n) {
  constexpr int64_t kDaysPer400Years = 146097;
  int64_t year = date / 10000;
  int64_t month0 = std::max<int64_t>((date / 100) % 100 - 1, 0);
  int64_t day = static_cast<int64_t>(date % 100) + n;
  year += month0 / 12;
  month0 %= 12;
  if (year < 0) {
    if (day <= 0) return 101;
    year = 0;
    month0 = 0;
  }
  for (; day > kDaysPer400Years && year <= 9999; year += 400) day -= kDaysPer400Years;
  for (; day <= -kDaysPer400Years && year >= 0; year -= 400) day += kDaysPer400Years;
  while (year <= 9999 && day > MonthLength(year, month0)) {
    day -= MonthLength(year, month0);
    if (++month0 == 12) month0 = 0, ++year;
  }
  while (year >= 0 && day <= 0) {
    if (--month0 < 0) month0 = 11, --year;
    if (year >= 0) day += MonthLength(year, month0);
  }
  if (year > 9999) return 99991231;
  if (year < 0) return 101;
  return static_cast<int32_t>(year * 10000 + (month0 + 1) * 100 + day);
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  std::vector<int32_t> n(8, 0);
  std::memcpy(n.data(), data, size < 32 ? size : 32);
  const auto s = [&](int i) { return static_cast<int16_t>(n[i]); };

  Nombre_Periode_An_RET(n[0], n[1]);
  Nombre_Mois_Periode_RET(n[1]);
  NombreDeJourParPeriode(n[0], n[1], n[2]);
  Change_Date(n[0], n[1], s(2));
  Ajoute_Periode(n[0], n[1], n[2]);
  // Dates have at most eight digits (longer ones have no defined meaning).
  if (n[0] >= -99999999 && n[0] <= 99999999 && Ajoute_Periode(n[0], 0, n[2]) != DaysAdded(n[0], n[2])) {
    Fail("days added differ from a walk over the months");
  }
  AjouteAnnee(n[0], s(1));
  AjouteAnneeMois(n[0], s(1), s(2));
  Debut_Periode(n[0], n[1]);
  Fin_Periode(n[0], n[1]);
  Compte_Periode(n[0], n[3], n[1], n[2], n[4]);
  Calcule_Periode(n[0], n[3], n[1], n[2], n[4]);
  NombreMois(n[0], n[3]);
  NombreMoisAnniversaire(n[0], n[3]);
  AgeReel(n[0], n[3]);
  moisToChaine(s(5));
  jourSemaine(n[0]);

  // Exactly 11 bytes, as the interface promises to need.
  std::vector<char> buffer(11);
  LongToDate_RET(n[0], buffer.data(), n[6]);
  DateLToChaine_RET(n[0], buffer.data());
  DateLToChaineISO_RET(n[0], buffer.data());

  // The bytes after the integers as a date text, in every format.
  const std::string text(reinterpret_cast<const char*>(data) + (size < 32 ? size : 32),
                         size < 32 ? 0 : size - 32);
  getFormatDate(text.c_str());
  FixDateToLong_RET(text.c_str(), n[6], n[7]);
  DateToLong_RET(text.c_str());
  DateToLongValid_RET(text.c_str(), n[6]);
  for (auto* trim : {rtrim_RET, ltrim_RET, alltrim_RET}) {
    std::string copy = text;
    trim(copy.data());
  }
}

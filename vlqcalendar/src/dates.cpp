// Dates and periods: field access, day counts per period, replacing one field,
// adding periods, start and end of a period.
#include <ctime>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "calendar_internal.h"
#include "vlqcalendar/vlqcalendar.h"

namespace vlqcalendar {
namespace {

constexpr int16_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Every stretch of 400 years holds the same number of days, whatever month
// it starts in.
constexpr int32_t kDaysPer400Years = 146097;
constexpr int32_t kLastDate = kLastYear * 10000 + 1231;
constexpr int32_t kFirstDate = kFirstYear * 10000 + 101;

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar
// (month 1-12), and back: each a fixed number of steps, whatever the date.
constexpr int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * kDaysPer400Years + dayOfEra - 719468;
}

void civilFromDays(int64_t days, std::tm* tm) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - (kDaysPer400Years - 1)) / kDaysPer400Years;
  const int64_t dayOfEra = days - era * kDaysPer400Years;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;  // months from March
  const int64_t month = shifted + (shifted < 10 ? 3 : -9);
  *tm = std::tm{};
  tm->tm_year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
  tm->tm_mon = static_cast<int>(month - 1);
  tm->tm_mday = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
}

}  // namespace

bool IsValidPeriod(int32_t period) { return period >= kPeriodDay && period <= kPeriodYear; }

int32_t Annee_Date(int32_t date) { return date / 10000; }

int16_t Mois_Date(int32_t date) {
  const int32_t month = (date / 100) % 100;
  return month >= 1 && month <= 12 ? static_cast<int16_t>(month) : 0;
}

int16_t Jour_Date(int32_t date) {
  const int32_t day = date % 100;
  return day >= 1 && day <= NombreDeJourParPeriode(date, kPeriodMonth, 0) ? static_cast<int16_t>(day) : 0;
}

void LongVersTm(int32_t date, std::tm* tm) {
  *tm = std::tm{};
  tm->tm_year = date / 10000;
  tm->tm_mon = std::max((date / 100) % 100 - 1, 0);
  tm->tm_mday = date % 100;
}

int32_t TmVersLong(const std::tm* tm) {
  if (tm == nullptr) return 0;
  return tm->tm_year * 10000 + (tm->tm_mon + 1) * 100 + tm->tm_mday;
}

int16_t JoursDuMois(int32_t year, int32_t month0) {
  month0 %= 12;
  return NombreDeJourParPeriode(year * 10000 + (month0 + 1) * 100 + 1, kPeriodMonth, 0);
}

int32_t NormaliseDate(std::tm* tm) {
  if (tm->tm_mon > 11 || tm->tm_mon < 0) {
    const int32_t carried = tm->tm_mon >= 0 ? tm->tm_mon / 12 : (tm->tm_mon + 1) / 12 - 1;
    tm->tm_year += carried;
    tm->tm_mon -= carried * 12;
  }
  if (tm->tm_year < kFirstYear) {
    // The months before year 0 hold no days: days left over go on from its
    // first month; none left, the date stops at the first one.
    if (tm->tm_mday <= 0) {
      LongVersTm(kFirstDate, tm);
      return 0;
    }
    tm->tm_year = kFirstYear;
    tm->tm_mon = 0;
  }
  // A real date already (the usual case): nothing to move.
  if (tm->tm_year <= kLastYear && tm->tm_mday >= 1 && tm->tm_mday <= JoursDuMois(tm->tm_year, tm->tm_mon)) return 0;
  // Moving month by month over the days beyond the month, or back over the
  // days before it, ends where counting them from its first day does.
  constexpr int64_t first = daysFromCivil(kFirstYear, 1, 1);
  constexpr int64_t last = daysFromCivil(kLastYear, 12, 31);
  const int64_t day = daysFromCivil(tm->tm_year, tm->tm_mon + 1, 1) + tm->tm_mday - 1;
  if (day > last) {
    LongVersTm(kLastDate, tm);
  } else if (day < first) {
    LongVersTm(kFirstDate, tm);
  } else {
    civilFromDays(day, tm);
  }
  return 0;
}

int32_t Ajoute_Jours(int32_t date, int32_t n) {
  // A span longer than the years a date can hold takes any date past their
  // ends; shortened to that, it fits the record's day with any day field.
  constexpr int32_t kLongestSpan = (kLastYear - kFirstYear + 401) / 400 * kDaysPer400Years;
  std::tm tm;
  LongVersTm(date, &tm);
  tm.tm_mday += std::clamp(n, -kLongestSpan, kLongestSpan);
  NormaliseDate(&tm);
  return TmVersLong(&tm);
}

}  // namespace vlqcalendar

using namespace vlqcalendar;

extern "C" {

int16_t Nombre_Periode_An_RET(int32_t period, int32_t base) {
  switch (period) {
    case kPeriodDay: return base == 1 ? 360 : base == 0 ? 366 : 365;
    case kPeriodMonth: return 12;
    case kPeriodQuarter: return 4;
    case kPeriodHalfYear: return 2;
    case kPeriodYear: return 1;
    default: return 0;
  }
}

int16_t Nombre_Mois_Periode_RET(int32_t period) {
  const int16_t perYear = Nombre_Periode_An_RET(period, 0);
  return perYear == 0 ? 0 : static_cast<int16_t>(12 / perYear);
}

int16_t NombreDeJourParPeriode(int32_t date, int32_t period, int32_t base) {
  int16_t lengths[12];
  std::copy(std::begin(kMonthLengths), std::end(kMonthLengths), lengths);
  if (base == 0 && isLeapYear(Annee_Date(date))) lengths[1] = 29;
  if (base == 1) std::fill(std::begin(lengths), std::end(lengths), int16_t{30});

  const int32_t month = Mois_Date(date);
  auto sum = [&](int32_t firstMonth, int32_t count) {
    int16_t total = 0;
    for (int32_t i = 0; i < count; ++i) total = static_cast<int16_t>(total + lengths[firstMonth - 1 + i]);
    return total;
  };
  switch (period) {
    case kPeriodDay: return 1;
    case kPeriodMonth: return month == 0 ? 0 : lengths[month - 1];
    case kPeriodQuarter: return month == 0 ? 0 : sum(3 * ((month - 1) / 3) + 1, 3);
    case kPeriodHalfYear: return month == 0 ? 0 : sum(6 * ((month - 1) / 6) + 1, 6);
    case kPeriodYear: return sum(1, 12);
    default: return 0;
  }
}

int32_t Change_Date(int32_t date, int32_t what, int16_t value) {
  if (what == kChangeYear) {
    value = std::max<int16_t>(value, 0);
  } else {
    value = std::max<int16_t>(value, 1);
  }
  int32_t result = date;
  switch (what) {
    case kChangeDay: result = Annee_Date(date) * 10000 + Mois_Date(date) * 100 + std::min<int16_t>(value, 32); break;
    case kChangeMonth: result = Annee_Date(date) * 10000 + std::min<int16_t>(value, 12) * 100 + Jour_Date(date); break;
    case kChangeYear: result = value * 10000 + Mois_Date(date) * 100 + Jour_Date(date); break;
    default: break;
  }
  if (Jour_Date(result) != 0) return result;
  if (Mois_Date(result) == 0) return date;
  return Change_Date(result, kChangeDay, NombreDeJourParPeriode(result, kPeriodMonth, 0));
}

int32_t Ajoute_Periode(int32_t date, int32_t period, int32_t n) {
  if (!IsValidPeriod(period)) return 0;
  int32_t result = 0;
  if (period == kPeriodDay) {
    result = Ajoute_Jours(date, n);
  } else {
    const int32_t month = Mois_Date(date);
    const int64_t perYear = Nombre_Periode_An_RET(period, 0);
    int64_t years = n / perYear;
    int64_t months = (std::abs(static_cast<int64_t>(n)) % perYear) * Nombre_Mois_Periode_RET(period);
    if (n >= 0) {
      if (12 - month < months) {
        years += 1;
        months -= 12;
      }
    } else if (month <= months) {
      years -= 1;
      months = 12 - months;
    } else {
      months = -months;
    }
    // Past the years a date can hold, the date stops at their first or last
    // day, as adding days does.
    const int64_t year = Annee_Date(date) + years;
    if (year > kLastYear) return kLastDate;
    if (year < kFirstYear) return kFirstDate;
    result = Change_Date(date, kChangeYear, static_cast<int16_t>(year));
    result = Change_Date(result, kChangeMonth, static_cast<int16_t>(month + months));
    result = Change_Date(result, kChangeDay, Jour_Date(date));
  }
  if (Jour_Date(result) == 0) result = Change_Date(result, kChangeDay, 32);
  return result;
}

int32_t AjouteAnnee(int32_t date, int16_t years) { return Ajoute_Periode(date, kPeriodYear, years); }

int32_t AjouteAnneeMois(int32_t date, int16_t years, int16_t months) {
  if (years != 0) date = Ajoute_Periode(date, kPeriodYear, years);
  if (months != 0) date = Ajoute_Periode(date, kPeriodMonth, months);
  return date;
}

}  // extern "C"

namespace {

// First or last day of the period holding `date`; an invalid month counts as
// January.
int32_t periodBound(int32_t date, int32_t period, bool last) {
  if (period == kPeriodDay || !IsValidPeriod(period)) return date;
  const int16_t day = last ? 32 : 1;
  if (period == kPeriodMonth) return Change_Date(date, kChangeDay, day);
  const int32_t length = Nombre_Mois_Periode_RET(period);
  const int32_t first = (std::max<int32_t>(Mois_Date(date), 1) - 1) / length * length + 1;
  const int16_t month = static_cast<int16_t>(last ? first + length - 1 : first);
  return Change_Date(Change_Date(date, kChangeMonth, month), kChangeDay, day);
}

}  // namespace

extern "C" {

int32_t Fin_Periode(int32_t date, int32_t period) { return periodBound(date, period, true); }

int32_t Debut_Periode(int32_t date, int32_t period) { return periodBound(date, period, false); }

int32_t GetDateNowLong_RET(void) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday;
}

}  // extern "C"

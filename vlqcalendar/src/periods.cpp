// Counting days, months, quarters, half-years or years between two dates.
#include "calendar_internal.h"
#include "vlqcalendar/vlqcalendar.h"

using namespace vlqcalendar;

namespace {

int32_t dayOf(int32_t date) { return date % 100; }
int32_t monthOf(int32_t date) { return (date / 100) % 100; }
int32_t yearOf(int32_t date) { return date / 10000; }
int32_t makeDate(int32_t y, int32_t m, int32_t d) { return y * 10000 + m * 100 + d; }

int32_t firstOfNextMonth(int32_t date) {
  const int32_t m = monthOf(date);
  return m >= 12 ? makeDate(yearOf(date) + 1, 1, 1) : makeDate(yearOf(date), m + 1, 1);
}

int32_t lastOfPreviousMonth(int32_t date) {
  const int32_t m = monthOf(date);
  const int32_t start = m <= 1 ? makeDate(yearOf(date) - 1, 12, 1) : makeDate(yearOf(date), m - 1, 1);
  return start + NombreDeJourParPeriode(start, kPeriodMonth, 0) - 1;
}

}  // namespace

extern "C" {

int32_t Compte_Periode(int32_t from, int32_t to, int32_t period, int32_t inclusive, int32_t base) {
  if (!IsValidPeriod(period)) return 0;
  const int32_t a0 = from;
  const int32_t b0 = to;
  // Adding no days brings impossible fields back to a real date, so 20240230 counts as 20240301,
  // and the integers then compare in date order.
  int32_t b = Ajoute_Jours(to, 0);
  int32_t a = Ajoute_Jours(from, 0);
  if (b < a) return 0;

  int64_t days = 0;
  int64_t months = 0;
  int64_t years = 0;
  bool sameMonth = false;

  if (b == a) {
    days = 1;
  } else {
    if (yearOf(a) == yearOf(b) && monthOf(a) == monthOf(b)) {
      // Days within one month stay days here, even from the 1st to the last; the adjustment at the
      // end turns them into a month.
      days = dayOf(b) - dayOf(a) + 1;
      sameMonth = true;
    } else {
      // First and last month: whole when they start on the first and end on
      // the last day; otherwise their days are pooled.
      const int32_t lengthA = NombreDeJourParPeriode(a, kPeriodMonth, base);
      // From 20240115 to 20240310, 17 days of January and 10 of March are pooled, while February
      // is added below as a whole month.
      const int32_t rest = lengthA - dayOf(a) + 1;
      if (rest == lengthA) {
        if (period == kPeriodDay) days += rest; else months += 1;
      } else {
        days = rest;
      }
      if (dayOf(b) == NombreDeJourParPeriode(b, kPeriodMonth, base)) {
        if (period == kPeriodDay) days += dayOf(b); else months += 1;
      } else {
        days += dayOf(b);
      }
    }
    // Whole months of the first and last years, then whole years between.
    a = firstOfNextMonth(a);
    b = lastOfPreviousMonth(b);
    int32_t yA = yearOf(a);
    int32_t yB = yearOf(b);
    if (b > a) {
      // Only months of the first and last years: 20221115 to 20250210 leaves December 2022 and
      // January 2025, so 2; 2023 and 2024 are added as years.
      const int64_t between = yA == yB ? monthOf(b) - monthOf(a) + 1 : (12 - monthOf(a) + 1) + monthOf(b);
      months += between;
      if (period == kPeriodDay) {
        for (int64_t i = 0; i < between; ++i) {
          int32_t d = Ajoute_Periode(a, kPeriodMonth, static_cast<int32_t>(i));
          // The walk runs on into the year after the first one; moving it to the last year gives
          // February its length there.
          if (yearOf(d) != yA) d = Change_Date(d, kChangeYear, static_cast<int16_t>(yB));
          days += NombreDeJourParPeriode(d, kPeriodMonth, base);
        }
      }
    }
    a = makeDate(yA + 1, 1, 1);
    b = makeDate(yB - 1, 12, 31);
    yA = yearOf(a);
    yB = yearOf(b);
    if (b > a) {
      years = yB - yA + 1;
      if (period == kPeriodDay) {
        for (int32_t y = yA; y <= yB; ++y) days += NombreDeJourParPeriode(makeDate(y, 1, 1), kPeriodYear, base);
      }
    }
  }

  if (inclusive == 0) days -= 1;
  if (period == kPeriodDay) return static_cast<int32_t>(days);

  int64_t adjust = 0;
  // Pooled days that fill the month of `from` make one more month: 20240115 to 20240214 inclusive
  // pools 17 + 14 = 31. A start on the 1st was already counted whole, unless both dates share a
  // month.
  if (!(dayOf(a0) == 1 && !sameMonth)) adjust = days >= NombreDeJourParPeriode(a0, kPeriodMonth, base) ? 1 : 0;
  // Two whole end months without the end day are one day short: 20240101 to 20240229 gives 1
  // month, not 2.
  if (days < 0) {
    adjust -= 1;
  } else if (days == 0 && inclusive == 0 && monthOf(a0) == 2 && dayOf(a0) == 29 && monthOf(b0) == 2 &&
             dayOf(b0) == 28) {
    // From 20240229 to 20250228 the last February counted as whole, but the 29th is not reached:
    // 11 months, not 12.
    adjust -= 1;
  }
  return static_cast<int32_t>((years * 12 + months + adjust) / Nombre_Mois_Periode_RET(period));
}

double Calcule_Periode(int32_t from, int32_t to, int32_t period, int32_t inclusive, int32_t base) {
  if (from == 0 || to == 0 || !IsValidPeriod(period)) return 0.0;
  const int32_t whole = Compte_Periode(from, to, period, inclusive, base);
  // Moving the end back leaves the days of the unfinished period: for years, 20000101 to 20240701
  // exclusive is 24 and 182/366.
  const int32_t end = Ajoute_Periode(to, period, -whole);
  const int32_t rest = Compte_Periode(from, end, kPeriodDay, inclusive, base);
  int32_t length = NombreDeJourParPeriode(from, period, base);
  // 20230301 to 20240229 exclusive holds no whole year but 365 days, the length of 2023; dividing
  // by 366 keeps the fraction below 1.
  if (length == rest) length += 1;
  if (length == 0) return whole;
  return whole + static_cast<double>(rest) / length;
}

int32_t NombreMois(int32_t from, int32_t to) { return Compte_Periode(from, to, kPeriodMonth, 1, 0); }

int32_t NombreMoisAnniversaire(int32_t from, int32_t to) { return Compte_Periode(from, to, kPeriodMonth, 0, 0); }

double AgeReel(int32_t from, int32_t to) { return Calcule_Periode(from, to, kPeriodYear, 0, 0); }

}  // extern "C"

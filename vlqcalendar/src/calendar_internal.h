// Field access and day arithmetic shared by the date, counting and text units.
#pragma once

#include <cstdint>
#include <ctime>

namespace vlqcalendar {

constexpr int32_t kPeriodDay = 0;
constexpr int32_t kPeriodMonth = 1;
constexpr int32_t kPeriodQuarter = 2;
constexpr int32_t kPeriodHalfYear = 3;
constexpr int32_t kPeriodYear = 4;

// Changes asked of Change_Date.
constexpr int32_t kChangeDay = 0;
constexpr int32_t kChangeMonth = 1;
constexpr int32_t kChangeYear = 4;

// Results of the day arithmetic stay within these years.
constexpr int32_t kFirstYear = 0;
constexpr int32_t kLastYear = 9999;

int32_t Annee_Date(int32_t date);
int16_t Mois_Date(int32_t date);
int16_t Jour_Date(int32_t date);

// The broken-down record of a date: day of the month (1-31), month 0-11 and
// the full year; the other fields stay 0.
void LongVersTm(int32_t date, std::tm* tm);
// 0 for a null record.
int32_t TmVersLong(const std::tm* tm);
// Days of month `month0` (0-11, taken modulo 12) of `year`, calendar base.
int16_t JoursDuMois(int32_t year, int32_t month0);
// Brings an out-of-range record back to a real date: months beyond the year
// carry into it, days beyond the month move on month by month (day 0 is the
// last day of the month before). A date outside the years a date can hold
// stops at their first or last day. Returns 0.
int32_t NormaliseDate(std::tm* tm);

// `date` moved by `n` days after its fields were brought back to a real date
// (day 0 is the last day of the month before, day 32 of January is 1 February).
int32_t Ajoute_Jours(int32_t date, int32_t n);

bool IsValidPeriod(int32_t period);

}  // namespace vlqcalendar

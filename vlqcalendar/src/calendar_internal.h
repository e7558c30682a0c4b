// Field access and day arithmetic shared by the date, counting and text units.
#pragma once

#include <cstdint>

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

// `date` moved by `n` days after its fields were brought back to a real date
// (day 0 is the last day of the month before, day 32 of January is 1 February).
int32_t Ajoute_Jours(int32_t date, int32_t n);

bool IsValidPeriod(int32_t period);

}  // namespace vlqcalendar

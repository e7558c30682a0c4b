// Dates held as YYYYMMDD integers (0 for no date), periods, period counting,
// French date texts and small in-place string routines.
//
// Period codes: 0 day, 1 month, 2 quarter, 3 half-year, 4 year.
// Bases: 0 calendar, 1 thirty-day months, any other value calendar months
// with February always 28 days.
//
// Every function is exported with C linkage, keeps no state and may be called
// from any thread. Texts are Windows-1252 byte strings owned by the caller;
// a date buffer must hold at least 11 bytes.
#pragma once

#include <cstdint>

extern "C" {

// Date text formats: what getFormatDate answers, what DateToLongValid_RET
// expects and what LongToDate_RET writes (shown for 15 March 2024).
enum VlqDateFormat : int32_t {
  DATE_FORMAT_NONE = 0,          // not a date text; LongToDate_RET leaves the buffer as it is
  DATE_FORMAT_YEAR = 1,          // "2024"
  DATE_FORMAT_ISO_DAY = 2,       // "2024-03-15"
  DATE_FORMAT_ISO_MONTH = 3,     // "2024-03"
  DATE_FORMAT_FRENCH_DAY = 4,    // "15/03/2024"
  DATE_FORMAT_FRENCH_MONTH = 5,  // "03/2024"
  DATE_FORMAT_DIGITS = 6,        // "20240315"
};

// Dates and periods.
int16_t Nombre_Periode_An_RET(int32_t period, int32_t base);
int16_t Nombre_Mois_Periode_RET(int32_t period);
int16_t NombreDeJourParPeriode(int32_t date, int32_t period, int32_t base);
int32_t Change_Date(int32_t date, int32_t what, int16_t value);
int32_t Ajoute_Periode(int32_t date, int32_t period, int32_t n);
int32_t AjouteAnnee(int32_t date, int16_t years);
int32_t AjouteAnneeMois(int32_t date, int16_t years, int16_t months);
int32_t Debut_Periode(int32_t date, int32_t period);
int32_t Fin_Periode(int32_t date, int32_t period);
int32_t GetDateNowLong_RET(void);

// Period counting.
int32_t Compte_Periode(int32_t from, int32_t to, int32_t period, int32_t inclusive, int32_t base);
double Calcule_Periode(int32_t from, int32_t to, int32_t period, int32_t inclusive, int32_t base);
int32_t NombreMois(int32_t from, int32_t to);
int32_t NombreMoisAnniversaire(int32_t from, int32_t to);
double AgeReel(int32_t from, int32_t to);

// Date texts.
int32_t getFormatDate(const char* text);
int32_t FixDateToLong_RET(const char* text, int32_t mode, int32_t fill);
int32_t DateToLong_RET(const char* text);
int32_t DateToLongValid_RET(const char* text, int32_t format);
char* LongToDate_RET(int32_t date, char* buffer, int32_t format);
char* DateLToChaine_RET(int32_t date, char* buffer);
char* DateLToChaineISO_RET(int32_t date, char* buffer);
const char* moisToChaine(int16_t month);
const char* jourSemaine(int32_t date);

// In-place string routines.
char* rtrim_RET(char* s);
char* ltrim_RET(char* s);
char* alltrim_RET(char* s);
char* substitue(char* s, const char* find, const char* repl);
char* substitue_car(char* s, char from, char to);

}  // extern "C"

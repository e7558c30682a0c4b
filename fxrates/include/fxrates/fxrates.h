// Currency symbols, fixed conversion rates and conversion with rounding.
//
// Currency codes: 0 franc, 1 euro, 2 dollar.
// Rounding modes: 1 down, 2 nearest with halves up, 3 up, 4 truncation to an
// integer, any other value none.
#pragma once

#include <cstdint>

extern "C" {

const char* getSigleDevise(int16_t currency, int16_t variant);
double getTauxConversion(int16_t from, int16_t to);
double ConversionDevise(double amount, int16_t from, int16_t to, int16_t rounding, int16_t decimals);

}  // extern "C"

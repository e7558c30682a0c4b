// Prints a few date and currency computations as a host would ask for them.
//   example_dates_and_currencies
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "fxrates/fxrates.h"
#include "vlqcalendar/vlqcalendar.h"
#include "wyq/cp1252.h"

namespace {

// The suite's texts are Windows-1252; the terminal is shown them in its own
// character set.
template <typename... Args>
void Print(const char* format, Args... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  std::cout << wyq::cp1252::ToTerminal(line);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");  // the terminal's character set; numbers keep the C locale
  if (argc > 1) {
    const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
    if (!help) {
      std::cerr << "example_dates_and_currencies: unexpected argument '" << argv[1] << "' (--help tells the usage)\n";
      return 2;
    }
    std::cout << "usage: example_dates_and_currencies\n"
              << "Prints a few date, period and currency computations of today's date; takes no argument.\n"
              << "Texts are printed in the terminal's character set.\n";
    return 0;
  }
  const int32_t birth = DateToLong_RET("15/06/1980");
  const int32_t today = GetDateNowLong_RET();
  char birthText[11];
  char todayText[11];
  Print("Né le %s (%s), âge au %s : %.4f ans\n", DateLToChaine_RET(birth, birthText), jourSemaine(birth),
        LongToDate_RET(today, todayText, DATE_FORMAT_FRENCH_DAY), AgeReel(birth, today));
  const int32_t end = Fin_Periode(Ajoute_Periode(today, 2, 1), 2);
  Print("Fin du trimestre suivant : %s, soit %d mois pleins\n", DateLToChaineISO_RET(end, todayText),
        NombreMois(today, end));
  Print("100 EUR = %.2f F (arrondi au plus proche), 100 F = %.2f EUR\n", ConversionDevise(100, 1, 0, 2, 2),
        ConversionDevise(100, 0, 1, 2, 2));
  return 0;
}

// Prints a few date and currency computations as a host would ask for them.
#include <cstdio>

#include "fxrates/fxrates.h"
#include "vlqcalendar/vlqcalendar.h"

int main() {
  const int32_t birth = DateToLong_RET("15/06/1980");
  const int32_t today = GetDateNowLong_RET();
  char birthText[11];
  char todayText[11];
  std::printf("Né le %s (%s), âge au %s : %.4f ans\n", DateLToChaine_RET(birth, birthText), jourSemaine(birth),
              LongToDate_RET(today, todayText, 4), AgeReel(birth, today));
  const int32_t end = Fin_Periode(Ajoute_Periode(today, 2, 1), 2);
  std::printf("Fin du trimestre suivant : %s, soit %d mois pleins\n", DateLToChaineISO_RET(end, todayText),
              NombreMois(today, end));
  std::printf("100 EUR = %.2f F (arrondi au plus proche), 100 F = %.2f EUR\n", ConversionDevise(100, 1, 0, 2, 2),
              ConversionDevise(100, 0, 1, 2, 2));
  return 0;
}

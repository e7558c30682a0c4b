// The calendar functions on any integers: the input is read as a run of
// 32-bit values handed to every function of the calendar's C interface, and
// its bytes as a date text. Texts written into an 11-byte buffer must fit.
#include <cstring>
#include <string>
#include <vector>

#include "support/fuzz_target.h"
#include "vlqcalendar/vlqcalendar.h"

void fuzz::RunOne(const uint8_t* data, size_t size) {
  std::vector<int32_t> n(8, 0);
  std::memcpy(n.data(), data, size < 32 ? size : 32);
  const auto s = [&](int i) { return static_cast<int16_t>(n[i]); };

  Nombre_Periode_An_RET(n[0], n[1]);
  Nombre_Mois_Periode_RET(n[1]);
  NombreDeJourParPeriode(n[0], n[1], n[2]);
  Change_Date(n[0], n[1], s(2));
  Ajoute_Periode(n[0], n[1], n[2]);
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

#include <cstring>

#include "ltr42/ltr42.h"

namespace {

bool estResultat(const char* nom) { return std::strncmp(nom, "RES_", 4) == 0; }

void creeListe(structListeLettres** list, bool resultats) {
  if (list == nullptr) return;
  for (const TDetailLettrage* e = Dictionnaire2042().Table(); e->numero != 0; ++e) {
    if (e->nom != nullptr && estResultat(e->nom) == resultats) AjouteLettre(list, e->numero, nullptr, 0, 0, 1, 0);
  }
}

}  // namespace

void Transfert2042(structListeLettres* list, TDonnee2042* donnee, int32_t direction, int32_t, int32_t) {
  if (donnee != nullptr) donnee->TransfertValeurs(list, direction);
}

void TransfertResultat2042(structListeLettres* list, TResultat2042* resultat, int32_t direction, int32_t) {
  if (resultat != nullptr) resultat->TransfertValeurs(list, direction);
}

void ConvertitListe(const TMoulinetteInfo& info) {
  structListeLettres* convertie = nullptr;
  for (structListeLettres* l = VaPremiereLettre(info.liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    AjouteLettre(&convertie, l->numero, l->texte, 0, 0, 1, 1);
    convertie->indice = l->indice;
    convertie->indice2 = l->indice2;
    convertie->flag = l->flag;
    convertie->format = l->format;
  }
  LibereLettre(&info.liste);
  info.liste = convertie;
}

void TCreerLettrage_Don2042::Execute(structListeLettres** list, bool) { creeListe(list, false); }
void TCreerLettrage_Res2042::Execute(structListeLettres** list, bool) { creeListe(list, true); }

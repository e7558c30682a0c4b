#include <cstdint>
#include <cstring>

#include "ltr42/ltr42.h"
#include "ltr42/travaux_formulaires.h"

namespace {

// The letters a list is made of: the entries, the results ("RES_"), or both.
enum class Lettres { Entrees, Resultats, Toutes };

bool retenue(const char* nom, Lettres lettres) {
  if (nom == nullptr) return false;
  if (lettres == Lettres::Toutes) return true;
  return (std::strncmp(nom, "RES_", 4) == 0) == (lettres == Lettres::Resultats);
}

void creeListe2042(structListeLettres** list, Lettres lettres) {
  if (list == nullptr) return;
  for (const TDetailLettrage* e = Dictionnaire2042().Table(); e->numero != 0; ++e) {
    if (retenue(e->nom, lettres)) AjouteLettre(list, e->numero, nullptr, 0, 0, 1, 0);
  }
}

}  // namespace

int16_t TDonnee2042::getAnnee() const {
  const std::string* texte = Get(ltr42::kLettreAnnee);
  return texte != nullptr ? static_cast<int16_t>(LitEntierLettre(texte->c_str(), INT16_MIN, INT16_MAX)) : 0;
}

namespace {

// The year is kept as its text and read as a number: under strict reading a
// list whose year is none is refused (LitEntierLettre).
void verifieAnnee(structListeLettres* list) {
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (l->numero == ltr42::kLettreAnnee) LitEntierLettre(l->texte, INT16_MIN, INT16_MAX);
  }
}

}  // namespace

// The year is checked before the form takes a list, and after the form has
// given one.
void Transfert2042(structListeLettres* list, TDonnee2042* donnee, int32_t direction, int32_t, int32_t) {
  if (donnee == nullptr) return;
  if (direction == kTexteVersChamp) verifieAnnee(list);
  donnee->TransfertValeurs(list, direction);
  if (direction == kChampVersTexte) verifieAnnee(list);
}

void TransfertResultat2042(structListeLettres* list, TResultat2042* resultat, int32_t direction, int32_t) {
  if (resultat != nullptr) resultat->TransfertValeurs(list, direction);
}

namespace {

// True when the list's adders can make the list again letter for letter:
// they carry a letter's number, value and indexes, but not a format code or
// a selection mark, and a letter of a table is added to a list that exists.
bool Reconstructible(structListeLettres* liste) {
  structListeLettres* premiere = VaPremiereLettre(liste);
  if (premiere == nullptr || premiere->indice >= 0) return false;
  for (structListeLettres* l = premiere; !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (l->format != 0 || l->flag != 0) return false;
  }
  return true;
}

}  // namespace

void ConvertitListe(const TMoulinetteInfo& info) {
  if (!Reconstructible(info.liste)) return;
  structListeLettres* convertie = nullptr;
  for (structListeLettres* l = VaPremiereLettre(info.liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (l->indice2 >= 0) {
      AjouteTabTabLettre(convertie, l->indice, l->indice2, l->numero, l->texte, 0);
    } else if (l->indice >= 0) {
      AjouteTabLettre(convertie, l->indice, l->numero, l->texte, 0);
    } else {
      AjouteLettre(&convertie, l->numero, l->texte, 0, 0, 1, 1);
    }
  }
  LibereLettre(&info.liste);
  info.liste = convertie;
}

void TDonnee2042::moulinette(const TMoulinetteInfo& info) {
  ConvertitListe(info);
  ltr42::travaux::EnregistreConversion(this, typeid(*this), info.versionDossier, info.miseAJourAutoEtatCivil,
                                       Count());
}

void TCreerLettrage_Don2042::Execute(structListeLettres** list, bool) { creeListe2042(list, Lettres::Entrees); }
void TCreerLettrage_Res2042::Execute(structListeLettres** list, bool) { creeListe2042(list, Lettres::Resultats); }
void CreeLettrageD2042(structListeLettres** list, int32_t) { creeListe2042(list, Lettres::Toutes); }

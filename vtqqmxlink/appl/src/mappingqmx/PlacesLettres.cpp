#include "mappingqmx/PlacesLettres.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace mappingqmx {

namespace {

// A number and a table: the indexes of a letter of a table, -1 for a letter
// outside any. Ordered, not hashed: the indexes come from the file, which
// could pick them to fall in one bucket.
using Cle = std::tuple<int16_t, int32_t, int32_t>;

Cle CleDe(const structListeLettres& l, Tables tables) {
  if (tables == Tables::sansTypes || (l.indice < 0 && l.indice2 < 0)) return Cle{l.numero, -1, -1};
  return Cle{l.numero, l.indice, l.indice2};
}

// The letters of one number and table: how many of each kind were read and
// the record holds, and the places the record gives them.
struct Groupe {
  size_t luesPleines = 0, luesVides = 0;
  size_t pleines = 0, vides = 0;
  // What each kind takes of the record's letters (set once both are counted).
  size_t pleinesPourPleines = 0, videsPourPleines = 0;
  size_t videsPourVides = 0, pleinesPourVides = 0;
  // The places of the letters read with a value, in list order; those of
  // the letters read without value, the empty letters first.
  std::vector<structListeLettres*> placesPleines, placesVidesVides, placesVidesPleines;
  // The record's letters of each kind seen so far, and the places given.
  size_t rangPleines = 0, rangVides = 0;
  size_t prisesPleines = 0, prisesVides = 0;

  void Partage() {
    pleinesPourPleines = std::min(luesPleines, pleines);
    videsPourPleines = std::min(luesPleines - pleinesPourPleines, vides);
    videsPourVides = std::min(luesVides, vides - videsPourPleines);
    pleinesPourVides = std::min(luesVides - videsPourVides, pleines - pleinesPourPleines);
    placesPleines.reserve(pleinesPourPleines + videsPourPleines);
    placesVidesVides.reserve(videsPourVides);
    placesVidesPleines.reserve(pleinesPourVides);
  }

  // The record's letters, walked in list order after Partage.
  void Prend(structListeLettres* l) {
    const bool pleine = SiLettreExisteEtNonVide(l);
    const size_t n = pleine ? rangPleines++ : rangVides++;
    if (pleine) {
      if (n < pleinesPourPleines) placesPleines.push_back(l);
      else if (n < pleinesPourPleines + pleinesPourVides) placesVidesPleines.push_back(l);
    } else {
      if (n < videsPourPleines) placesPleines.push_back(l);
      else if (n < videsPourPleines + videsPourVides) placesVidesVides.push_back(l);
    }
  }

  structListeLettres* Place(bool pleine) {
    if (pleine) return prisesPleines < placesPleines.size() ? placesPleines[prisesPleines++] : nullptr;
    const size_t n = prisesVides++;
    if (n < placesVidesVides.size()) return placesVidesVides[n];
    const size_t m = n - placesVidesVides.size();
    return m < placesVidesPleines.size() ? placesVidesPleines[m] : nullptr;
  }
};

}  // namespace

std::vector<structListeLettres*> PlacesDesLettres(structListeLettres* liste, structListeLettres* lues, Tables tables) {
  std::map<Cle, Groupe> groupes;
  size_t nombre = 0;
  for (structListeLettres* l = VaPremiereLettre(lues); !FinListeLettre(l); l = VaLettreSuivante(l), ++nombre) {
    Groupe& g = groupes[CleDe(*l, tables)];
    ++(SiLettreExisteEtNonVide(l) ? g.luesPleines : g.luesVides);
  }
  if (nombre == 0) return {};
  structListeLettres* const premiere = VaPremiereLettre(liste);
  for (structListeLettres* l = premiere; !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const auto g = groupes.find(CleDe(*l, tables));
    if (g != groupes.end()) ++(SiLettreExisteEtNonVide(l) ? g->second.pleines : g->second.vides);
  }
  for (auto& [cle, g] : groupes) g.Partage();
  for (structListeLettres* l = premiere; !FinListeLettre(l); l = VaLettreSuivante(l)) {
    const auto g = groupes.find(CleDe(*l, tables));
    if (g != groupes.end()) g->second.Prend(l);
  }
  std::vector<structListeLettres*> places;
  places.reserve(nombre);
  for (structListeLettres* l = VaPremiereLettre(lues); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    places.push_back(groupes.find(CleDe(*l, tables))->second.Place(SiLettreExisteEtNonVide(l)));
  }
  return places;
}

void DeplaceLettres(structListeLettres*& liste, structListeLettres*& lues,
                    const std::vector<structListeLettres*>& places) noexcept {
  structListeLettres* designee = nullptr;
  // The letters read split in two chains: those that gave their text to a
  // place (freed with the texts they took back), and those that go at the end.
  structListeLettres* restent = nullptr;
  structListeLettres* nouvelles = nullptr;
  structListeLettres* derniereNouvelle = nullptr;
  size_t i = 0;
  for (structListeLettres* l = VaPremiereLettre(lues); l != nullptr; ++i) {
    structListeLettres* const suivante = l->suivant;
    l->precedent = nullptr;
    l->suivant = nullptr;
    if (structListeLettres* place = i < places.size() ? places[i] : nullptr) {
      std::swap(place->texte, l->texte);
      designee = place;
      if (restent != nullptr) {
        l->suivant = restent;
        restent->precedent = l;
      }
      restent = l;
    } else {
      designee = l;
      if (derniereNouvelle != nullptr) {
        derniereNouvelle->suivant = l;
        l->precedent = derniereNouvelle;
      } else {
        nouvelles = l;
      }
      derniereNouvelle = l;
    }
    l = suivante;
  }
  lues = restent;
  LibereLettre(&lues);
  if (nouvelles != nullptr) {
    structListeLettres* derniere = liste;
    while (derniere != nullptr && derniere->suivant != nullptr) derniere = derniere->suivant;
    if (derniere != nullptr) {
      derniere->suivant = nouvelles;
      nouvelles->precedent = derniere;
    }
  }
  if (designee != nullptr) liste = designee;
}

}  // namespace mappingqmx

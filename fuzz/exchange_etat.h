// What a study holds, as the round trip's model keeps it: values by name and
// lists of items by name, each item a state of its own. The same names serve
// the record the builder keeps of what it sets (exchange_study.h), what the
// text carries (exchange_regles.h) and the walk of a study through the
// host's model (Releve), so that the three can be compared.
//
// Names: a form's letter is its prefix and "L" with the letter's number
// ("2044.L2001", or "L2005" in an item); a field is named after the host's
// field ("client.nom", "etude.taux"); a list is named as the form's list
// ("2044.proprietes", "2725.annexe4"), the study's households "foyers" and
// the attached notes of a slot "notes.<slot>". Numbers are written as text
// (doubles as the shortest text that reads back as the same bits); the
// host's texts as the host reads them, up to their first NUL.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exchange_lettres.h"

class TDonneeVestra;
class TDonneeIR;
class TValeursLettres;
namespace wyq {
class Date;
}

namespace fuzz::exchange {

struct Etat {
  std::map<std::string, std::string> valeurs;
  std::map<std::string, std::vector<Etat>> listes;
};

// The first place where `obtenu` differs from `attendu`, with both values
// ("foyers[1].2044.proprietes[0].L2005: attendu « a », obtenu (aucune)");
// empty when they are the same. A list that is absent is an empty list.
std::string PremiereDifference(const Etat& attendu, const Etat& obtenu);

std::string NomLettre(int16_t numero);  // "L2005"
// A household's date as text ("(pas de date)" for none).
std::string TexteDate(const wyq::Date& date);
std::string TexteDouble(double valeur);
// The host's text of a string of its own: up to its first NUL.
std::string TexteHote(const std::string& texte);

// The study as its model holds it, walked through the host's accessors.
Etat Releve(TDonneeVestra& donnee);
// A household as Releve gives it, its own notes included (those of the
// households past the second, which the study keeps in no slot of its own).
Etat ReleveFoyer(TDonneeIR& foyer);
// The letters an object holds among those the model knows for its kind,
// put into `etat` under `prefixe`, and how many others it holds.
void ReleveLettres(Etat& etat, const std::string& prefixe, const TValeursLettres& objet, Sorte sorte);

// What a new study holds, as the model knows it: every field empty or zero,
// no household, and annex 4 with its three fixed elements, of categories 1,
// 18 and 21 and no other letter. `type` is the study's type, which the host
// gives a new study.
Etat NouvelleEtude(const std::string& type);
// What a new household holds: nothing at all.
Etat NouveauFoyer();

// The lists of a state, the ones a study holds besides its households, and
// how reading a text changes them: by appending what the text carries, or
// (annex 4, which the text carries whole) by replacing them; the taxes due
// take the place of the tax at their position.
enum class Fusion { Ajoute, Remplace, ParPosition };
Fusion FusionDe(const std::string& liste);

// Marks an item of the taxes due that the text carries without letters: it
// changes no tax but still counts for the position of those after it, and
// for the length of the list, which grows to hold every entry.
inline constexpr const char* kSansLettres = "(sans lettres)";

// `base` with what a text carries (`porte`) read into it: each value carried
// replaces the base's; each list is merged as FusionDe says; the households
// carried, when there are any, replace the base's, each read into a new
// household.
Etat Applique(const Etat& base, const Etat& porte, const Etat& foyerNeuf);

// `base` with the builder's record of a study (`record`) set into it: every
// value recorded replaces the base's, and every list recorded replaces the
// base's, households included (each filled into a new household).
Etat Complete(const Etat& base, const Etat& record, const Etat& foyerNeuf);

}  // namespace fuzz::exchange

// What a study-exchange text says, read by a strict reader of its own: the
// text is parsed by libxml2 (not by the XML kit the exchange reads with), its
// numbers, dates and ids by a few lines of this file, the forms' letter names
// and the running release by the fuzzers' own tables (fuzz/exchange_lettres.h). The reading follows
// the order in which the exchange reads the sections, and says
// - whether the text carries a damaged value that the exchange reads (a
//   number or a date that is none, an element inside a value, a declaration
//   that two listings would read twice): such a text must be refused;
// - for the parts it judges, what a study that took the text holds: the
//   households (GUIDs, their forms' GUIDs, persons, dates), their 2042
//   letters, single tax-form items, carried property amounts and foreign
//   incomes, the numbers of the client and study sections, and of the
//   wealth-tax form its GUID, its notes and the elements of the annexes that
//   reading appends to.
// How the households take their declarations is stated where they are read
// (modele_texte.cpp, LitFoyers).
// A text the reader does not understand (one libxml2 cannot parse, entity
// declarations, namespaces) is not judged.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class TDonneeVestra;

namespace vtqtransfer::modele {

struct Jour {
  int annee = 0, mois = 0, jour = 0;  // all 0: no date
};

struct Ifu {
  std::string etablissement;
  std::vector<double> montants;
};

struct Revenu {
  std::string libelle, pays;
  double montant = 0, impot = 0;
};

// The forms the declarations walk writes for a household, in the order the
// household lists them: 2042, 2044, 2047, 2074, the year-N shield.
inline constexpr int kFormesDuFoyer = 5;

struct Foyer {
  std::string guid;
  std::string guids[kFormesDuFoyer];  // the GUIDs of its forms
  std::vector<std::string> personnes;
  Jour debut, fin;
  // The values below are compared only when every letter name they are read
  // from is one this reader knows (the fuzzers' letter tables,
  // fuzz/exchange_lettres.h): another name may be a letter it does not know,
  // or a retired one that the release tables put back under such a letter.
  bool lettresJugees = true;
  std::map<int, std::pair<std::string, std::string>> lettres2042;  // by letter number: name, value
  bool ifusJuges = true;
  std::vector<Ifu> ifus;
  bool proprietesJugees = true;
  std::vector<std::vector<double>> proprietes;
  bool revenusJuges = true;
  std::vector<Revenu> revenus[3];
};

struct Lecture {
  // Why the text must be refused: damaged values the exchange reads whatever
  // else the text holds. Empty when it may be taken.
  std::vector<std::string> abimes;
  // Whether the values below say what a study that took the text holds;
  // false for a text the reader does not understand.
  bool jugee = false;
  bool foyersLus = false;        // the study's households are replaced by `foyers`
  bool guidsJuges = true;        // the forms' GUIDs below are known
  std::vector<Foyer> foyers;
  // Numeric letters of the client and study sections, by name, as the study
  // must hold them.
  std::map<std::string, double> nombresClient, nombresEtude;
  // The wealth-tax form, when its declarations are read: its GUID, the notes
  // of its slot and the elements of annexes 1, 2, 3, 3-2 and 5 (by code), as
  // the study must hold them.
  bool juge2725 = false;
  std::string guid2725;
  size_t notes2725 = 0;
  std::map<std::string, size_t> annexes2725;
};

// What the text says to `avant`, the study it is read into, as it is before
// the import.
Lecture Lit(const std::string& texte, TDonneeVestra& avant);

// How a study that took the text differs from what the text says, one line
// per difference; empty when it holds what the text says.
std::string Ecarts(const Lecture& lecture, TDonneeVestra& etude);

// The strict readers, on their own.
enum class Nombre { Oui, Non, Indecis };  // Indecis: below the smallest normal double
Nombre LitDecimal(const std::string& texte, double& valeur);
bool LitEntier(const std::string& texte, long long min, long long max, long long& valeur);
bool LitJour(const std::string& texte, Jour& jour);

}  // namespace vtqtransfer::modele

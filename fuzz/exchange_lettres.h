// The letters of the forms as the round trip's model knows them, written here
// apart from the exchange and from the forms' own tables: for each kind of
// letter list, the letters a study is filled with, whether the exchange's
// text carries each one, and the name an earlier release gave it.
//
// A letter is carried when the list that the form's section writes holds it
// and the form's dictionary names it; the model also fills letters that the
// form holds but the text does not carry (a result the section's list
// leaves out, a working letter no dictionary names), which stay where they
// are. The names by release are those of the release tables: a text of an
// earlier release writes the letter under its old name, and the reader puts
// its value back under the current letter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz::exchange {

enum class Sorte {
  Formulaire2042,
  Frais,           // an actual-expense detail of the 2042
  PersonneCharge,  // a dependant of the 2042
  RevenuDiffere,
  InvLogement,
  InvEntreprise,
  Perp,
  Madelin,
  ValMob,
  EtatCivil,
  Formulaire2044,
  Element2044,  // a property, a loan or a works item
  Formulaire2047,
  Formulaire2074,
  Cession,
  Bouclier,
  Formulaire2725,
  Element2725,  // an annex element, a tax or the income part
  Formulaire2035,  // the form and each of its items
  Formulaire2072,  // the form and each of its items
};

struct Lettre {
  int16_t numero;
  const char* nom;     // in the text, without the form's prefix
  bool portee;         // the text carries it
  const char* ancien;  // its name in the text of an earlier release, or null
};

const std::vector<Lettre>& LettresDe(Sorte sorte);
// The letter of that number in a list of that kind, null when the model does
// not know it.
const Lettre* LettreDe(Sorte sorte, int16_t numero);
// The letter a code of a text designates in a list of that kind: the letter
// of that name, else the letter an earlier release named so (the reader puts
// its value back under the current letter); null when the model knows no
// letter of that name.
const Lettre* LettreNommee(Sorte sorte, const std::string& code);

// The forms whose letters earlier releases named otherwise, by the code of
// their declaration ("2042", "2044", "2074"), and the kinds of the lists a
// declaration of that code holds.
const std::vector<Sorte>& SortesDuCode(const std::string& code);

// The release that writes the texts ("L2012", the last label known), and
// whether a text of that label is of its year (an empty label is).
const std::string& VersionCourante();
bool AnneeCourante(const std::string& version);

// Letters the forms read as numbers: the 2042's year of incomes (16 bits) and
// the category of an annex-4 element (32 bits). The text is a number when the
// whole of it, blanks around it aside, is a sign and digits within the range
// (an empty or blank text reads as 0).
inline constexpr int16_t kAnnee2042 = 10;
inline constexpr int16_t kCategorie2725 = 3102;
bool EstEntier(const std::string& texte, int64_t min, int64_t max);

// A name no dictionary and no release table knows, and a value for it.
inline constexpr const char* kLettreEtrangere = "LETTRE_ETRANGERE";

}  // namespace fuzz::exchange

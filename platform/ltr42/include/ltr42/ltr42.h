// The 2042 income-tax form's letters: the form's letter dictionary, and the
// transfer of the tax constants between the tax parameters and a letter list.
#pragma once

#include <cstdint>
#include <string>

#include "zvlist/dictionnaire.h"
#include "zvlist/valeurs.h"
#include "zvlist/zvlist.h"
#include "ltr42/listes2042.h"

// Letters of the income-tax scale constants.
namespace ltr42 {
constexpr int16_t kLettreTranche3 = 6271;  // bracket limit 1 (threshold 3)
constexpr int16_t kLettreTranche4 = 6272;  // bracket limit 2 (threshold 4)
constexpr int16_t kLettreTranche5 = 6273;  // bracket limit 3 (threshold 5)
constexpr int16_t kLettreTranche6 = 6276;  // bracket limit 4 (threshold 6)
constexpr int16_t kLettreTaux2 = 6134;     // rate of bracket 1
constexpr int16_t kLettreTaux3 = 6135;
constexpr int16_t kLettreTaux4 = 6136;
constexpr int16_t kLettreTaux5 = 6137;
constexpr int16_t kLettreTaux6 = 6142;     // rate of bracket 5
// The form's year, a letter of the form like its boxes.
constexpr int16_t kLettreAnnee = 10;
}  // namespace ltr42

// Direction 1: tax constants to the list's letters; 0: letters to the tax
// constants. Letters of other numbers are left alone; a null list does nothing.
void TransfertCst2042(structListeLettres* list, int direction);

// The form-2042 letter dictionary (names without the "ID42_" prefix).
const TDictionnaireLettrage& Dictionnaire2042();
// Writes the name of a letter number into `buffer` (cut to size - 1 bytes);
// non-zero when the number is a 2042 letter.
int32_t Lettrage2042_GetNom(int16_t numero, char* buffer, int32_t size);
// The number of a 2042 letter name, 0 when the name is not one.
int16_t StringAsId42(const char* nom);
// The dictionary's table of letters, ended by an entry whose number is 0.
const TDetailLettrage* TransfertLettrageVersDetail2042();

// The form-2042 objects of a tax household: its entries, and the results of
// its computation (the "RES_" letters).
// What a form object's release conversion is given: the release label of
// the file it was read from, the caller's letter-list pointer itself (the
// conversion may rewrite the list or replace it, and the caller goes on with
// the list the pointer then designates; it may be null) and whether the civil
// status follows the tax data automatically.
struct TMoulinetteInfo {
  TMoulinetteInfo(std::string version, structListeLettres*& liste) : versionDossier(std::move(version)), liste(liste) {}
  void setMiseAJourAutoEtatCivil(bool on) { miseAJourAutoEtatCivil = on; }
  std::string versionDossier;
  structListeLettres*& liste;
  bool miseAJourAutoEtatCivil = false;
};

// What the conversion of the form objects does to the letters in these
// stand-ins: the list is rebuilt by the list's adders, letter for letter
// (number, value, indexes), into a new list that replaces it; the old one is
// freed. A list the adders cannot make again (a format code, a selection
// mark, or a first letter that belongs to a table) is left as it is, and so
// is a null list.
void ConvertitListe(const TMoulinetteInfo& info);

class TDonnee2042 : public TValeursLettres {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }
  // The form's item lists (listes2042.h).
  TListePercha* getListePercha() { return &percha_; }
  std::vector<TRevenuDiffere>& getRevenusDifferes() { return revenusDifferes_; }
  std::vector<TInvestissementLogement>& getInvestissementsLogement() { return investissementsLogement_; }
  std::vector<TInvestissementEntreprise>& getInvestissementsEntreprise() { return investissementsEntreprise_; }
  std::vector<TPropriete2044Pour2042>& getPropriete2044Reports() { return propriete2044Reports_; }
  // The tax year of the form (letter ANNEEREVENUS, which travels with the
  // form's other letters); 0 when the form holds no year.
  int16_t getAnnee() const;
  // Brings values of an older release to the current letters. This
  // stand-in rebuilds the list (ConvertitListe).
  virtual void moulinette(const TMoulinetteInfo& info);

 private:
  std::string guid_;
  TListePercha percha_;
  std::vector<TRevenuDiffere> revenusDifferes_;
  std::vector<TInvestissementLogement> investissementsLogement_;
  std::vector<TInvestissementEntreprise> investissementsEntreprise_;
  std::vector<TPropriete2044Pour2042> propriete2044Reports_;
};
class TResultat2042 : public TValeursLettres {};

// Direction 1: the object's values to the list's letters; 0: the list's
// letters to the object. A null list or object does nothing.
void Transfert2042(structListeLettres* list, TDonnee2042* donnee, int32_t direction, int32_t, int32_t);
void TransfertResultat2042(structListeLettres* list, TResultat2042* resultat, int32_t direction, int32_t);

// Builders of the empty 2042 lists: one letter without value per entry
// letter (TCreerLettrage_Don2042) or per result letter (TCreerLettrage_Res2042)
// of the dictionary, in table order, appended to the list.
class TCreerLettrage_Don2042 {
 public:
  void Execute(structListeLettres** list, bool);
};
class TCreerLettrage_Res2042 {
 public:
  void Execute(structListeLettres** list, bool);
};

// Letter lists: chains of letters, each a 16-bit letter number with its value
// as text, through which form values travel between the host and the screens
// and exchanges.
//
// A list is held as a pointer to one of its letters, null when empty; after
// an add it designates the letter just added. Every walk starts from
// VaPremiereLettre. Texts are Windows-1252, owned by the letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

struct structListeLettres {
  int16_t flag = 0;        // selection mark
  int16_t numero = 0;      // letter number
  char* texte = nullptr;   // the value; null for a letter without value
  int32_t format = 0;      // format code ('C', 'D', 'L', 'M', 'S') or 0
  int32_t indice = -1;     // first index of a letter of a table, -1 for none
  int32_t indice2 = -1;    // second index of a letter of a table of tables
  structListeLettres* precedent = nullptr;
  structListeLettres* suivant = nullptr;
};

// Walking.
structListeLettres* VaPremiereLettre(structListeLettres* list);
structListeLettres* VaLettreSuivante(structListeLettres* letter);
int16_t FinListeLettre(const structListeLettres* letter);  // non-zero past the last letter

// Adding through the list's address: the list is created when null and then
// designates the letter added. The trailing arguments are the fixed values
// the callers pass. The result is 1 when a letter was added, 0 otherwise
// (no list address, or no memory for its text).
int32_t AjouteLettre(structListeLettres** list, int16_t numero, const char* texte, int32_t, int32_t, int32_t,
                     int32_t lu);
// Adding a letter of a table (one index) or of a table of tables (two) to an
// existing list: the letter goes at the end of the chain and the caller's
// pointer keeps designating the letter it did. A null list has no chain to
// add to: nothing is added and the result is 0.
int32_t AjouteTabLettre(structListeLettres* list, int32_t indice, int16_t numero, const char* texte, int32_t);
int32_t AjouteTabLettreAlaFin(structListeLettres* list, int32_t indice, int16_t numero, const char* texte, int32_t);
int32_t AjouteTabTabLettre(structListeLettres* list, int32_t indice, int32_t indice2, int16_t numero, const char* texte,
                           int32_t);

// Frees the whole list and sets the pointer to null.
void LibereLettre(structListeLettres** list);

// The first letter of that number, or null.
structListeLettres* CherchePremiereLettre(structListeLettres* list, int16_t numero);
// Replaces a letter's text (a copy; null leaves the letter without value).
void ChangeTexteLettre(structListeLettres* letter, const char* texte);
// True when the letter has a non-empty value.
bool SiLettreExisteEtNonVide(const structListeLettres* letter);

// Letter-kind table for letters that no form dictionary holds; an entry with
// number 0 ends it.
struct TLettrageType {
  int32_t numero;
  const char* nom;
  const char* texte;
  int32_t genre;  // value kind: 1, 5 or 8
};
int16_t GetIDType(const char* nom, const TLettrageType* table);
const char* GetNomLettrageType(int16_t numero, const TLettrageType* table);

// Value movers between a letter's text (the node's `texte` itself, so that
// direction 1 can give a letter without value its text) and a field:
// direction 1 field to text, otherwise text to field. A null text reads as
// empty. Texts are cut to the field's size.
//
// Numbers are read and written whatever the locale. A text is read as a
// number when the whole of it, blanks (spaces, tabs, line ends) around it
// aside, is one: for an integer a sign and digits, within the field's range;
// for a double a sign, digits with a decimal point or comma, an exponent,
// and a finite value. An empty or blank text reads as 0. Any other text
// ("12abc", "1 000,50", "0x10", "--5", "1e999", "inf") is no number: the
// field gets 0, unless a TLectureStricte lives on the calling thread, in
// which case the mover throws TNombreIllisible and leaves the field as it
// was. Under strict reading an infinite or not-a-number double, whose text no
// such reading takes, is not written either: the mover throws and leaves the
// text as it was.
constexpr int32_t kTexteVersChamp = 0;
constexpr int32_t kChampVersTexte = 1;
void TransfertChaine(char* buffer, char*& texte, int32_t direction, size_t size);
void TransfertString(std::string& field, char*& texte, int32_t direction);
// The same as TransfertChaine, for the fields that the form libraries move
// under this name.
void TransfertString(char* buffer, char*& texte, int32_t direction, size_t size);
void TransfertInt(int32_t* field, char*& texte, int32_t direction);
void TransfertShortInt(int16_t* field, char*& texte, int32_t direction);
void TransfertShortIntReference(int16_t& field, char*& texte, int32_t direction);
// A double is written as the shortest plain decimal (no exponent) that reads
// back as the same value.
void TransfertDouble(double* field, char*& texte, int32_t direction);
void TransfertDoubleReference(double& field, char*& texte, int32_t direction);
// `format` is a printf format for one double ("%0.2lf"), written whole
// whatever its length; null writes the shortest plain decimal, as
// TransfertDouble.
void TransfertDoubleFormat(double* field, char*& texte, const char* format, int32_t direction);

// A letter's text that is no number, met by a mover (or LitEntierLettre)
// under strict reading; or a double that would be written as one.
class TNombreIllisible : public std::runtime_error {
 public:
  explicit TNombreIllisible(const char* texte);
  TNombreIllisible(const char* texte, const std::string& valeur);
  // The text as the mover was given it: the letter's own `texte`, which tells
  // the letter apart while its list lives; null for a value refused while
  // writing.
  const char* Texte() const { return texte_; }
  const std::string& Valeur() const { return valeur_; }

 private:
  const char* texte_;
  std::string valeur_;
};

// Strict reading on the calling thread for as long as it lives (they nest):
// a text that is no number is refused rather than read as 0.
class TLectureStricte {
 public:
  TLectureStricte();
  ~TLectureStricte();
  TLectureStricte(const TLectureStricte&) = delete;
  TLectureStricte& operator=(const TLectureStricte&) = delete;
};

// A letter's text read as an integer of [min, max], as the movers read it:
// for the form objects that keep a letter as text and read it as a number.
int64_t LitEntierLettre(const char* texte, int64_t min, int64_t max);

// A letter's text read back as the double TransfertDouble wrote into it,
// whatever that double: the texts it writes for the infinities and for
// not-a-number ("inf", "-inf", "nan", "-nan"), which the movers take for no
// number, included. False, `valeur` left as it was, for a text that is no
// number; never a TNombreIllisible, whatever the reading. For the screens
// that show a value the host gave and must hand it back as it was.
bool LitDoubleLettre(const char* texte, double& valeur);

// Owns a list and frees it on every path.
class TListeLettres {
 public:
  TListeLettres() = default;
  explicit TListeLettres(structListeLettres* adopted) : list_(adopted) {}
  ~TListeLettres() { LibereLettre(&list_); }
  TListeLettres(const TListeLettres&) = delete;
  TListeLettres& operator=(const TListeLettres&) = delete;
  TListeLettres(TListeLettres&& other) noexcept : list_(other.list_) { other.list_ = nullptr; }
  TListeLettres& operator=(TListeLettres&& other) noexcept {
    if (this != &other) {
      LibereLettre(&list_);
      list_ = other.list_;
      other.list_ = nullptr;
    }
    return *this;
  }

  structListeLettres* get() const { return list_; }
  structListeLettres** address() { return &list_; }
  // The pointer itself, for whoever may replace the list (a release conversion).
  structListeLettres*& handle() { return list_; }
  structListeLettres* first() const { return VaPremiereLettre(list_); }
  structListeLettres* release() {
    structListeLettres* l = list_;
    list_ = nullptr;
    return l;
  }

 private:
  structListeLettres* list_ = nullptr;
};

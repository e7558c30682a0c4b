// The tax forms of a study other than 2042 and 2725, as the exchange of
// studies reaches them: objects identified by a GUID that keep their values
// by letter number, and the letter dictionaries of the forms and of the civil
// status (names without the form prefix).
#pragma once

#include <cstdint>
#include <string>

#include "vtqdonnee/bouclier.h"
#include "vtqdonnee/formulaire_2044.h"
#include "vtqdonnee/formulaire_2074.h"
#include "zvlist/dictionnaire.h"
#include "zvlist/valeurs.h"

// A form object: its values by letter number and its GUID.
class TFormulaireDeclaration : public TValeursLettres {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }

 private:
  std::string guid_;
};


// Dictionaries: the name of a number into an 80-byte buffer (non-zero when
// known), and the number of a name (0 when unknown).
const TDictionnaireLettrage& Dictionnaire2035();
const TDictionnaireLettrage& Dictionnaire2044();
const TDictionnaireLettrage& Dictionnaire2047();
const TDictionnaireLettrage& Dictionnaire2072();
const TDictionnaireLettrage& Dictionnaire2074();
const TDictionnaireLettrage& DictionnaireBF();
const TDictionnaireLettrage& DictionnaireEC();
int32_t Lettrage2035_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t Lettrage2044_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t Lettrage2047_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t Lettrage2072_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t Lettrage2074_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t LettrageBF_GetNom(int16_t numero, char* buffer, int32_t size);
int32_t LettrageEC_GetNom(int16_t numero, char* buffer, int32_t size);
int16_t StringAsId35(const char* nom);
int16_t StringAsId44(const char* nom);
int16_t StringAsId47(const char* nom);
int16_t StringAsId72(const char* nom);
int16_t StringAsId74(const char* nom);
int16_t StringAsIdBF(const char* nom);
int16_t StringAsIdEC(const char* nom);

// Builds the empty civil-status list: one letter without value per letter of
// the civil-status dictionary, in table order, appended to the list.
class TCreerLettrage_EC {
 public:
  void Execute(structListeLettres** list, bool);
};

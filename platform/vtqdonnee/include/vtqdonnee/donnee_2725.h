// The wealth-tax form 2725 of a study: its letter dictionary (names without
// the form prefix), its data object and the builders of its empty lists.
#pragma once

#include <cstdint>
#include <string>

#include "vtqdonnee/annexes_2725.h"
#include "zvlist/dictionnaire.h"
#include "zvlist/valeurs.h"

const TDictionnaireLettrage& DictionnaireISF();
// Writes the name of a 2725 letter into `buffer` (cut to size - 1 bytes);
// non-zero when the number is a 2725 letter.
int32_t LettrageISF_GetNom(int16_t numero, char* buffer, int32_t size);
// The number of a 2725 letter name, 0 when the name is not one.
int16_t StringAsIdISF(const char* nom);

// The study's wealth-tax object: its entries and the results of its
// computation ("RES_" letters), in one store.
class TDonnee2725 : public TValeursLettres {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }
  // Direction 1: the object's values to the list; 0: the list to the object.
  virtual void TransfertLettres(structListeLettres* list, int32_t direction) { TransfertValeurs(list, direction); }

  // Annexes, taxes due and income part.
  dmqfiscal2725::TDonneeAnnexe1ISF* DonneeAnnexe1ISF() { return &annexes_.annexe1; }
  dmqfiscal2725::TDonneeAnnexe2ISF* DonneeAnnexe2ISF() { return &annexes_.annexe2; }
  dmqfiscal2725::TDonneeAnnexe3ISF* DonneeAnnexe3ISF() { return &annexes_.annexe3; }
  dmqfiscal2725::TDonneeAnnexe3_2ISF* DonneeAnnexe3_2ISF() { return &annexes_.annexe3_2; }
  dmqfiscal2725::TDonneeAnnexe4ISF* DonneeAnnexe4ISF() { return &annexes_.annexe4; }
  dmqfiscal2725::TDonneeEtrangerISF* DonneeEtrangerISF() { return &annexes_.etranger; }
  dmqfiscal2725::TDonneeImpotISF* DonneeImpotISF() { return &annexes_.impots; }
  dmqfiscal2725::TDonneeRevenuISF* DonneeRevenuISF() { return &annexes_.revenus; }
  // Conversion of letters read from a file of an older release; this
  // stand-in rebuilds the list (ConvertitListe).
  virtual void moulinette(const TMoulinetteInfo& info);

 private:
  std::string guid_;
  dmqfiscal2725::TAnnexesISF annexes_;
};

// Builders of the empty 2725 lists: one letter without value per entry letter
// (TCreerLettrage_Don2725) or per result letter (TCreerLettrage_Res2725).
class TCreerLettrage_Don2725 {
 public:
  void Execute(structListeLettres** list, bool);
};
class TCreerLettrage_Res2725 {
 public:
  void Execute(structListeLettres** list, bool);
};

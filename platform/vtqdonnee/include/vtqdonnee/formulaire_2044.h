// Form 2044 (rental income) of a tax household: the form's own values and its
// rental properties, each with its loans and its works.
#pragma once

#include <cstdint>
#include <vector>

#include "vtqdonnee/donnee_base.h"

class TEmprunt : public TDonneeBase {};
class TTravaux : public TDonneeBase {};

class TPropriete2044 : public TDonneeBase {
 public:
  std::vector<TEmprunt>& getEmprunts() { return emprunts_; }
  std::vector<TTravaux>& getTravauxs() { return travaux_; }

 private:
  std::vector<TEmprunt> emprunts_;
  std::vector<TTravaux> travaux_;
};

class TDeclaration2044 : public TDonneeBaseGuid {
 public:
  std::vector<TPropriete2044>& GetListeProp() { return proprietes_; }
  // Direction 0 also takes a loan item's letters (date, amount, lender) as
  // those of the form's first loan: before the form's loans had letters of
  // their own, its first loan had the loan item's.
  void Transfert(structListeLettres* list, TIndex index, int32_t direction) override;

 private:
  std::vector<TPropriete2044> proprietes_;
};

// Builds the empty 2044 list: mode 0 the form's own letters, 1 the letters
// of a property, a loan or a works item. Appended to the list.
void CreeLettrageD2044(structListeLettres** list, int32_t mode);

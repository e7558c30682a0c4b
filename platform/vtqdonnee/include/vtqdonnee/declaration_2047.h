// Form 2047 (foreign incomes) of a tax household: its general part and its
// three lists of incomes. The part, the lists and the incomes are data
// objects (TDonneeBase) that move their own letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_base.h"
#include "vtqdonnee/formulaires.h"
#include "vtqframework/model.h"

namespace dmqfiscal2047 {

// The general letters of the form.
class TGeneral2047 : public TDonneeBase {};

// One foreign income. Moving it to a list writes all its letters.
class TRevenu2047 : public TDonneeBase {
 public:
  // Empties the income.
  void Init();
  void Transfert(structListeLettres* list, TIndex index, int32_t direction) override;
  double getMontantRevenuEtranger() const { return montantRevenuEtranger_; }
  void setMontantRevenuEtranger(double montant) { montantRevenuEtranger_ = montant; }
  double getImpotEtranger() const { return impotEtranger_; }
  void setImpotEtranger(double montant) { impotEtranger_ = montant; }
  const std::string& getLibelle() const { return libelle_; }
  void setLibelle(const std::string& libelle) { libelle_ = libelle; }
  const std::string& getPays() const { return pays_; }
  void setPays(const std::string& pays) { pays_ = pays; }

 private:
  std::string libelle_;
  std::string pays_;
  double montantRevenuEtranger_ = 0;
  double impotEtranger_ = 0;
};

class TRevenuAvecCreditImpot : public TRevenu2047 {};
class TRevenuTauxEffectif : public TRevenu2047 {};
class TRevenuVMEtrangeres : public TRevenu2047 {};

// A list of incomes; moving it moves the element at the position the index
// gives the list's key, Cle (nothing when the index gives it none).
template <class Element, int32_t Cle>
class TListeRevenu2047 : public TDonneeBase {
 public:
  int32_t GetNbElement() const { return static_cast<int32_t>(elements_.size()); }
  void AjouteElement(const Element& element) { elements_.push_back(element); }
  Element& GetElement(int32_t position) { return elements_.at(static_cast<size_t>(position)); }
  void Transfert(structListeLettres* list, TIndex index, int32_t direction) override {
    const int32_t position = index.getValeurIndex(Cle);
    if (position >= 0 && position < GetNbElement()) {
      elements_[static_cast<size_t>(position)].Transfert(list, TIndex(), direction);
    }
  }

 private:
  std::vector<Element> elements_;
};

class TListeRevenuAvecCreditImpot : public TListeRevenu2047<TRevenuAvecCreditImpot, 600> {};
class TListeRevenuTauxEffectif : public TListeRevenu2047<TRevenuTauxEffectif, 601> {};
class TListeRevenuVMEtrangeres : public TListeRevenu2047<TRevenuVMEtrangeres, 602> {};

class TDeclaration2047 : public TFormulaireDeclaration {
 public:
  TGeneral2047* getGeneral2047() { return &general_; }
  TListeRevenuAvecCreditImpot* getListeRevenuAvecCreditImpot() { return &avecCreditImpot_; }
  TListeRevenuTauxEffectif* getListeRevenuTauxEffectif() { return &tauxEffectif_; }
  TListeRevenuVMEtrangeres* getListeRevenuVMEtrangeres() { return &vmEtrangeres_; }

 private:
  TGeneral2047 general_;
  TListeRevenuAvecCreditImpot avecCreditImpot_;
  TListeRevenuTauxEffectif tauxEffectif_;
  TListeRevenuVMEtrangeres vmEtrangeres_;
};

}  // namespace dmqfiscal2047

// The empty 2047 list: mode 0 the general letters, 1 the letters of an
// income; one letter without value each, appended.
void CreeLettrageD2047(structListeLettres** list, int32_t mode);

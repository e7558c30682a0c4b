// The annexes of the wealth-tax form 2725: six lists of elements, each with a
// current element whose letters the list carries, the taxes due and the
// income part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vtqdonnee/donnee_base.h"

namespace dmqfiscal2725 {

// Letters of an annex element (wealth-tax dictionary).
constexpr int16_t kLettreCategorie = 3102;

class TDonneeAnnexe1 : public TDonneeBase {};
class TDonneeAnnexe2 : public TDonneeBase {};
class TDonneeAnnexe3 : public TDonneeBase {};
class TDonneeAnnexe3_2 : public TDonneeBase {};
class TDonneeEtranger : public TDonneeBase {};
class TDonneeImpot : public TDonneeBase {};
class TDonneeAnnexe4 : public TDonneeBase {
 public:
  // The element's category (letter CATEGORIE), 0 when it has none.
  int32_t getCategorie() const;
  void Transfert(structListeLettres* list, TIndex index, int32_t direction) override;
};

// A list of annex elements and its current element. Each list names its
// current-index accessors after itself (getIndexAnnexe1, setIndexImpot ...).
template <class ElementType>
class TListeElementsISF {
 public:
  using Element = ElementType;
  // The most elements a list holds: its count and its current index are
  // 16-bit numbers.
  static constexpr size_t kNombreMaximum = INT16_MAX;
  int16_t getNbElement() const { return static_cast<int16_t>(elements_.size()); }
  void AjouteElement(const ElementType& element) { elements_.push_back(element); }
  // The letters of the current element; nothing when there is none.
  void TransfertLettres(structListeLettres* list, int32_t direction) {
    if (index_ >= 0 && static_cast<size_t>(index_) < elements_.size()) {
      elements_[static_cast<size_t>(index_)].TransfertLettres(list, direction);
    }
  }
  // The elements themselves, in order.
  std::vector<ElementType>& getElements() { return elements_; }

 protected:
  int16_t index_ = 0;
  std::vector<ElementType> elements_;
};

#define ANNEXE_ISF(Liste, Element, Index)                          \
  class Liste : public TListeElementsISF<Element> {                \
   public:                                                         \
    int16_t getIndex##Index() const { return index_; }             \
    void setIndex##Index(int16_t index) { index_ = index; }        \
  };
ANNEXE_ISF(TDonneeAnnexe1ISF, TDonneeAnnexe1, Annexe1)
ANNEXE_ISF(TDonneeAnnexe2ISF, TDonneeAnnexe2, Annexe2)
ANNEXE_ISF(TDonneeAnnexe3ISF, TDonneeAnnexe3, Annexe3)
ANNEXE_ISF(TDonneeAnnexe3_2ISF, TDonneeAnnexe3_2, Annexe3_2)
ANNEXE_ISF(TDonneeEtrangerISF, TDonneeEtranger, Etranger)
#undef ANNEXE_ISF

// A new list holds its fixed elements, as InitListe makes them.
class TDonneeAnnexe4ISF : public TListeElementsISF<TDonneeAnnexe4> {
 public:
  TDonneeAnnexe4ISF() { InitListe(); }
  int16_t getIndexAnnexe4() const { return index_; }
  void setIndexAnnexe4(int16_t index) { index_ = index; }
  // Starts the list with its fixed elements, one per category 1, 18 and 21.
  void InitListe();
  // The position of the element of that category, -1 when there is none.
  int getElementCateg(int32_t categorie);
  std::vector<TDonneeAnnexe4>& getAnnexe4() { return elements_; }
};

class TDonneeImpotISF : public TListeElementsISF<TDonneeImpot> {
 public:
  int16_t getIndexImpot() const { return index_; }
  void setIndexImpot(int16_t index) { index_ = index; }
  std::vector<TDonneeImpot>& getImpot() { return elements_; }
};

class TDonneeRevenuISF : public TDonneeBase {};

// Everything of the form 2725 held apart from its own values.
struct TAnnexesISF {
  TDonneeAnnexe1ISF annexe1;
  TDonneeAnnexe2ISF annexe2;
  TDonneeAnnexe3ISF annexe3;
  TDonneeAnnexe3_2ISF annexe3_2;
  TDonneeAnnexe4ISF annexe4;
  TDonneeEtrangerISF etranger;
  TDonneeImpotISF impots;
  TDonneeRevenuISF revenus;
};

}  // namespace dmqfiscal2725

// Builds the empty wealth-tax list: mode 0 the form's own entry letters, 1
// the letters of one annex element or of the income part. Appended.
void CreeLettrageDISF(structListeLettres** list, int32_t mode);

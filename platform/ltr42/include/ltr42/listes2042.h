// The item lists of a tax household's form 2042: actual-expense details,
// dependants, single tax-form (IFU) items, deferred incomes, housing and
// business investments and the property amounts carried over from form 2044;
// their list builders and their transfers to and from a letter list.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "zvlist/valeurs.h"
#include "zvlist/zvlist.h"

struct TMoulinetteInfo;

// An item held by letter number. Moving it to a list gives every letter of
// the list the item's value, or none, so that one list refilled from item
// after item carries nothing over from the previous one.
class TElement2042 : public TValeursLettres {
 public:
  void TransfertElement(structListeLettres* list, int32_t direction);
};

class TDetailFrais : public TElement2042 {
 public:
  void init() { Clear(); }
};

// The actual-expense details of a household.
class TFraisReelsInfos {
 public:
  // The details in order; the pointers hold until the next AddFRL.
  std::vector<TDetailFrais*> GetListeDetailsFrais();
  void AddFRL(const TDetailFrais& detail) { details_.push_back(detail); }

 private:
  std::vector<TDetailFrais> details_;
};

class TMajFraisReels {
 public:
  TFraisReelsInfos* GetFraisReelsInfos() { return &infos_; }

 private:
  TFraisReelsInfos infos_;
};

class TPersCharge : public TElement2042 {};

// The dependants of a form 2042, first to last.
class TListePercha {
 public:
  std::list<TPersCharge>& getListePersCharge() { return enfants_; }
  // Appends a copy.
  void AjouteEnfantEntierAlaFin(const TPersCharge& enfant) { enfants_.push_back(enfant); }

 private:
  std::list<TPersCharge> enfants_;
};

// One single tax-form item: the paying institution and its amounts.
struct TDonneeUnIFU {
  char etablissement[88];
  double montants[14];
};
static_assert(sizeof(TDonneeUnIFU) == 200, "an IFU item is a 200-byte record");
using TDonneeIFU = std::vector<TDonneeUnIFU>;

class TRevenuDiffere : public TElement2042 {};

// The income-tax parameters of a study, as the investments are built with.
struct TParamIR {};

// An investment: empty when none of its letters has a value.
class TInvestissement2042 : public TElement2042 {
 public:
  explicit TInvestissement2042(const TParamIR* param) : param_(param) {}
  virtual ~TInvestissement2042() = default;
  TInvestissement2042(const TInvestissement2042&) = default;
  TInvestissement2042& operator=(const TInvestissement2042&) = default;
  bool estVide() const;
  const TParamIR* getParamIR() const { return param_; }
  // Brings values of an older release to the current letters. This
  // stand-in rebuilds the list (ConvertitListe).
  virtual void moulinette(const TMoulinetteInfo& info);

 private:
  const TParamIR* param_;
};
class TInvestissementLogement : public TInvestissement2042 {
 public:
  using TInvestissement2042::TInvestissement2042;
};
class TInvestissementEntreprise : public TInvestissement2042 {
 public:
  using TInvestissement2042::TInvestissement2042;
};

// Property amounts of form 2044 carried to form 2042: a 216-byte record.
struct TPropriete2044Pour2042 {
  double montants[27];
};
static_assert(sizeof(TPropriete2044Pour2042) == 216, "a carried property record is 216 bytes");

// Builders: the list of the form (every letter of the dictionary, the
// results included) and of each kind of item, one letter without value per
// letter, appended. The mode is the callers' fixed value.
void CreeLettrageD2042(structListeLettres** list, int32_t mode);
void CreeLettrageFRL(structListeLettres** list, int32_t mode);
void CreeLettragePerchas(structListeLettres** list, int32_t mode);
void CreeLettrageIFU(structListeLettres** list, int32_t mode);
void CreeLettrageRevDiff(structListeLettres** list, int32_t mode);
void CreeLettrageInvLogement(structListeLettres** list, int32_t mode);
void CreeLettrageInvEntreprise(structListeLettres** list, int32_t mode);
void CreeLettragePROP4442(structListeLettres** list, int32_t mode);

// Transfers: direction 1 the item to the list, 0 the list to the item. A null
// item, or an IFU index outside the data, does nothing.
void TransfertFraisReel(structListeLettres* list, TDetailFrais* detail, int32_t direction);
void TransfertPCH(structListeLettres* list, TPersCharge* enfant, int32_t direction);
void TransfertIFU(structListeLettres* list, TDonneeIFU* ifu, int32_t index, int32_t direction);
void TransfertUnIFU(structListeLettres* list, TDonneeUnIFU* ifu, int32_t direction);
void TransfertRevenusDifferes(structListeLettres* list, TRevenuDiffere* revenu, int32_t direction);
void TransfertInvestissementsLogement(structListeLettres* list, TInvestissementLogement* investissement,
                                      int32_t direction);
void TransfertInvestissementsEntreprise(structListeLettres* list, TInvestissementEntreprise* investissement,
                                        int32_t direction);
void TransfertPropriete2044Pour2042(structListeLettres* list, TPropriete2044Pour2042* propriete, int32_t direction);

/*
 * Builds the letter lists of the form's item kinds and moves values between such a list and one
 * item. Each builder appends the letters of a fixed table, without values. The transfers take two
 * routes: items that hold their values by letter number hand the whole list to TElement2042, while
 * the plain records are matched letter by letter. For those records an amount's place is its
 * letter's place in the table, so reordering a table would move values to other amounts.
 */
#include "ltr42/listes2042.h"

#include "ltr42/ltr42.h"
#include "ltr42/travaux_formulaires.h"

namespace {

// Letters of each kind of item (named in the 2042 dictionary).
constexpr int16_t kFraisReels[] = {200, 201, 202};
constexpr int16_t kPersCharge[] = {210, 211, 212};
constexpr int16_t kIfuEtablissement = 220;
// One letter per amount of the record, in the record's order.
constexpr int16_t kIfuMontants[] = {221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234};
constexpr int16_t kRevDiff[] = {250, 251, 252};
constexpr int16_t kInvLogement[] = {260, 261, 262, 9083, 9089, 9127, 9132, 10274};
constexpr int16_t kInvEntreprise[] = {270, 271, 272};
constexpr int16_t kPropriete[] = {280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293,
                                  294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306};
// transfertMontants takes its bound from the letter table alone: a longer table would make it
// reach past the record's amounts, and a shorter one would leave the last amounts unmoved.
static_assert(sizeof kIfuMontants / sizeof kIfuMontants[0] == sizeof TDonneeUnIFU::montants / sizeof(double),
              "every amount of an IFU item has its letter");
static_assert(sizeof kPropriete / sizeof kPropriete[0] == sizeof TPropriete2044Pour2042::montants / sizeof(double),
              "every amount of a carried property record has its letter");

// The count comes from the array's type, so these tables need no closing 0.
template <size_t N>
void creeListeItem(structListeLettres** list, const int16_t (&numeros)[N]) {
  if (list == nullptr) return;
  for (int16_t numero : numeros) AjouteLettre(list, numero, nullptr, 0, 0, 1, 0);
}

// Amount `i` of a plain record goes with letter numeros[i].
template <size_t N>
void transfertMontants(structListeLettres* l, double* montants, const int16_t (&numeros)[N], int32_t direction) {
  // For example, letter 223 is kIfuMontants[2] and so moves montants[2]. A letter that is not in
  // the table matches nothing and keeps its text.
  for (size_t i = 0; i < N; ++i) {
    if (l->numero == numeros[i]) TransfertDouble(&montants[i], l->texte, direction);
  }
}

// True when none of those letters has a non-empty value.
template <size_t N>
bool sansValeur(const TValeursLettres& objet, const int16_t (&numeros)[N]) {
  for (int16_t numero : numeros) {
    const std::string* valeur = objet.Get(numero);
    // A letter held with an empty text counts as having no value, but a text of "0" counts as one.
    if (valeur != nullptr && !valeur->empty()) return false;
  }
  return true;
}

}  // namespace

void TElement2042::TransfertElement(structListeLettres* list, int32_t direction) {
  TransfertToutesLettres(list, direction);
}

std::vector<TDetailFrais*> TFraisReelsInfos::GetListeDetailsFrais() {
  std::vector<TDetailFrais*> liste;
  // The loop variable is a reference, so the pointers designate the stored details; with a copy
  // they would dangle.
  for (TDetailFrais& detail : details_) liste.push_back(&detail);
  return liste;
}

bool TInvestissement2042::estVide() const {
  // Both tables are searched whichever kind of investment this is. A value under a letter outside
  // the two tables does not keep the investment from being empty.
  return sansValeur(*this, kInvLogement) && sansValeur(*this, kInvEntreprise);
}

// The conversion may replace the caller's list through info.liste, while the values held here stay
// as they are. As the class is polymorphic, typeid(*this) records the derived kind, such as
// TInvestissementLogement.
void TInvestissement2042::moulinette(const TMoulinetteInfo& info) {
  ConvertitListe(info);
  ltr42::travaux::EnregistreConversion(this, typeid(*this), info.versionDossier, info.miseAJourAutoEtatCivil, Count());
}

void CreeLettrageFRL(structListeLettres** list, int32_t) { creeListeItem(list, kFraisReels); }
void CreeLettragePerchas(structListeLettres** list, int32_t) { creeListeItem(list, kPersCharge); }
void CreeLettrageIFU(structListeLettres** list, int32_t) {
  // The institution's letter comes first, then the 14 amounts, 15 letters in all. This append
  // needs its own null test because creeListeItem guards only its own.
  if (list != nullptr) AjouteLettre(list, kIfuEtablissement, nullptr, 0, 0, 1, 0);
  creeListeItem(list, kIfuMontants);
}
void CreeLettrageRevDiff(structListeLettres** list, int32_t) { creeListeItem(list, kRevDiff); }
void CreeLettrageInvLogement(structListeLettres** list, int32_t) { creeListeItem(list, kInvLogement); }
void CreeLettrageInvEntreprise(structListeLettres** list, int32_t) { creeListeItem(list, kInvEntreprise); }
void CreeLettragePROP4442(structListeLettres** list, int32_t) { creeListeItem(list, kPropriete); }

void TransfertFraisReel(structListeLettres* list, TDetailFrais* detail, int32_t direction) {
  if (detail != nullptr) detail->TransfertElement(list, direction);
}
void TransfertPCH(structListeLettres* list, TPersCharge* enfant, int32_t direction) {
  if (enfant != nullptr) enfant->TransfertElement(list, direction);
}
void TransfertRevenusDifferes(structListeLettres* list, TRevenuDiffere* revenu, int32_t direction) {
  if (revenu != nullptr) revenu->TransfertElement(list, direction);
}
void TransfertInvestissementsLogement(structListeLettres* list, TInvestissementLogement* investissement,
                                      int32_t direction) {
  if (investissement != nullptr) investissement->TransfertElement(list, direction);
}
void TransfertInvestissementsEntreprise(structListeLettres* list, TInvestissementEntreprise* investissement,
                                        int32_t direction) {
  if (investissement != nullptr) investissement->TransfertElement(list, direction);
}

void TransfertUnIFU(structListeLettres* list, TDonneeUnIFU* ifu, int32_t direction) {
  if (ifu == nullptr) return;
  // The list is walked once, in whatever order its letters stand, and a letter that occurs twice
  // is moved twice.
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (l->numero == kIfuEtablissement) {
      TransfertChaine(ifu->etablissement, l->texte, direction, sizeof ifu->etablissement);
    }
    transfertMontants(l, ifu->montants, kIfuMontants, direction);
  }
}

void TransfertIFU(structListeLettres* list, TDonneeIFU* ifu, int32_t index, int32_t direction) {
  // The null test comes first because the size is read from the data. With 3 items, indexes 0 to 2
  // pass and 3 does nothing; empty data refuses every index.
  if (ifu == nullptr || index < 0 || static_cast<size_t>(index) >= ifu->size()) return;
  TransfertUnIFU(list, &(*ifu)[static_cast<size_t>(index)], direction);
}

void TransfertPropriete2044Pour2042(structListeLettres* list, TPropriete2044Pour2042* propriete, int32_t direction) {
  if (propriete == nullptr) return;
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    // Letters 280 to 306 go with montants[0] to montants[26].
    transfertMontants(l, propriete->montants, kPropriete, direction);
  }
}

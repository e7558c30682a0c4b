/*
 * Stores a list's texts in the 2044 form and builds its letter lists. Loan items and the form's
 * first loan use different numbers for the same three facts, so Transfert renumbers letters on
 * their way into the form; the other way, the base class handles them unchanged.
 */
#include "vtqdonnee/formulaire_2044.h"

#include <iterator>

namespace {
// The form's own letters, then its loans 1 to 8 (date, amount, lender).
constexpr int16_t kLettresFormulaire2044[] = {2001, 2002, 2003, 2122, 2123, 2318, 2179, 2180, 2181, 2007,
                                              2008, 2009, 2185, 2186, 2187, 2188, 2189, 2190, 2191, 2192,
                                              2193, 2194, 2195, 2196, 2197, 2198, 2199, 2200, 2201, 2202};
constexpr int16_t kLettresElement2044[] = {2004, 2005, 2006, 2010, 2011, 2012, 2013};
// A loan item's date, amount and lender, then the form's first loan's.
constexpr int16_t kLettresEmprunt[] = {2004, 2005, 2006};
constexpr int16_t kLettresPremierEmprunt[] = {2179, 2180, 2181};

// The two arrays pair by position: 2005 becomes 2180, while a number outside the first array, such
// as 2122, comes back as it is.
int16_t LettreDuFormulaire(int16_t numero) {
  for (size_t i = 0; i < std::size(kLettresEmprunt); ++i) {
    if (numero == kLettresEmprunt[i]) return kLettresPremierEmprunt[i];
  }
  return numero;
}
}  // namespace

void TDeclaration2044::Transfert(structListeLettres* list, TIndex index, int32_t direction) {
  if (direction == kChampVersTexte) {
    TDonneeBaseGuid::Transfert(list, index, direction);
    return;
  }
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    // A letter without a text changes nothing. Letters 2004 and 2179 both set 2179.
    if (l->texte != nullptr) Set(LettreDuFormulaire(l->numero), l->texte);
  }
}

void CreeLettrageD2044(structListeLettres** list, int32_t mode) {
  if (list == nullptr) return;
  const int16_t* debut = mode == 0 ? std::begin(kLettresFormulaire2044) : std::begin(kLettresElement2044);
  const int16_t* fin = mode == 0 ? std::end(kLettresFormulaire2044) : std::end(kLettresElement2044);
  for (const int16_t* n = debut; n != fin; ++n) AjouteLettre(list, *n, nullptr, 0, 0, 1, 0);
}

/*
 * Derives the 2725 form's name lookups and its letter lists from one table. The prefix "RES_" in a
 * name is what sorts a letter into the results list rather than the entry list, so a new letter
 * needs only its row here, named accordingly.
 */
#include "vtqdonnee/donnee_2725.h"

#include <cstring>
#include <typeinfo>

#include "ltr42/travaux_formulaires.h"

namespace {

// The row numbered 0 ends the table for creeListe; rows placed after it would not be listed.
constexpr TDetailLettrage kLettresISF[] = {
    // Assets and liabilities
    {3001, "RESIDENCEPRINCIPALE"},
    {3002, "AUTRESIMMEUBLES"},
    {3003, "BIENSPROFESSIONNELS"},
    {3004, "VALEURSMOBILIERES"},
    {3005, "LIQUIDITES"},
    {3006, "ASSURANCEVIE"},
    {3007, "MEUBLES"},
    {3008, "AUTRESBIENS"},
    {3009, "DETTES"},
    // Reductions
    {3020, "DONSORGANISMES"},
    {3021, "INVESTISSEMENTSPME"},
    {3022, "NBPERSONNESCHARGE"},
    // Letters of an annex element and of the income part
    {3100, "DESIGNATION"},
    {3101, "VALEUR"},
    {3102, "CATEGORIE"},
    {3103, "MONTANTIMPOT"},
    {3104, "REVENUS"},
    // Results of the computation
    {13001, "RES_ActifBrut"},
    {13002, "RES_PassifDeductible"},
    {13003, "RES_ActifNetTaxable"},
    {13004, "RES_ImpotBrut"},
    {13005, "RES_Reductions"},
    {13006, "RES_Plafonnement"},
    {13007, "RES_ImpotNet"},
    {0, nullptr},
};

void creeListe(structListeLettres** list, bool resultats) {
  if (list == nullptr) return;
  for (const TDetailLettrage* e = kLettresISF; e->numero != 0; ++e) {
    // Keeps the rows whose prefix test equals the flag: with true, "RES_ImpotNet" is added and
    // "VALEUR" is not; with false, the reverse.
    if ((std::strncmp(e->nom, "RES_", 4) == 0) == resultats) AjouteLettre(list, e->numero, nullptr, 0, 0, 1, 0);
  }
}

}  // namespace

const TDictionnaireLettrage& DictionnaireISF() {
  // Built from the table on the first call, then shared by later ones.
  static const TDictionnaireLettrage dictionnaire(kLettresISF);
  return dictionnaire;
}

int32_t LettrageISF_GetNom(int16_t numero, char* buffer, int32_t size) {
  return DictionnaireISF().GetNom(numero, buffer, size);
}

int16_t StringAsIdISF(const char* nom) { return DictionnaireISF().Numero(nom); }

void TCreerLettrage_Don2725::Execute(structListeLettres** list, bool) { creeListe(list, false); }
void TCreerLettrage_Res2725::Execute(structListeLettres** list, bool) { creeListe(list, true); }

void TDonnee2725::moulinette(const TMoulinetteInfo& info) {
  // Converted first, so that the Count() recorded below is the one after the conversion.
  ConvertitListe(info);
  ltr42::travaux::EnregistreConversion(this, typeid(*this), info.versionDossier, info.miseAJourAutoEtatCivil,
                                       Count());
}

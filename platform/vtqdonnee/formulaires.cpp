#include "vtqdonnee/formulaires.h"

namespace {

// A few letters of each form: what the exchange of studies needs to name and
// number them; the forms' own libraries hold the full lists.
constexpr TDetailLettrage kLettres2035[] = {
    {1, "RECETTES"}, {2, "DEBOURS"}, {3, "HONORAIRESRETROCEDES"}, {4, "ACHATS"}, {5, "BENEFICE"}, {0, nullptr}};
constexpr TDetailLettrage kLettres2044[] = {
    {2001, "LOYERSBRUTS"}, {2002, "FRAISGESTION"}, {2003, "PRIMESASSURANCE"}, {2004, "EmpDate1"},
    {2005, "EmpMontant1"}, {2006, "EmpEntr1"},     {2122, "JourSignature"},   {2123, "MoisSignature"},
    {2318, "AnneeSignature"},
    // Letters of a property, a loan or a works item
    {2010, "AdresseBien"}, {2011, "LoyerBien"}, {2012, "NatureTravaux"}, {2013, "MontantTravaux"}, {0, nullptr}};
constexpr TDetailLettrage kLettres2047[] = {
    {2501, "SALAIRESETRANGER"}, {2502, "PENSIONSETRANGER"}, {2503, "DIVIDENDESETRANGER"},
    // Letters of one foreign income
    {2520, "REV_Libelle"}, {2521, "REV_Pays"}, {2522, "REV_MontantRevenuEtranger"}, {2523, "REV_ImpotEtranger"}, {0, nullptr}};
constexpr TDetailLettrage kLettres2072[] = {
    {2701, "DENOMINATION"}, {2702, "LOYERS"}, {2703, "CHARGES"}, {2704, "RESULTAT"}, {0, nullptr}};
constexpr TDetailLettrage kLettres2074[] = {
    {3600, "Ligne902Gain"}, {3601, "Ligne902Perte"}, {3912, "TotalCessionsCalculIF"}, {3949, "TotalCessions"},
    {4062, "PVReportNomSociete"},
    // Letters of one disposal
    {3700, "NomTitre"}, {3701, "PrixCession"}, {3702, "PrixAcquisition"}, {0, nullptr}};
constexpr TDetailLettrage kLettresBF[] = {
    {4501, "REVENUSN"}, {4502, "IMPOTSN"}, {4503, "PLAFONDN"}, {4504, "RESTITUTION"}, {0, nullptr}};
constexpr TDetailLettrage kLettresEC[] = {
    {5001, "NOM_V"},           {5002, "PRENOM_V"},      {5003, "DATENAISSANCE_V"}, {5004, "NOM_C"},
    {5005, "PRENOM_C"},        {5006, "DATENAISSANCE_C"}, {5007, "ADRESSE"},       {5008, "CODEPOSTAL"},
    {5009, "VILLE"},           {5010, "SITUATIONFAMILLE"}, {0, nullptr}};

}  // namespace

#define DICTIONNAIRE(Suffixe, Table, NomDe, AsId)                                                 \
  const TDictionnaireLettrage& Dictionnaire##Suffixe() {                                         \
    static const TDictionnaireLettrage dictionnaire(Table);                                      \
    return dictionnaire;                                                                         \
  }                                                                                              \
  int32_t NomDe(int16_t numero, char* buffer, int32_t size) {                                    \
    return Dictionnaire##Suffixe().GetNom(numero, buffer, size);                                 \
  }                                                                                              \
  int16_t AsId(const char* nom) { return Dictionnaire##Suffixe().Numero(nom); }

DICTIONNAIRE(2035, kLettres2035, Lettrage2035_GetNom, StringAsId35)
DICTIONNAIRE(2044, kLettres2044, Lettrage2044_GetNom, StringAsId44)
DICTIONNAIRE(2047, kLettres2047, Lettrage2047_GetNom, StringAsId47)
DICTIONNAIRE(2072, kLettres2072, Lettrage2072_GetNom, StringAsId72)
DICTIONNAIRE(2074, kLettres2074, Lettrage2074_GetNom, StringAsId74)
DICTIONNAIRE(BF, kLettresBF, LettrageBF_GetNom, StringAsIdBF)
DICTIONNAIRE(EC, kLettresEC, LettrageEC_GetNom, StringAsIdEC)
#undef DICTIONNAIRE

void TCreerLettrage_EC::Execute(structListeLettres** list, bool) { DictionnaireEC().CreeListe(list); }

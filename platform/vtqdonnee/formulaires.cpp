/*
 * Maps letter numbers to letter names and back for seven sets of form letters. Each set has a
 * constant table, and a macro turns that table into one shared dictionary with a lookup in each
 * direction. A number or a name therefore goes through the set's accessor to a dictionary that is
 * built on first use and handed out as const. The builders of empty lists start from the same
 * dictionaries, as TCreerLettrage_EC does at the end, so a row added to a table reaches the
 * lookups and the lists together. No order of calls is needed.
 */
#include "vtqdonnee/formulaires.h"

namespace {

// A few letters of each form: what the exchange of studies needs to name and
// number them; the forms' own libraries hold the full lists.
constexpr TDetailLettrage kLettres2035[] = {
    {1, "RECETTES"}, {2, "DEBOURS"}, {3, "HONORAIRESRETROCEDES"}, {4, "ACHATS"}, {5, "BENEFICE"}, {0, nullptr}};
// The numbers of the loans follow no single formula, so look them up by name rather than computing
// them. Loan 1 starts at 2179 and loan 2 at 2007; only loans 3 to 8 are regular, with the date at
// 2185 + 3 * (n - 3), which gives 2200 for loan 8. The names without a digit, 2004 to 2006, are
// separate letters for one loan taken as an item, not another spelling of loan 1.
constexpr TDetailLettrage kLettres2044[] = {
    {2001, "LOYERSBRUTS"}, {2002, "FRAISGESTION"}, {2003, "PRIMESASSURANCE"},
    {2122, "JourSignature"}, {2123, "MoisSignature"}, {2318, "AnneeSignature"},
    // The form's loans 1 to 8: date, amount and lender
    {2179, "DateEmprunt1"}, {2180, "MontantEmprunt1"}, {2181, "OrganismeEmprunt1"},
    {2007, "DateEmprunt2"}, {2008, "MontantEmprunt2"}, {2009, "OrganismeEmprunt2"},
    {2185, "DateEmprunt3"}, {2186, "MontantEmprunt3"}, {2187, "OrganismeEmprunt3"},
    {2188, "DateEmprunt4"}, {2189, "MontantEmprunt4"}, {2190, "OrganismeEmprunt4"},
    {2191, "DateEmprunt5"}, {2192, "MontantEmprunt5"}, {2193, "OrganismeEmprunt5"},
    {2194, "DateEmprunt6"}, {2195, "MontantEmprunt6"}, {2196, "OrganismeEmprunt6"},
    {2197, "DateEmprunt7"}, {2198, "MontantEmprunt7"}, {2199, "OrganismeEmprunt7"},
    {2200, "DateEmprunt8"}, {2201, "MontantEmprunt8"}, {2202, "OrganismeEmprunt8"},
    // Letters of a property, a loan or a works item
    {2004, "DateEmprunt"}, {2005, "MontantEmprunt"}, {2006, "OrganismeEmprunt"},
    {2010, "AdresseBien"}, {2011, "LoyerBien"}, {2012, "NatureTravaux"}, {2013, "MontantTravaux"}, {0, nullptr}};
// Two groups share this table: 2501 to 2503 belong to the form as a whole, while the four REV_
// letters match the four fields of a TRevenu2047. The same four numbers serve every income, so the
// income's position in its list has to come from elsewhere, namely the index.
constexpr TDetailLettrage kLettres2047[] = {
    {2501, "SALAIRESETRANGER"}, {2502, "PENSIONSETRANGER"}, {2503, "DIVIDENDESETRANGER"},
    // Letters of one foreign income
    {2520, "REV_Libelle"}, {2521, "REV_Pays"}, {2522, "REV_MontantRevenuEtranger"}, {2523, "REV_ImpotEtranger"}, {0, nullptr}};
// The row {0, nullptr} closes this table like the others, so no letter can take the number 0 and
// new rows go before it. Row order counts too, because the empty form-2072 list follows it.
constexpr TDetailLettrage kLettres2072[] = {
    {2701, "DENOMINATION"}, {2702, "LOYERS"}, {2703, "CHARGES"}, {2704, "RESULTAT"}, {0, nullptr}};
// Rows are grouped by subject and not sorted by number: 3815 stands between 3603 and 3190. For
// year n the loss set off is 4119 + n and the loss remaining is 4138 + n, so year 9 gives 4128 and
// 4147. The first series stops at year 9 while the second goes to 10; carrying the first one step
// further would give 4129, which is PS_GainNetApresImputation.
constexpr TDetailLettrage kLettres2074[] = {
    // Lines of the form
    {3600, "Ligne902Gain"}, {3601, "Ligne902Perte"}, {3602, "Ligne903Gain"}, {3603, "Ligne903Perte"},
    {3815, "Ligne903_2Gain"}, {3816, "Ligne903_2Perte"}, {3190, "Ligne904Gain"}, {3191, "Ligne904Perte"},
    {3192, "Ligne905Gain"}, {3193, "Ligne905Perte"}, {3194, "Ligne906Gain"}, {3195, "Ligne906Perte"},
    {3708, "Ligne911"},
    // Disposals
    {3949, "MontantTotalCessions"}, {3950, "DepassementSeuilCessions"}, {3951, "ForcageDepassementSeuilCessions"},
    {3912, "MontantTotalCessionsCalculIF"}, {3910, "MontantCessionsVMCalculIF"},
    {3946, "MontantCessionsVMCalculIFMixte"}, {3954, "MontantTotalCessionsCalculIFMixte"},
    // Deferred gains whose deferral has expired
    {4062, "PVReportNomSociete"}, {4063, "PVReportNomSocieteRecue"}, {4064, "PVReportJourEchange"},
    {4065, "PVReportMoisEchange"}, {4066, "PVReportAnneeEchange"}, {4067, "PVReportNatureOperation"},
    {4068, "PVReportAvantExpiration"}, {4069, "PVReportNbTitresRecus"}, {4070, "PVReportNbTitresRecusCedes"},
    {4071, "PVReportMontantImposable"}, {4072, "PVReportReliquat"}, {4073, "PVReportTotalExpire"},
    {4074, "PVReportTotalReliquat"}, {4151, "PVReportTotalExpireEchange"}, {4152, "PVReportExpireRemploi"},
    // Bases of the social contributions and losses set against them
    {4098, "PS_BaseVMCalculContribuable"}, {4099, "PS_BaseVMCalculIF"}, {4100, "PS_BasePEAGainTaux1"},
    {4101, "PS_BaseTotalGainsTaux1"}, {4102, "PS_BaseTotalPertesTaux1"}, {4103, "PS_BaseGainsOptionsBSPCE"},
    {4104, "PS_BasePVReportExpire"}, {4105, "PS_BaseOperationsTaxablesGain"},
    {4106, "PS_BaseOperationsTaxablesPerte"}, {4107, "PS_TotalBaseAvantCompensation1"},
    {4108, "PS_TotalBaseAvantCompensation2"}, {4109, "PS_TotalBaseApresCompensation"},
    {4110, "PS_TotalPertesImputees"}, {4111, "IR_TotalPertesImputees"},
    {4138, "PS_GainNetAvantImputation"}, {4129, "PS_GainNetApresImputation"},
    {4120, "PS_ImputationPerteAnnee1"}, {4121, "PS_ImputationPerteAnnee2"}, {4122, "PS_ImputationPerteAnnee3"},
    {4123, "PS_ImputationPerteAnnee4"},
    {4124, "PS_ImputationPerteAnnee5"}, {4125, "PS_ImputationPerteAnnee6"}, {4126, "PS_ImputationPerteAnnee7"},
    {4127, "PS_ImputationPerteAnnee8"}, {4128, "PS_ImputationPerteAnnee9"},
    {4139, "PS_PerteRestanteAnnee1"}, {4140, "PS_PerteRestanteAnnee2"}, {4141, "PS_PerteRestanteAnnee3"},
    {4142, "PS_PerteRestanteAnnee4"}, {4143, "PS_PerteRestanteAnnee5"},
    {4144, "PS_PerteRestanteAnnee6"}, {4145, "PS_PerteRestanteAnnee7"}, {4146, "PS_PerteRestanteAnnee8"},
    {4147, "PS_PerteRestanteAnnee9"}, {4148, "PS_PerteRestanteAnnee10"},
    // Amounts carried to form 2042
    {4113, "Report2042_GainsSalaires1"}, {4114, "Report2042_GainsSalaires2"}, {4115, "Report2042_GainsCapitalRisque"},
    {4116, "Report2042_AbattementDetentionPV"}, {4117, "Report2042_AbattementDetentionMV"},
    {4118, "Report2042_ExonerationImpatriePV"}, {4119, "Report2042_ExonerationImpatrieMV"},
    // Letters of one disposal
    {3700, "NomTitre"}, {3701, "PrixCession"}, {3702, "PrixAcquisition"}, {0, nullptr}};
// No number stands in two of these tables, yet a lookup consults just its own form's dictionary,
// so 4501 has to go to LettrageBF_GetNom and not to another form's function.
constexpr TDetailLettrage kLettresBF[] = {
    {4501, "REVENUSN"}, {4502, "IMPOTSN"}, {4503, "PLAFONDN"}, {4504, "RESTITUTION"}, {0, nullptr}};
// The names ending in _V and _C hold the same three details for two persons; the address and
// family situation appear once, without a suffix.
constexpr TDetailLettrage kLettresEC[] = {
    {5001, "NOM_V"},           {5002, "PRENOM_V"},      {5003, "DATENAISSANCE_V"}, {5004, "NOM_C"},
    {5005, "PRENOM_C"},        {5006, "DATENAISSANCE_C"}, {5007, "ADRESSE"},       {5008, "CODEPOSTAL"},
    {5009, "VILLE"},           {5010, "SITUATIONFAMILLE"}, {0, nullptr}};

}  // namespace

// Suffixe is pasted into the accessor's name, and Table must be one of the arrays above. The
// dictionary is a local static: it is built at the first call, once even if several threads arrive
// together, and a caller running during the start-up of another file still gets a complete one.
// Both lookups go through the accessor for that reason, instead of keeping a dictionary of their
// own.
#define DICTIONNAIRE(Suffixe, Table, NomDe, AsId)                                                 \
  const TDictionnaireLettrage& Dictionnaire##Suffixe() {                                         \
    static const TDictionnaireLettrage dictionnaire(Table);                                      \
    return dictionnaire;                                                                         \
  }                                                                                              \
  int32_t NomDe(int16_t numero, char* buffer, int32_t size) {                                    \
    return Dictionnaire##Suffixe().GetNom(numero, buffer, size);                                 \
  }                                                                                              \
  int16_t AsId(const char* nom) { return Dictionnaire##Suffixe().Numero(nom); }

// These lines stand outside the unnamed namespace so that other files can link to the functions.
// The 2044 line, for example, defines Dictionnaire2044, Lettrage2044_GetNom and StringAsId44;
// StringAsId44("DateEmprunt3") looks up 2185, and Lettrage2044_GetNom goes from 2185 back to the
// name. Each line expands to whole function definitions, hence no semicolon.
DICTIONNAIRE(2035, kLettres2035, Lettrage2035_GetNom, StringAsId35)
DICTIONNAIRE(2044, kLettres2044, Lettrage2044_GetNom, StringAsId44)
DICTIONNAIRE(2047, kLettres2047, Lettrage2047_GetNom, StringAsId47)
DICTIONNAIRE(2072, kLettres2072, Lettrage2072_GetNom, StringAsId72)
DICTIONNAIRE(2074, kLettres2074, Lettrage2074_GetNom, StringAsId74)
DICTIONNAIRE(BF, kLettresBF, LettrageBF_GetNom, StringAsIdBF)
DICTIONNAIRE(EC, kLettresEC, LettrageEC_GetNom, StringAsIdEC)
#undef DICTIONNAIRE

void TCreerLettrage_EC::Execute(structListeLettres** list, bool) { DictionnaireEC().CreeListe(list); }

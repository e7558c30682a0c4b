// Tables of the letters retired by each past release. Each row names the
// retired letter in full (form prefix included) and the current letter that
// took its place, by its name in the dictionary of the same form; the number
// under which a migrated value is added is that letter's number in the
// dictionary. A group is a retired prefix and a current prefix with their
// rows' suffixes (a row's current suffix is its retired one unless it gives
// another); a plain row is a group of one empty suffix. The tables are data
// known when the library is built, and so are checked then: the row count of
// each, that no retired name occurs twice, within a table or across them, and
// that no current letter takes up two retired ones.
#include "vtqtransfer/TRepriseLettrage.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "dictionnaires_formulaires.h"
#include "reprise_lettrage.h"
#include "zvlist/zvlist.h"

namespace {

using vtqtransfer::LettreRetiree;
using vtqtransfer::Release;

struct Ligne {
  const char* suffixe;
  const char* actuel = nullptr;  // the current letter's suffix when it differs

  constexpr const char* suffixeActuel() const { return actuel != nullptr ? actuel : suffixe; }
};

struct Groupe {
  const char* prefixe;
  const char* actuel;
  std::initializer_list<Ligne> lignes;
};

// clang-format off
// Suffix lists that recur.
#define UN {{""}}
#define VCP {{"V"}, {"C"}, {"P"}}
#define Q432 {{"4"}, {"3"}, {"2"}}
#define RANGS5 {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}
#define RANGS5_DESC {{"5"}, {"4"}, {"3"}, {"2"}, {"1"}}
#define RANGS6 {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}
#define RANGS15 {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}, {"10"}, {"11"}, {"12"}, {"13"}, \
                 {"14"}, {"15"}}

constexpr Groupe kPLF2008[] = {
    {"ID42_PretsEtudiantNouveauFoyer", "PRETETUDIANT_NOUVEAUFOYER", UN},
    {"ID42_INVDOMTOMLOGTTAUXRP", "INVOUTREMERLOGT_TAUXRP", UN},
};

constexpr Groupe kLF2008[] = {
    {"ID42_BARSIMULATIONLIBELLE", "SIMULATIONBAREME_LIBELLE", UN},
    {"ID42_PlafondPERPUsagePersonnel", "PLAFONDPERP_USAGEPERSONNEL", UN},
    {"ID42_REPORTDONSPARTICULIERS", "REPORTDONSPARTICULIERS_ANNEE", RANGS5},
    {"ID42_REPORTINVZRRREHABILITATION", "REPORTZRR_REHABILITATION", UN},
    {"ID42_REPORTINVZRRNEUF_T25", "REPORTZRR_NEUF_TAUX25", UN},
    {"ID42_BAPV16_", "BA_PVTAUX16_", VCP},
    {"ID42_BICPV16_", "BIC_PVTAUX16_", VCP},
    {"ID42_BICNPPV16_", "BICNP_PVTAUX16_", VCP},
    {"ID42_BNCPV16_", "BNC_PVTAUX16_", VCP},
    {"ID42_RES_ReportDons", "RES_ReportDonsAnnee", RANGS5_DESC},
    {"ID42_RES_BIC_Pla_Report", "RES_ReportPlafondBICAnnee", RANGS5_DESC},
    {"ID42_RES_ReportReductionMecenatEntreprisesOut", "RES_ReportMecenatEntreprisesAnnee", RANGS5},
};

constexpr Groupe kPLF2009[] = {
    // The four life annuities were the annuitant's age brackets.
    {"ID42_RENTEVIAGER", "RENTESVIAGERES_", {{"1", "MOINS50"}, {"2", "50A59"}, {"3", "60A69"}, {"4", "PLUS69"}}},
    {"ID42_FONDEFANT", "DEFICITSANTERIEURS", UN},  // property deficits of earlier years
    {"ID42_REPORTREDUCTIONUI", "REPORTREDUCTION_UI", UN},
};

constexpr Groupe kLF2010[] = {
    {"ID42_MICROBICLOG_", "MICROBIC_LOCMEUBLEE_", VCP},
    {"ID42_MICROBICNPLOG_", "MICROBICNP_LOCMEUBLEE_", VCP},
    {"ID42_INVDOMTOMLOGPLAFTDECLARE15", "INVOUTREMERLOGT_PLAFONDDECLARE15", UN},
    {"ID42_INVDOMTOMLOGPLAFTDECLARE_Avant2010_15", "INVOUTREMERLOGT_PLAFONDDECLARE15_AVANT2010", UN},
    // Incomes taxed by the quotient system: by beneficiary, then quotient
    {"ID42_SALDIFF_VQ", "SALDIFF_V_QUOTIENT", Q432},
    {"ID42_SALDIFF_CQ", "SALDIFF_C_QUOTIENT", Q432},
    {"ID42_SALDIFF_P1Q", "SALDIFF_P1_QUOTIENT", Q432},
    {"ID42_SALDIFF_P2Q", "SALDIFF_P2_QUOTIENT", Q432},
    {"ID42_PENSDIFF_VQ", "PENSDIFF_V_QUOTIENT", Q432},
    {"ID42_PENSDIFF_CQ", "PENSDIFF_C_QUOTIENT", Q432},
    {"ID42_PENSDIFF_P1Q", "PENSDIFF_P1_QUOTIENT", Q432},
    {"ID42_PENSDIFF_P2Q", "PENSDIFF_P2_QUOTIENT", Q432},
    {"ID42_PENSALIMDIFF_VQ", "PENSALIMDIFF_V_QUOTIENT", Q432},
    {"ID42_PENSALIMDIFF_CQ", "PENSALIMDIFF_C_QUOTIENT", Q432},
    {"ID42_PENSALIMDIFF_P1Q", "PENSALIMDIFF_P1_QUOTIENT", Q432},
    {"ID42_PENSALIMDIFF_P2Q", "PENSALIMDIFF_P2_QUOTIENT", Q432},
    {"ID42_BAREELABAT_VQ", "BAREELABAT_V_QUOTIENT", Q432},
    {"ID42_BAREELABAT_CQ", "BAREELABAT_C_QUOTIENT", Q432},
    {"ID42_BAREELABAT_PQ", "BAREELABAT_P_QUOTIENT", Q432},
    {"ID42_BAREELSSABAT_VQ", "BAREELSSABAT_V_QUOTIENT", Q432},
    {"ID42_BAREELSSABAT_CQ", "BAREELSSABAT_C_QUOTIENT", Q432},
    {"ID42_BAREELSSABAT_PQ", "BAREELSSABAT_P_QUOTIENT", Q432},
    {"ID42_BICREELABAT_VQ", "BICREELABAT_V_QUOTIENT", Q432},
    {"ID42_BICREELABAT_CQ", "BICREELABAT_C_QUOTIENT", Q432},
    {"ID42_BICREELABAT_PQ", "BICREELABAT_P_QUOTIENT", Q432},
    {"ID42_BICREELSSABAT_VQ", "BICREELSSABAT_V_QUOTIENT", Q432},
    {"ID42_BICREELSSABAT_CQ", "BICREELSSABAT_C_QUOTIENT", Q432},
    {"ID42_BICREELSSABAT_PQ", "BICREELSSABAT_P_QUOTIENT", Q432},
    {"ID42_BICNPREELABAT_VQ", "BICNPREELABAT_V_QUOTIENT", Q432},
    {"ID42_BICNPREELABAT_CQ", "BICNPREELABAT_C_QUOTIENT", Q432},
    {"ID42_BICNPREELABAT_PQ", "BICNPREELABAT_P_QUOTIENT", Q432},
    {"ID42_BICNPREELSSABAT_VQ", "BICNPREELSSABAT_V_QUOTIENT", Q432},
    {"ID42_BICNPREELSSABAT_CQ", "BICNPREELSSABAT_C_QUOTIENT", Q432},
    {"ID42_BICNPREELSSABAT_PQ", "BICNPREELSSABAT_P_QUOTIENT", Q432},
    {"ID42_BNCREELABAT_VQ", "BNCREELABAT_V_QUOTIENT", Q432},
    {"ID42_BNCREELABAT_CQ", "BNCREELABAT_C_QUOTIENT", Q432},
    {"ID42_BNCREELABAT_PQ", "BNCREELABAT_P_QUOTIENT", Q432},
    {"ID42_BNCREELSSABAT_VQ", "BNCREELSSABAT_V_QUOTIENT", Q432},
    {"ID42_BNCREELSSABAT_CQ", "BNCREELSSABAT_C_QUOTIENT", Q432},
    {"ID42_BNCREELSSABAT_PQ", "BNCREELSSABAT_P_QUOTIENT", Q432},
    {"ID42_BNCNPCGA_VQ", "BNCNPCGA_V_QUOTIENT", Q432},
    {"ID42_BNCNPCGA_CQ", "BNCNPCGA_C_QUOTIENT", Q432},
    {"ID42_BNCNPCGA_PQ", "BNCNPCGA_P_QUOTIENT", Q432},
    {"ID42_BNCNP_VQ", "BNCNP_V_QUOTIENT", Q432},
    {"ID42_BNCNP_CQ", "BNCNP_C_QUOTIENT", Q432},
    {"ID42_BNCNP_PQ", "BNCNP_P_QUOTIENT", Q432},
    {"ID42_ACTIONABAT_Q", "ACTIONABAT_QUOTIENT", Q432},
    {"ID42_DISTRIBUTION_Q", "DISTRIBUTION_QUOTIENT", Q432},
    {"ID42_MOBAUTRE_Q", "MOBAUTRE_QUOTIENT", Q432},
    {"ID42_FONCIER_Q", "FONCIER_QUOTIENT", Q432},
    {"ID42_PECULEFOOTBALLEURQUOTIENT_", "PECULEFOOTBALLEUR_QUOTIENT_", {{"V"}, {"C"}}},
    {"ID42_REVENUFONCIERQUOTIENT", "FONCIERQUOTIENT_MONTANT", RANGS15},
    {"ID42_NBREANNEEFONCQUOTIENT", "FONCIERQUOTIENT_NBANNEES", RANGS15},
    {"ID44_JOURSIGNATURE", "JourSignature", UN},
    {"ID44_MOISSIGNATURE", "MoisSignature", UN},
    {"ID44_ANNEESIGNATURE", "AnneeSignature", UN},
};

// The loans of form 2044: date, amount and lender of loans 1 to 8, in that
// order for each loan. The first loan's letters were also those of a loan
// item: they land on the loan item's letters, which the form takes as its
// first loan's.
constexpr Groupe k2011_1[] = {
    {"ID44_Emp", "",
     {{"Date1", "DateEmprunt"}, {"Montant1", "MontantEmprunt"}, {"Entr1", "OrganismeEmprunt"},
      {"Date2", "DateEmprunt2"}, {"Montant2", "MontantEmprunt2"}, {"Entr2", "OrganismeEmprunt2"},
      {"Date3", "DateEmprunt3"}, {"Montant3", "MontantEmprunt3"}, {"Entr3", "OrganismeEmprunt3"},
      {"Date4", "DateEmprunt4"}, {"Montant4", "MontantEmprunt4"}, {"Entr4", "OrganismeEmprunt4"},
      {"Date5", "DateEmprunt5"}, {"Montant5", "MontantEmprunt5"}, {"Entr5", "OrganismeEmprunt5"},
      {"Date6", "DateEmprunt6"}, {"Montant6", "MontantEmprunt6"}, {"Entr6", "OrganismeEmprunt6"},
      {"Date7", "DateEmprunt7"}, {"Montant7", "MontantEmprunt7"}, {"Entr7", "OrganismeEmprunt7"},
      {"Date8", "DateEmprunt8"}, {"Montant8", "MontantEmprunt8"}, {"Entr8", "OrganismeEmprunt8"}}},
};

constexpr Groupe k2011_2[] = {
    {"ID42_TRAVAUX4", "TRAVAUX_LIGNE4", UN},
    {"ID42_TRAVAUXLOCATIFS4", "TRAVAUXLOCATIFS_LIGNE4", UN},
    {"ID42_BICSIMPLIF_", "BIC_SIMPLIFIE_", VCP},
    {"ID42_BICDEFSIMPLIF_", "BIC_DEFICITSIMPLIFIE_", VCP},
    {"ID42_BICSIMPLIFSSABAT_", "BIC_SIMPLIFIESANSABAT_", VCP},
    {"ID42_BICDEFSIMPLIFSSABAT_", "BIC_DEFICITSIMPLIFIESANSABAT_", VCP},
    {"ID42_BICNPSIMPLIF_", "BICNP_SIMPLIFIE_", VCP},
    {"ID42_BICNPDEFSIMPLIF_", "BICNP_DEFICITSIMPLIFIE_", VCP},
    {"ID42_BICNPSIMPLIFSSABAT_", "BICNP_SIMPLIFIESANSABAT_", VCP},
    {"ID42_BICNPDEFSIMPLIFSSABAT_", "BICNP_DEFICITSIMPLIFIESANSABAT_", VCP},
    {"ID74_LIGNE902GAIN", "Ligne902Gain", UN},
    {"ID74_LIGNE902PERTE", "Ligne902Perte", UN},
    {"ID74_LIGNE903GAIN", "Ligne903Gain", UN},
    {"ID74_LIGNE903PERTE", "Ligne903Perte", UN},
    {"ID74_LIGNE903_", "Ligne903_", {{"2GAIN", "2Gain"}, {"2PERTE", "2Perte"}}},
    {"ID74_LIGNE904GAIN", "Ligne904Gain", UN},
    {"ID74_LIGNE904PERTE", "Ligne904Perte", UN},
    {"ID74_LIGNE905GAIN", "Ligne905Gain", UN},
    {"ID74_LIGNE905PERTE", "Ligne905Perte", UN},
    {"ID74_LIGNE906GAIN", "Ligne906Gain", UN},
    {"ID74_LIGNE906PERTE", "Ligne906Perte", UN},
    {"ID74_LIGNE911", "Ligne911", UN},
};

constexpr Groupe k2012_2[] = {
    {"ID42_ReportExcedentReductionSCELLIERDOM_", "SCELLIEROUTREMER_REPORTEXCEDENT", RANGS6},
    {"ID42_ReportExcedentRedSCELLIERDOMEngage2010_", "SCELLIEROUTREMER_REPORTEXCEDENTENGAGE2010_", RANGS6},
    {"ID42_ReportExcedentRedSCELLIERDOM_Avant2010_", "SCELLIEROUTREMER_REPORTEXCEDENTAVANT2010_", RANGS6},
    {"ID42_INVLOG_", "INVLOG_",
     {{"Investissement4TypeTauxReduction", "TypeTauxReduction4"},
      {"Investissement5TypeTauxReduction", "TypeTauxReduction5"},
      {"Investissement13Montant", "Montant13"},
      {"Investissement14Montant", "Montant14"},
      {"Investissement15Montant", "Montant15"}}},
    // Deferred gains whose deferral has expired
    {"ID74_PVReportExpireNomSteOuFCPTitresEchanges", "PVReportNomSociete", UN},
    {"ID74_PVReportExpireNomSteOuSICAVTitresRecus", "PVReportNomSocieteRecue", UN},
    {"ID74_PVReportExpireJourEchange", "PVReportJourEchange", UN},
    {"ID74_PVReportExpireMoisEchange", "PVReportMoisEchange", UN},
    {"ID74_PVReportExpireAnneeEchange", "PVReportAnneeEchange", UN},
    {"ID74_PVReportExpireNatureOpration", "PVReportNatureOperation", UN},
    {"ID74_PVEnReportAvantExpiration", "PVReportAvantExpiration", UN},
    {"ID74_PVReportExpireNbreTitresRecus", "PVReportNbTitresRecus", UN},
    {"ID74_PVReportExpireNbreTitresRecusCedes", "PVReportNbTitresRecusCedes", UN},
    {"ID74_PVReportExpirePVImposable", "PVReportMontantImposable", UN},
    {"ID74_ReliquatPVEnReport", "PVReportReliquat", UN},
    {"ID74_TotalPVReportImpositionExpire", "PVReportTotalExpire", UN},
    {"ID74_TotalReliquatPVEnReport", "PVReportTotalReliquat", UN},
    {"ID74_TotalPVReportImpositionExpireCauseEchange", "PVReportTotalExpireEchange", UN},
    {"ID74_PVReportImpositionExpireCauseRemploi", "PVReportExpireRemploi", UN},
    // Bases of the social contributions
    {"ID74_TotalBasePSApresCompensation", "PS_TotalBaseApresCompensation", UN},
    {"ID74_BasePSVMCalculContribuable", "PS_BaseVMCalculContribuable", UN},
    {"ID74_BasePSVMCalculIF", "PS_BaseVMCalculIF", UN},
    {"ID74_BasePSPEAGainTaux1", "PS_BasePEAGainTaux1", UN},
    {"ID74_BasePSGainsOptionsEtBSPCEImputablesSurPertes", "PS_BaseGainsOptionsBSPCE", UN},
    {"ID74_BasePSPVReportImpositionExpire", "PS_BasePVReportExpire", UN},
    {"ID74_TotalBasePSAvantCompensation1", "PS_TotalBaseAvantCompensation1", UN},
    {"ID74_BasePSTotalGainsTaux1", "PS_BaseTotalGainsTaux1", UN},
    {"ID74_BasePSTotalPertesTaux1", "PS_BaseTotalPertesTaux1", UN},
    {"ID74_TotalBasePSAvantCompensation2", "PS_TotalBaseAvantCompensation2", UN},
    {"ID74_BasePSOperationsToujoursTaxablesSiGain", "PS_BaseOperationsTaxablesGain", UN},
    {"ID74_BasePSOperationsToujoursTaxablesSiPerte", "PS_BaseOperationsTaxablesPerte", UN},
    {"ID74_TotalPertesImputeesSurPS", "PS_TotalPertesImputees", UN},
    {"ID74_TotalPertesImputeesSurIR", "IR_TotalPertesImputees", UN},
    {"ID74_GainNetSocialAvantImputation", "PS_GainNetAvantImputation", UN},
    {"ID74_PertePS_VMRestant_Annee", "PS_PerteRestanteAnnee",
     {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}, {"10"}}},
    {"ID74_Imputation_PertePS_Annee", "PS_ImputationPerteAnnee",
     {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}}},
    {"ID74_GainNetSocialApresImputation", "PS_GainNetApresImputation", UN},
    // Disposals
    {"ID74_TotalCessions", "MontantTotalCessions", UN},
    {"ID74_DepassementLimitPVCession", "DepassementSeuilCessions", UN},
    {"ID74_ForceDepassementLimitPVCession", "ForcageDepassementSeuilCessions", UN},
    {"ID74_TotalCessionsCalculIF", "MontantTotalCessionsCalculIF", UN},
    {"ID74_VMCalculIFCession", "MontantCessionsVMCalculIF", UN},
    {"ID74_VMCalculIFMixteMontantCession", "MontantCessionsVMCalculIFMixte", UN},
    {"ID74_TotalCessionsCalculIFMixte", "MontantTotalCessionsCalculIFMixte", UN},
    // Amounts carried to form 2042
    {"ID74_Report42_GainsSalaires", "Report2042_GainsSalaires", {{"1"}, {"2"}}},
    {"ID74_Report42_", "Report2042_",
     {{"GainsSocietesCapitalRisque", "GainsCapitalRisque"}, {"AbattementDureeDetentionPV", "AbattementDetentionPV"},
      {"AbattementDureeDetentionMV", "AbattementDetentionMV"}, {"ImpatrieExoPV", "ExonerationImpatriePV"},
      {"ImpatrieExoMV", "ExonerationImpatrieMV"}}},
};
// clang-format on

#undef UN
#undef VCP
#undef Q432
#undef RANGS5
#undef RANGS5_DESC
#undef RANGS6
#undef RANGS15

template <size_t N>
constexpr size_t Lignes(const Groupe (&table)[N]) {
  size_t lignes = 0;
  for (const Groupe& groupe : table) lignes += groupe.lignes.size();
  return lignes;
}

// The row counts of the releases.
static_assert(Lignes(kPLF2008) == 2);
static_assert(Lignes(kLF2008) == 36);
static_assert(Lignes(kPLF2009) == 6);
static_assert(Lignes(kLF2010) == 181);
static_assert(Lignes(k2011_1) == 24);
static_assert(Lignes(k2011_2) == 39);
static_assert(Lignes(k2012_2) == 87);

constexpr size_t kLignes = Lignes(kPLF2008) + Lignes(kLF2008) + Lignes(kPLF2009) + Lignes(kLF2010) + Lignes(k2011_1) +
                           Lignes(k2011_2) + Lignes(k2012_2);

// A name: a group's prefix, then a row's suffix.
struct Nom {
  const char* prefixe = "";
  const char* suffixe = "";
};
using Noms = std::array<Nom, kLignes>;

// The retired names, or the current ones.
enum class Cote { Retire, Actuel };

template <size_t N>
constexpr size_t AjouteNoms(Noms& noms, size_t position, const Groupe (&table)[N], Cote cote) {
  for (const Groupe& groupe : table) {
    for (const Ligne& ligne : groupe.lignes) {
      if (cote == Cote::Retire) {
        noms[position++] = {groupe.prefixe, ligne.suffixe};
      } else {
        noms[position++] = {groupe.actuel, ligne.suffixeActuel()};
      }
    }
  }
  return position;
}

constexpr Noms TousLesNoms(Cote cote) {
  Noms noms{};
  size_t position = 0;
  position = AjouteNoms(noms, position, kPLF2008, cote);
  position = AjouteNoms(noms, position, kLF2008, cote);
  position = AjouteNoms(noms, position, kPLF2009, cote);
  position = AjouteNoms(noms, position, kLF2010, cote);
  position = AjouteNoms(noms, position, k2011_1, cote);
  position = AjouteNoms(noms, position, k2011_2, cote);
  AjouteNoms(noms, position, k2012_2, cote);
  return noms;
}

// Reads a full name character by character, from the prefix on into the
// suffix.
struct Curseur {
  const char* courant;
  const char* suite;
  constexpr char Lit() {
    if (*courant == '\0' && suite != nullptr) {
      courant = suite;
      suite = nullptr;
    }
    return *courant;
  }
};

// Orders two full names as texts: negative, zero or positive.
constexpr int Compare(const Nom& a, const Nom& b) {
  Curseur x{a.prefixe, a.suffixe};
  Curseur y{b.prefixe, b.suffixe};
  while (true) {
    const char cx = x.Lit();
    const char cy = y.Lit();
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == '\0') return 0;
    ++x.courant;
    ++y.courant;
  }
}

// Heap sort, so that the check stays within what compilers evaluate at
// compile time.
constexpr void Tamise(Noms& noms, size_t racine, size_t fin) {
  while (2 * racine + 1 < fin) {
    size_t enfant = 2 * racine + 1;
    if (enfant + 1 < fin && Compare(noms[enfant], noms[enfant + 1]) < 0) ++enfant;
    if (Compare(noms[racine], noms[enfant]) >= 0) return;
    const Nom nom = noms[racine];
    noms[racine] = noms[enfant];
    noms[enfant] = nom;
    racine = enfant;
  }
}

constexpr Noms Trie(Noms noms) {
  for (size_t i = noms.size() / 2; i-- > 0;) Tamise(noms, i, noms.size());
  for (size_t fin = noms.size(); fin-- > 1;) {
    const Nom nom = noms[0];
    noms[0] = noms[fin];
    noms[fin] = nom;
    Tamise(noms, 0, fin);
  }
  return noms;
}

constexpr bool NomsUniques(Cote cote) {
  const Noms noms = Trie(TousLesNoms(cote));
  for (size_t i = 1; i < noms.size(); ++i) {
    if (Compare(noms[i - 1], noms[i]) == 0) return false;
  }
  return true;
}

static_assert(kLignes == 375);
static_assert(NomsUniques(Cote::Retire), "a retired letter name occurs twice");
// Each retired letter has a current letter of its own: no two values of a
// file land on one letter.
static_assert(NomsUniques(Cote::Actuel), "two retired letters are taken up by the same current letter");

template <size_t N>
std::vector<LettreRetiree> Lettres(const Groupe (&table)[N]) {
  std::vector<LettreRetiree> lettres;
  for (const Groupe& groupe : table) {
    for (const Ligne& ligne : groupe.lignes) {
      lettres.push_back(
          {std::string(groupe.prefixe) + ligne.suffixe, std::string(groupe.actuel) + ligne.suffixeActuel()});
    }
  }
  return lettres;
}

// A release's table as the search uses it: a map from retired full name to
// the number of the current letter in its form's dictionary, built at each
// call (a current letter that the dictionary lacks would leave its row out).
// The reader builds the seven tables for every code its dictionary does not
// know, so a row costs its map entry and nothing more.
template <size_t N>
std::map<std::string, int16_t> Table(const Groupe (&table)[N]) {
  std::map<std::string, int16_t> lignes;
  char actuelle[96];
  for (const Groupe& groupe : table) {
    const vtqtransfer::DictionnaireFormulaire* dictionnaire = vtqtransfer::DictionnaireParPrefixe(groupe.prefixe);
    if (dictionnaire == nullptr) continue;
    for (const Ligne& ligne : groupe.lignes) {
      std::snprintf(actuelle, sizeof actuelle, "%s%s", groupe.actuel, ligne.suffixeActuel());
      const int16_t numero = dictionnaire->numero(actuelle);
      if (numero != 0) lignes.emplace(std::string(groupe.prefixe) + ligne.suffixe, numero);
    }
  }
  return lignes;
}

std::map<std::string, int16_t> Table(Release release) {
  switch (release) {
    case Release::PLF2008: return Table(kPLF2008);
    case Release::LF2008: return Table(kLF2008);
    case Release::PLF2009: return Table(kPLF2009);
    case Release::LF2010: return Table(kLF2010);
    case Release::R2011_1: return Table(k2011_1);
    case Release::R2011_2: return Table(k2011_2);
    case Release::R2012_2: return Table(k2012_2);
  }
  return {};
}

}  // namespace

std::vector<LettreRetiree> vtqtransfer::LettresRetirees(Release release) {
  switch (release) {
    case Release::PLF2008: return Lettres(kPLF2008);
    case Release::LF2008: return Lettres(kLF2008);
    case Release::PLF2009: return Lettres(kPLF2009);
    case Release::LF2010: return Lettres(kLF2010);
    case Release::R2011_1: return Lettres(k2011_1);
    case Release::R2011_2: return Lettres(k2011_2);
    case Release::R2012_2: return Lettres(k2012_2);
  }
  return {};
}

TRepriseLettrage::TRepriseLettrage() = default;
TRepriseLettrage::~TRepriseLettrage() = default;

void TRepriseLettrage::RepriseLettrageArchive(const std::string& nom, const std::string& valeur, void** liste,
                                              const std::map<std::string, int16_t>& table) {
  const auto trouve = table.find(nom);
  if (trouve == table.end()) return;
  AjouteLettre(reinterpret_cast<structListeLettres**>(liste), trouve->second, valeur.c_str(), 0, 0, 1, 1);
}

#define REPRISE(Version, release)                                                                                    \
  void TRepriseLettrage::RepriseLettrage##Version(const std::string& nom, const std::string& valeur, void** liste) { \
    RepriseLettrageArchive(nom, valeur, liste, Table(Release::release));                                             \
  }
REPRISE(PLF2008, PLF2008)
REPRISE(LF2008, LF2008)
REPRISE(PLF2009, PLF2009)
REPRISE(LF2010, LF2010)
REPRISE(2011_1, R2011_1)
REPRISE(2011_2, R2011_2)
REPRISE(2012_2, R2012_2)
#undef REPRISE

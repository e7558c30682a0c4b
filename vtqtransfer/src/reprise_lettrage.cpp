// Tables of the letters retired by each past release. A group is a prefix
// with its suffixes and the current numbers; a plain row is a group of one
// empty suffix. The tables are data known when the library is built, and so
// are checked then: the row count of each, and that no name occurs twice,
// within a table or across them.
#include "vtqtransfer/TRepriseLettrage.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "zvlist/zvlist.h"

namespace {

struct Suffixe {
  const char* texte;
  int16_t numero;
};

struct Groupe {
  const char* prefixe;
  std::initializer_list<Suffixe> suffixes;
};

// clang-format off
// Suffix lists that recur.
#define VCP(v, c, p) {{"V", v}, {"C", c}, {"P", p}}
#define Q432(a, b, c) {{"4", a}, {"3", b}, {"2", c}}
#define UN(numero) {{"", numero}}
// Loans 1 to 8 of form 2044: loans 1 to 3 numbered from 2004, 4 to 8 from
// 2188, three numbers apart; `champ` is 0 for the date, 1 the amount, 2 the
// lender.
#define PRETS(champ)                                                                                       \
  {{"1", 2004 + champ}, {"2", 2007 + champ}, {"3", 2010 + champ}, {"4", 2188 + champ}, {"5", 2191 + champ}, \
   {"6", 2194 + champ}, {"7", 2197 + champ}, {"8", 2200 + champ}}

constexpr Groupe kPLF2008[] = {{"ID42_PretsEtudiantNouveauFoyer", UN(6944)}, {"ID42_INVDOMTOMLOGTTAUXRP", UN(5838)}};

constexpr Groupe kLF2008[] = {
    {"ID42_BARSIMULATIONLIBELLE", UN(6100)},
    {"ID42_PlafondPERPUsagePersonnel", UN(7027)},
    {"ID42_REPORTDONSPARTICULIERS", {{"1", 5694}, {"2", 5731}, {"3", 5732}, {"4", 5733}, {"5", 5741}}},
    {"ID42_REPORTINVZRRREHABILITATION", UN(6089)},
    {"ID42_REPORTINVZRRNEUF_T25", UN(6107)},
    {"ID42_BAPV16_", VCP(180, 181, 182)},
    {"ID42_BICPV16_", VCP(192, 193, 194)},
    {"ID42_BICNPPV16_", VCP(626, 627, 628)},
    {"ID42_BNCPV16_", VCP(204, 205, 206)},
    {"ID42_RES_ReportDons", {{"5", 6873}, {"4", 6872}, {"3", 6871}, {"2", 6870}, {"1", 6869}}},
    {"ID42_RES_BIC_Pla_Report", {{"5", 6684}, {"4", 6683}, {"3", 6682}, {"2", 6681}, {"1", 6680}}},
    {"ID42_RES_ReportReductionMecenatEntreprisesOut",
     {{"1", 6874}, {"2", 6875}, {"3", 6876}, {"4", 6877}, {"5", 6878}}},
};

constexpr Groupe kPLF2009[] = {
    {"ID42_RENTEVIAGER", {{"1", 4205}, {"2", 4206}, {"3", 4207}, {"4", 4208}}},
    {"ID42_FONDEFANT", UN(116)},
    {"ID42_REPORTREDUCTIONUI", UN(6163)},
};

constexpr Groupe kLF2010[] = {
    {"ID42_MICROBICLOG_", VCP(126, 127, 128)},
    {"ID42_MICROBICNPLOG_", VCP(807, 808, 809)},
    {"ID42_INVDOMTOMLOGPLAFTDECLARE15", UN(7985)},
    {"ID42_INVDOMTOMLOGPLAFTDECLARE_Avant2010_15", UN(8579)},
    {"ID42_SALDIFF_VQ", Q432(459, 460, 461)},
    {"ID42_SALDIFF_CQ", Q432(464, 465, 466)},
    {"ID42_SALDIFF_P1Q", Q432(469, 470, 471)},
    {"ID42_SALDIFF_P2Q", Q432(474, 475, 476)},
    {"ID42_PENSDIFF_VQ", Q432(462, 463, 489)},
    {"ID42_PENSDIFF_CQ", Q432(467, 468, 490)},
    {"ID42_PENSDIFF_P1Q", Q432(472, 473, 491)},
    {"ID42_PENSDIFF_P2Q", Q432(477, 478, 492)},
    {"ID42_PENSALIMDIFF_VQ", Q432(5714, 5715, 5716)},
    {"ID42_PENSALIMDIFF_CQ", Q432(5717, 5718, 5719)},
    {"ID42_PENSALIMDIFF_P1Q", Q432(5720, 5721, 5722)},
    {"ID42_PENSALIMDIFF_P2Q", Q432(5723, 5724, 5725)},
    {"ID42_BAREELABAT_VQ", Q432(519, 520, 521)},
    {"ID42_BAREELABAT_CQ", Q432(525, 526, 527)},
    {"ID42_BAREELABAT_PQ", Q432(531, 532, 533)},
    {"ID42_BAREELSSABAT_VQ", Q432(501, 502, 503)},
    {"ID42_BAREELSSABAT_CQ", Q432(507, 508, 509)},
    {"ID42_BAREELSSABAT_PQ", Q432(513, 514, 515)},
    {"ID42_BICREELABAT_VQ", Q432(522, 523, 524)},
    {"ID42_BICREELABAT_CQ", Q432(528, 529, 530)},
    {"ID42_BICREELABAT_PQ", Q432(534, 535, 536)},
    {"ID42_BICREELSSABAT_VQ", Q432(504, 505, 506)},
    {"ID42_BICREELSSABAT_CQ", Q432(510, 511, 512)},
    {"ID42_BICREELSSABAT_PQ", Q432(516, 517, 518)},
    {"ID42_BICNPREELABAT_VQ", Q432(540, 541, 542)},
    {"ID42_BICNPREELABAT_CQ", Q432(546, 547, 548)},
    {"ID42_BICNPREELABAT_PQ", Q432(552, 553, 554)},
    {"ID42_BICNPREELSSABAT_VQ", Q432(311, 312, 313)},
    {"ID42_BICNPREELSSABAT_CQ", Q432(651, 652, 653)},
    {"ID42_BICNPREELSSABAT_PQ", Q432(654, 655, 656)},
    {"ID42_BNCREELABAT_VQ", Q432(555, 556, 557)},
    {"ID42_BNCREELABAT_CQ", Q432(561, 562, 563)},
    {"ID42_BNCREELABAT_PQ", Q432(567, 568, 569)},
    {"ID42_BNCREELSSABAT_VQ", Q432(537, 538, 539)},
    {"ID42_BNCREELSSABAT_CQ", Q432(543, 544, 545)},
    {"ID42_BNCREELSSABAT_PQ", Q432(549, 550, 551)},
    {"ID42_BNCNPCGA_VQ", Q432(7076, 7077, 7078)},
    {"ID42_BNCNPCGA_CQ", Q432(7079, 7080, 7081)},
    {"ID42_BNCNPCGA_PQ", Q432(7082, 7083, 7084)},
    {"ID42_BNCNP_VQ", Q432(6956, 6957, 6958)},
    {"ID42_BNCNP_CQ", Q432(6959, 6960, 6961)},
    {"ID42_BNCNP_PQ", Q432(6962, 6963, 6964)},
    {"ID42_ACTIONABAT_Q", Q432(4091, 4090, 4089)},
    {"ID42_DISTRIBUTION_Q", Q432(579, 580, 581)},
    {"ID42_MOBAUTRE_Q", Q432(576, 577, 578)},
    {"ID42_FONCIER_Q", Q432(582, 583, 584)},
    {"ID42_PECULEFOOTBALLEURQUOTIENT_", {{"V", 5698}, {"C", 5695}}},
    {"ID42_REVENUFONCIERQUOTIENT",
     {{"1", 6288}, {"2", 6289}, {"3", 6290}, {"4", 6291}, {"5", 6292}, {"6", 6293}, {"7", 6294}, {"8", 6295},
      {"9", 6296}, {"10", 6297}, {"11", 6298}, {"12", 6299}, {"13", 6300}, {"14", 6301}, {"15", 6302}}},
    {"ID42_NBREANNEEFONCQUOTIENT",
     {{"1", 6303}, {"2", 6304}, {"3", 6305}, {"4", 6306}, {"5", 6307}, {"6", 6308}, {"7", 6309}, {"8", 6310},
      {"9", 6311}, {"10", 6312}, {"11", 6313}, {"12", 6314}, {"13", 6315}, {"14", 6316}, {"15", 6317}}},
    {"ID44_JOURSIGNATURE", UN(2122)},
    {"ID44_MOISSIGNATURE", UN(2123)},
    {"ID44_ANNEESIGNATURE", UN(2318)},
};

// The loans of form 2044: date, amount and lender of loans 1 to 8.
constexpr Groupe k2011_1[] = {
    {"ID44_EmpDate", PRETS(0)},
    {"ID44_EmpMontant", PRETS(1)},
    {"ID44_EmpEntr", PRETS(2)},
};

constexpr Groupe k2011_2[] = {
    {"ID42_TRAVAUX4", UN(6847)},
    {"ID42_TRAVAUXLOCATIFS4", UN(8814)},
    {"ID42_BICSIMPLIF_", VCP(189, 190, 191)},
    {"ID42_BICDEFSIMPLIF_", VCP(198, 199, 200)},
    {"ID42_BICSIMPLIFSSABAT_", VCP(153, 154, 155)},
    {"ID42_BICDEFSIMPLIFSSABAT_", VCP(162, 163, 164)},
    {"ID42_BICNPSIMPLIF_", VCP(380, 381, 382)},
    {"ID42_BICNPDEFSIMPLIF_", VCP(383, 384, 385)},
    {"ID42_BICNPSIMPLIFSSABAT_", VCP(391, 392, 393)},
    {"ID42_BICNPDEFSIMPLIFSSABAT_", VCP(398, 399, 495)},
    {"ID74_LIGNE902GAIN", UN(3600)},
    {"ID74_LIGNE902PERTE", UN(3601)},
    {"ID74_LIGNE903GAIN", UN(3602)},
    {"ID74_LIGNE903PERTE", UN(3603)},
    {"ID74_LIGNE903_", {{"2GAIN", 3815}, {"2PERTE", 3816}}},
    {"ID74_LIGNE904GAIN", UN(3190)},
    {"ID74_LIGNE904PERTE", UN(3191)},
    {"ID74_LIGNE905GAIN", UN(3192)},
    {"ID74_LIGNE905PERTE", UN(3193)},
    {"ID74_LIGNE906GAIN", UN(3194)},
    {"ID74_LIGNE906PERTE", UN(3195)},
    {"ID74_LIGNE911", UN(3708)},
};

constexpr Groupe k2012_2[] = {
    {"ID42_ReportExcedentReductionSCELLIERDOM_",
     {{"1", 7838}, {"2", 7839}, {"3", 7840}, {"4", 7841}, {"5", 7842}, {"6", 7843}}},
    {"ID42_ReportExcedentRedSCELLIERDOMEngage2010_",
     {{"1", 10161}, {"2", 10162}, {"3", 10163}, {"4", 10164}, {"5", 10165}, {"6", 10166}}},
    {"ID42_ReportExcedentRedSCELLIERDOM_Avant2010_",
     {{"1", 8467}, {"2", 8468}, {"3", 8469}, {"4", 8470}, {"5", 8471}, {"6", 8472}}},
    {"ID42_INVLOG_",
     {{"Investissement4TypeTauxReduction", 9083}, {"Investissement5TypeTauxReduction", 9089},
      {"Investissement13Montant", 9127}, {"Investissement14Montant", 9132}, {"Investissement15Montant", 10274}}},
    {"ID74_PVReportExpireNomSteOuFCPTitresEchanges", UN(4062)},
    {"ID74_PVReportExpireNomSteOuSICAVTitresRecus", UN(4063)},
    {"ID74_PVReportExpireJourEchange", UN(4064)},
    {"ID74_PVReportExpireMoisEchange", UN(4065)},
    {"ID74_PVReportExpireAnneeEchange", UN(4066)},
    {"ID74_PVReportExpireNatureOpration", UN(4067)},
    {"ID74_PVEnReportAvantExpiration", UN(4068)},
    {"ID74_PVReportExpireNbreTitresRecus", UN(4069)},
    {"ID74_PVReportExpireNbreTitresRecusCedes", UN(4070)},
    {"ID74_PVReportExpirePVImposable", UN(4071)},
    {"ID74_ReliquatPVEnReport", UN(4072)},
    {"ID74_TotalPVReportImpositionExpire", UN(4073)},
    {"ID74_TotalReliquatPVEnReport", UN(4074)},
    {"ID74_TotalPVReportImpositionExpireCauseEchange", UN(4151)},
    {"ID74_PVReportImpositionExpireCauseRemploi", UN(4152)},
    {"ID74_TotalBasePSApresCompensation", UN(4109)},
    {"ID74_BasePSVMCalculContribuable", UN(4098)},
    {"ID74_BasePSVMCalculIF", UN(4099)},
    {"ID74_BasePSPEAGainTaux1", UN(4100)},
    {"ID74_BasePSGainsOptionsEtBSPCEImputablesSurPertes", UN(4103)},
    {"ID74_BasePSPVReportImpositionExpire", UN(4104)},
    {"ID74_TotalBasePSAvantCompensation1", UN(4107)},
    {"ID74_BasePSTotalGainsTaux1", UN(4101)},
    {"ID74_BasePSTotalPertesTaux1", UN(4102)},
    {"ID74_TotalBasePSAvantCompensation2", UN(4108)},
    {"ID74_BasePSOperationsToujoursTaxablesSiGain", UN(4105)},
    {"ID74_BasePSOperationsToujoursTaxablesSiPerte", UN(4106)},
    {"ID74_TotalPertesImputeesSurPS", UN(4110)},
    {"ID74_TotalPertesImputeesSurIR", UN(4111)},
    {"ID74_GainNetSocialAvantImputation", UN(4138)},
    {"ID74_PertePS_VMRestant_Annee",
     {{"1", 4139}, {"2", 4140}, {"3", 4141}, {"4", 4142}, {"5", 4143}, {"6", 4144}, {"7", 4145}, {"8", 4146},
      {"9", 4147}, {"10", 4148}}},
    {"ID74_Imputation_PertePS_Annee",
     {{"1", 4120}, {"2", 4121}, {"3", 4122}, {"4", 4123}, {"5", 4124}, {"6", 4125}, {"7", 4126}, {"8", 4127},
      {"9", 4128}}},
    {"ID74_GainNetSocialApresImputation", UN(4129)},
    {"ID74_TotalCessions", UN(3949)},
    {"ID74_DepassementLimitPVCession", UN(3950)},
    {"ID74_ForceDepassementLimitPVCession", UN(3951)},
    {"ID74_TotalCessionsCalculIF", UN(3912)},
    {"ID74_VMCalculIFCession", UN(3910)},
    {"ID74_VMCalculIFMixteMontantCession", UN(3946)},
    {"ID74_TotalCessionsCalculIFMixte", UN(3954)},
    {"ID74_Report42_GainsSalaires", {{"1", 4113}, {"2", 4114}}},
    {"ID74_Report42_",
     {{"GainsSocietesCapitalRisque", 4115}, {"AbattementDureeDetentionPV", 4116},
      {"AbattementDureeDetentionMV", 4117}, {"ImpatrieExoPV", 4118}, {"ImpatrieExoMV", 4119}}},
};
// clang-format on

#undef VCP
#undef Q432
#undef UN
#undef PRETS

template <size_t N>
constexpr size_t Lignes(const Groupe (&table)[N]) {
  size_t lignes = 0;
  for (const Groupe& groupe : table) lignes += groupe.suffixes.size();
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

// A full name: the group's prefix, then the row's suffix.
struct Nom {
  const char* prefixe = "";
  const char* suffixe = "";
};
using Noms = std::array<Nom, kLignes>;

template <size_t N>
constexpr size_t AjouteNoms(Noms& noms, size_t position, const Groupe (&table)[N]) {
  for (const Groupe& groupe : table) {
    for (const Suffixe& suffixe : groupe.suffixes) noms[position++] = {groupe.prefixe, suffixe.texte};
  }
  return position;
}

constexpr Noms TousLesNoms() {
  Noms noms{};
  size_t position = 0;
  position = AjouteNoms(noms, position, kPLF2008);
  position = AjouteNoms(noms, position, kLF2008);
  position = AjouteNoms(noms, position, kPLF2009);
  position = AjouteNoms(noms, position, kLF2010);
  position = AjouteNoms(noms, position, k2011_1);
  position = AjouteNoms(noms, position, k2011_2);
  AjouteNoms(noms, position, k2012_2);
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

constexpr bool NomsUniques() {
  const Noms noms = Trie(TousLesNoms());
  for (size_t i = 1; i < noms.size(); ++i) {
    if (Compare(noms[i - 1], noms[i]) == 0) return false;
  }
  return true;
}

static_assert(kLignes == 375);
static_assert(NomsUniques(), "a retired letter name occurs twice");

// A table as the searches use it: a map from full name to current number,
// built at each call.
template <size_t N>
std::map<std::string, int16_t> Construit(const Groupe (&table)[N]) {
  std::map<std::string, int16_t> lignes;
  for (const Groupe& groupe : table) {
    for (const Suffixe& suffixe : groupe.suffixes) {
      lignes.emplace(std::string(groupe.prefixe) + suffixe.texte, suffixe.numero);
    }
  }
  return lignes;
}

}  // namespace

void TRepriseLettrage::RepriseLettrageArchive(const std::string& nom, const std::string& valeur, void** liste,
                                              const std::map<std::string, int16_t>& table) {
  const auto trouve = table.find(nom);
  if (trouve == table.end()) return;
  AjouteLettre(reinterpret_cast<structListeLettres**>(liste), trouve->second, valeur.c_str(), 0, 0, 1, 1);
}

#define REPRISE(Version, table)                                                                                      \
  void TRepriseLettrage::RepriseLettrage##Version(const std::string& nom, const std::string& valeur, void** liste) { \
    RepriseLettrageArchive(nom, valeur, liste, Construit(table));                                                    \
  }
REPRISE(PLF2008, kPLF2008)
REPRISE(LF2008, kLF2008)
REPRISE(PLF2009, kPLF2009)
REPRISE(LF2010, kLF2010)
REPRISE(2011_1, k2011_1)
REPRISE(2011_2, k2011_2)
REPRISE(2012_2, k2012_2)
#undef REPRISE

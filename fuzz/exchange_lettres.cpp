/*
 * Holds the letters the model knows in one constant table, sorted by kind of list, and answers
 * questions about them. Lookups by number or by name scan the rows of one kind, because a number
 * means something only there: 1 is "SITUATIONFAMILLE" in the 2042 and "RECETTES" in the 2035.
 * Beside them stand the tests on a text's release label, on the kinds a declaration code covers
 * and on whole numbers.
 */
#include "exchange_lettres.h"

#include <map>

namespace fuzz::exchange {

namespace {

// Letters of the lists each section writes (carried), then letters the
// objects hold that the text does not carry.
const std::map<Sorte, std::vector<Lettre>>& Tables() {
  // Built at the first call and kept until the program ends, which lets the functions below hand
  // out references and pointers into it. An old name is unique within its kind but not across
  // kinds: "EmpDate1" is 2179 in the 2044 itself and 2004 in one of its items.
  static const std::map<Sorte, std::vector<Lettre>> tables = {
      {Sorte::Formulaire2042,
       {
           {1, "SITUATIONFAMILLE", true, nullptr},
           {kAnnee2042, "ANNEEREVENUS", true, nullptr},
           {20, "SALAIRES_V", true, nullptr},
           {28, "PENSIONS_V", true, nullptr},
           {34, "RENTESVIAGERES_MOINS50", true, nullptr},
           {53, "DEFICITSANTERIEURS", true, nullptr},
           {65, "DONSORGANISMES", true, nullptr},
           {126, "MICROBIC_LOCMEUBLEE_V", true, "MICROBICLOG_V"},
           {180, "BA_PVTAUX16_V", true, "BAPV16_V"},
           {459, "SALDIFF_V_QUOTIENT4", true, "SALDIFF_VQ4"},
           {5694, "REPORTDONSPARTICULIERS_ANNEE1", true, "REPORTDONSPARTICULIERS1"},
           {6288, "FONCIERQUOTIENT_MONTANT1", true, "REVENUFONCIERQUOTIENT1"},
           {6847, "TRAVAUX_LIGNE4", true, "TRAVAUX4"},
           {6944, "PRETETUDIANT_NOUVEAUFOYER", true, "PretsEtudiantNouveauFoyer"},
           {7838, "SCELLIEROUTREMER_REPORTEXCEDENT1", true, "ReportExcedentReductionSCELLIERDOM_1"},
           {200, "FRL_Beneficiaire", true, nullptr},  // an item's letter, in the 2042's dictionary too
           {11007, "RES_Decote", true, nullptr},
           {6134, "TAUX2", false, nullptr},          // a constant of the tax scale
           {9901, "TRAVAIL_PERP", false, nullptr},   // a working letter of the advice screens
       }},
      {Sorte::Frais,
       {{200, "FRL_Beneficiaire", true, nullptr},
        {201, "FRL_Nature", true, nullptr},
        {202, "FRL_Montant", true, nullptr},
        {20, "SALAIRES_V", false, nullptr}}},
      {Sorte::PersonneCharge,
       {{210, "PCH_Prenom", true, nullptr},
        {211, "PCH_AnneeNaissance", true, nullptr},
        {212, "PCH_Invalide", true, nullptr},
        {200, "FRL_Beneficiaire", false, nullptr}}},
      {Sorte::RevenuDiffere,
       {{250, "REVDIFF_Nature", true, nullptr},
        {251, "REVDIFF_Montant", true, nullptr},
        {252, "REVDIFF_NombreAnnees", true, nullptr},
        {20, "SALAIRES_V", false, nullptr}}},
      {Sorte::InvLogement,
       {{260, "INVLOG_Dispositif", true, nullptr},
        {261, "INVLOG_Montant", true, nullptr},
        {262, "INVLOG_Annee", true, nullptr},
        {9083, "INVLOG_TypeTauxReduction4", true, "INVLOG_Investissement4TypeTauxReduction"},
        {10274, "INVLOG_Montant15", true, "INVLOG_Investissement15Montant"},
        {270, "INVENT_Societe", false, nullptr}}},
      {Sorte::InvEntreprise,
       {{270, "INVENT_Societe", true, nullptr},
        {271, "INVENT_Montant", true, nullptr},
        {272, "INVENT_Annee", true, nullptr},
        {260, "INVLOG_Dispositif", false, nullptr}}},
      {Sorte::Perp, {{62, "PERP_V", true, nullptr}, {63, "PERP_C", true, nullptr}, {9901, "", false, nullptr}}},
      {Sorte::Madelin,
       {{24, "FRAISREELS_V", true, nullptr}, {25, "FRAISREELS_C", true, nullptr}, {9902, "", false, nullptr}}},
      {Sorte::ValMob,
       {{40, "DIVIDENDES", true, nullptr},
        {41, "REVENUSDISTRIBUES", true, nullptr},
        {45, "PLUSVALUESVM", true, nullptr},
        {46, "MOINSVALUESVM", true, nullptr},
        {9903, "", false, nullptr}}},
      {Sorte::EtatCivil,
       {{5001, "NOM_V", true, nullptr},
        {5002, "PRENOM_V", true, nullptr},
        {5003, "DATENAISSANCE_V", true, nullptr},
        {5007, "ADRESSE", true, nullptr},
        {5010, "SITUATIONFAMILLE", true, nullptr},
        {5099, "", false, nullptr}}},
      {Sorte::Formulaire2044,
       {{2001, "LOYERSBRUTS", true, nullptr},
        {2002, "FRAISGESTION", true, nullptr},
        {2122, "JourSignature", true, "JOURSIGNATURE"},
        {2318, "AnneeSignature", true, "ANNEESIGNATURE"},
        // The first loan's letters were a loan item's in earlier releases.
        {2179, "DateEmprunt1", true, "EmpDate1"},
        {2180, "MontantEmprunt1", true, "EmpMontant1"},
        {2181, "OrganismeEmprunt1", true, "EmpEntr1"},
        {2007, "DateEmprunt2", true, "EmpDate2"},
        {2188, "DateEmprunt4", true, "EmpDate4"},
        {2202, "OrganismeEmprunt8", true, "EmpEntr8"},
        {2010, "AdresseBien", false, nullptr}}},
      {Sorte::Element2044,
       // A loan item's letters are those the first loan had in earlier releases.
       {{2004, "DateEmprunt", true, "EmpDate1"},
        {2005, "MontantEmprunt", true, "EmpMontant1"},
        {2006, "OrganismeEmprunt", true, "EmpEntr1"},
        {2010, "AdresseBien", true, nullptr},
        {2011, "LoyerBien", true, nullptr},
        {2012, "NatureTravaux", true, nullptr},
        {2013, "MontantTravaux", true, nullptr},
        {2001, "LOYERSBRUTS", false, nullptr}}},
      {Sorte::Formulaire2047,
       {{2501, "SALAIRESETRANGER", true, nullptr},
        {2502, "PENSIONSETRANGER", true, nullptr},
        {2503, "DIVIDENDESETRANGER", true, nullptr},
        {2520, "REV_Libelle", false, nullptr}}},
      {Sorte::Formulaire2074,
       {{3600, "Ligne902Gain", true, "LIGNE902GAIN"},
        {3601, "Ligne902Perte", true, "LIGNE902PERTE"},
        {3815, "Ligne903_2Gain", true, "LIGNE903_2GAIN"},
        {3708, "Ligne911", true, "LIGNE911"},
        {3949, "MontantTotalCessions", true, "TotalCessions"},
        {4062, "PVReportNomSociete", true, "PVReportExpireNomSteOuFCPTitresEchanges"},
        {4098, "PS_BaseVMCalculContribuable", true, "BasePSVMCalculContribuable"},
        {4113, "Report2042_GainsSalaires1", true, "Report42_GainsSalaires1"},
        {4148, "PS_PerteRestanteAnnee10", true, "PertePS_VMRestant_Annee10"},
        {3700, "NomTitre", false, nullptr}}},
      {Sorte::Cession,
       {{3700, "NomTitre", true, nullptr},
        {3701, "PrixCession", true, nullptr},
        {3702, "PrixAcquisition", true, nullptr},
        {3600, "Ligne902Gain", false, nullptr}}},
      {Sorte::Bouclier,
       {{4501, "REVENUSN", true, nullptr},
        {4502, "IMPOTSN", true, nullptr},
        {4503, "PLAFONDN", true, nullptr},
        {4504, "RESTITUTION", true, nullptr},
        {4599, "", false, nullptr}}},
      {Sorte::Formulaire2725,
       {{3001, "RESIDENCEPRINCIPALE", true, nullptr},
        {3004, "VALEURSMOBILIERES", true, nullptr},
        {3009, "DETTES", true, nullptr},
        {3020, "DONSORGANISMES", true, nullptr},
        {3022, "NBPERSONNESCHARGE", true, nullptr},
        {3100, "DESIGNATION", false, nullptr},
        {13001, "RES_ActifBrut", false, nullptr}}},
      {Sorte::Element2725,
       {{3100, "DESIGNATION", true, nullptr},
        {3101, "VALEUR", true, nullptr},
        {kCategorie2725, "CATEGORIE", true, nullptr},
        {3103, "MONTANTIMPOT", true, nullptr},
        {3104, "REVENUS", true, nullptr},
        {3001, "RESIDENCEPRINCIPALE", false, nullptr}}},
      {Sorte::Formulaire2035,
       {{1, "RECETTES", true, nullptr},
        {2, "DEBOURS", true, nullptr},
        {3, "HONORAIRESRETROCEDES", true, nullptr},
        {4, "ACHATS", true, nullptr},
        {5, "BENEFICE", true, nullptr},
        {6, "", false, nullptr}}},
      {Sorte::Formulaire2072,
       {{2701, "DENOMINATION", true, nullptr},
        {2702, "LOYERS", true, nullptr},
        {2703, "CHARGES", true, nullptr},
        {2704, "RESULTAT", true, nullptr},
        {2705, "", false, nullptr}}},
  };
  return tables;
}

bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// at() throws std::out_of_range for a kind without a row, so a value added to Sorte needs its
// entry in the table.
const std::vector<Lettre>& LettresDe(Sorte sorte) { return Tables().at(sorte); }

// The pointer leads into the static table and must not be freed. The row comes back whether or not
// the text carries the letter: 6134 is found in the 2042 with portee false, so a caller that cares
// must test that field.
const Lettre* LettreDe(Sorte sorte, int16_t numero) {
  for (const Lettre& lettre : LettresDe(sorte)) {
    if (lettre.numero == numero) return &lettre;
  }
  return nullptr;
}

// Names are compared exactly, case included: in the 2074, "Ligne911" matches in the first pass,
// while "LIGNE911" reaches the same letter, 3708, only through its old name.
const Lettre* LettreNommee(Sorte sorte, const std::string& code) {
  for (const Lettre& lettre : LettresDe(sorte)) {
    // Letters without a name hold an empty string, so without this test an empty code would match
    // one of them, such as 9901 under Perp.
    if (!code.empty() && code == lettre.nom) return &lettre;
  }
  // Old names are tried only when no current name has matched, so a name in use today wins over
  // the same name once given to another letter.
  for (const Lettre& lettre : LettresDe(sorte)) {
    if (lettre.ancien != nullptr && code == lettre.ancien) return &lettre;
  }
  return nullptr;
}

const std::string& VersionCourante() {
  static const std::string kVersion = "2012.2";
  return kVersion;
}

bool AnneeCourante(const std::string& version) {
  // Only the year counts: "2012.1" passes and "2011.2" does not. A label shorter than four
  // characters is compared as it is, since substr stops at its end, and never equals the year.
  return version.empty() || version.substr(0, 4) == VersionCourante().substr(0, 4);
}

// The form's own kind comes first, then those of its items; they are given together because an old
// name may belong to either.
const std::vector<Sorte>& SortesDuCode(const std::string& code) {
  static const std::map<std::string, std::vector<Sorte>> sortes = {
      {"2042",
       {Sorte::Formulaire2042, Sorte::Frais, Sorte::PersonneCharge, Sorte::RevenuDiffere, Sorte::InvLogement,
        Sorte::InvEntreprise}},
      {"2044", {Sorte::Formulaire2044, Sorte::Element2044}},
      {"2074", {Sorte::Formulaire2074, Sorte::Cession}},
  };
  static const std::vector<Sorte> kAucune;
  const auto trouvee = sortes.find(code);
  // Both branches are static objects of the same type, so the reference outlives the call; an
  // unknown code gives an empty list that can be looped over without a test.
  return trouvee != sortes.end() ? trouvee->second : kAucune;
}

// Trims the blanks, takes one optional sign, then gathers the digits. With a 16-bit range, " -42 "
// gives 42, then -42, and passes; "32768" is read whole and fails on the range; "12.5" fails at
// the point.
bool EstEntier(const std::string& texte, int64_t min, int64_t max) {
  size_t debut = 0, fin = texte.size();
  while (debut < fin && Blanc(texte[debut])) ++debut;
  while (fin > debut && Blanc(texte[fin - 1])) --fin;
  // This returns before the range is tested, so a blank text passes whatever min and max are.
  if (debut == fin) return true;  // reads as 0
  bool negatif = false;
  if (texte[debut] == '+' || texte[debut] == '-') {
    negatif = texte[debut] == '-';
    ++debut;
  }
  // Without this test a lone "-" would skip the loop and be taken as 0.
  if (debut == fin) return false;
  int64_t valeur = 0;
  for (size_t i = debut; i < fin; ++i) {
    if (texte[i] < '0' || texte[i] > '9') return false;
    // Tested before the multiplication because signed overflow is undefined: a value that passes
    // can still be multiplied by ten and take a 9. A long run of digits is thus refused here,
    // before the range is looked at, while leading zeros leave the value at 0 and do no harm.
    if (valeur > (INT64_MAX - 9) / 10) return false;
    valeur = valeur * 10 + (texte[i] - '0');
  }
  // The digits were gathered as a positive value, so negating it cannot overflow.
  if (negatif) valeur = -valeur;
  return valeur >= min && valeur <= max;
}

}  // namespace fuzz::exchange

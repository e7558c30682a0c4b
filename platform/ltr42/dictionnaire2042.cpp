// The form-2042 letters: the income-tax return's boxes (the box of the paper
// form in the comment) and the results of the tax computation ("RES_").
// Numbers 6134-6142, 6271-6276 and 12000-12003 are the tax-scale constants
// (ltr42.h) and stay out of this table.
#include "ltr42/ltr42.h"

namespace {

constexpr TDetailLettrage kLettres2042[] = {
    // Household
    {1, "SITUATIONFAMILLE"},        // A: M, C, D, V or O
    {2, "ANNEENAISSANCE_V"},
    {3, "ANNEENAISSANCE_C"},
    {4, "NBENFANTSCHARGE"},         // F
    {5, "NBENFANTSRESIDALTERNEE"},  // H
    {6, "NBENFANTSINVALIDES"},      // G
    {7, "PARENTISOLE"},             // T
    {8, "INVALIDITE_V"},            // P
    {9, "INVALIDITE_C"},            // F
    // Salaries, pensions and annuities
    {20, "SALAIRES_V"},             // 1AJ
    {21, "SALAIRES_C"},             // 1BJ
    {22, "SALAIRES_P1"},            // 1CJ
    {23, "SALAIRES_P2"},            // 1DJ
    {24, "FRAISREELS_V"},           // 1AK
    {25, "FRAISREELS_C"},           // 1BK
    {26, "FRAISREELS_P1"},          // 1CK
    {27, "FRAISREELS_P2"},          // 1DK
    {28, "PENSIONS_V"},             // 1AS
    {29, "PENSIONS_C"},             // 1BS
    {30, "PENSIONS_P1"},            // 1CS
    {31, "PENSIONS_P2"},            // 1DS
    {32, "PENSIONSALIMENTAIRES_V"}, // 1AO
    {33, "PENSIONSALIMENTAIRES_C"}, // 1BO
    {34, "RENTESVIAGERES_MOINS50"}, // 1AW
    {35, "RENTESVIAGERES_50A59"},   // 1BW
    {36, "RENTESVIAGERES_60A69"},   // 1CW
    {37, "RENTESVIAGERES_PLUS69"},  // 1DW
    // Investment income and capital gains
    {40, "DIVIDENDES"},             // 2DC
    {41, "REVENUSDISTRIBUES"},      // 2TS
    {42, "INTERETS"},               // 2TR
    {43, "CREDITIMPOTRCM"},         // 2AB
    {44, "FRAISRCM"},               // 2CA
    {45, "PLUSVALUESVM"},           // 3VG
    {46, "MOINSVALUESVM"},          // 3VH
    // Property income
    {50, "REVENUSFONCIERS"},        // 4BA
    {51, "DEFICITFONCIER"},         // 4BB
    {52, "DEFICITFONCIERGLOBAL"},   // 4BC
    {53, "DEFICITSANTERIEURS"},     // 4BD
    {54, "MICROFONCIER"},           // 4BE
    // Charges, reductions and credits
    {60, "CSGDEDUCTIBLE"},          // 6DE
    {61, "PENSIONSALIMVERSEES"},    // 6GU
    {62, "PERP_V"},                 // 6RS
    {63, "PERP_C"},                 // 6RT
    {64, "DONSAIDEPERSONNES"},      // 7UD
    {65, "DONSORGANISMES"},         // 7UF
    {66, "EMPLOIDOMICILE"},         // 7DB
    {67, "GARDEENFANT"},            // 7GA
    {68, "ENFANTSCOLLEGE"},         // 7EA
    {69, "ENFANTSLYCEE"},           // 7EC
    {70, "ENFANTSSUPERIEUR"},       // 7EF
    {71, "COTISATIONSSYNDICALES_V"},// 7AC
    {72, "COTISATIONSSYNDICALES_C"},// 7AE
    {73, "INTERETSPRETETUDIANT"},   // 7UK
    // Item lists: actual expenses, dependants, IFU, deferred incomes,
    // housing and business investments, property amounts from form 2044
    {200, "FRL_Beneficiaire"},
    {201, "FRL_Nature"},
    {202, "FRL_Montant"},
    {210, "PCH_Prenom"},
    {211, "PCH_AnneeNaissance"},
    {212, "PCH_Invalide"},
    {220, "IFU_Etablissement"},
    {221, "IFU_RevenusDistribues"},
    {222, "IFU_Interets"},
    {223, "IFU_CreditImpot"},
    {224, "IFU_PlusValues"},
    {250, "REVDIFF_Nature"},
    {251, "REVDIFF_Montant"},
    {252, "REVDIFF_NombreAnnees"},
    {260, "INVLOG_Dispositif"},
    {261, "INVLOG_Montant"},
    {262, "INVLOG_Annee"},
    {270, "INVENT_Societe"},
    {271, "INVENT_Montant"},
    {272, "INVENT_Annee"},
    {280, "PROP4442_RevenusFonciers"},
    {281, "PROP4442_DeficitImputable"},
    {282, "PROP4442_DeficitReportable"},
    {283, "PROP4442_RevenusExceptionnels"},
    // Results of the computation
    {11001, "RES_RevenuBrutGlobal"},
    {11002, "RES_RevenuImposable"},
    {11003, "RES_NombreParts"},
    {11004, "RES_QuotientFamilial"},
    {11005, "RES_DroitsSimples"},
    {11006, "RES_PlafonnementQF"},
    {11007, "RES_Decote"},
    {11008, "RES_ImpotBrut"},
    {11009, "RES_Reductions"},
    {11010, "RES_CreditsImpot"},
    {11011, "RES_ImpotNet"},
    {11012, "RES_PrelevementsSociaux"},
    {11013, "RES_TauxMoyen"},
    {11014, "RES_TauxMarginal"},
    {0, nullptr},
};

}  // namespace

const TDictionnaireLettrage& Dictionnaire2042() {
  static const TDictionnaireLettrage dictionnaire(kLettres2042);
  return dictionnaire;
}

int32_t Lettrage2042_GetNom(int16_t numero, char* buffer, int32_t size) {
  return Dictionnaire2042().GetNom(numero, buffer, size);
}

int16_t StringAsId42(const char* nom) { return Dictionnaire2042().Numero(nom); }

const TDetailLettrage* TransfertLettrageVersDetail2042() { return Dictionnaire2042().Table(); }

// The classes of capital optimisation (10), back-testing, investor profiling and
// remuneration optimisation (11) and the envelope (12): what the generated
// metadata reports against the facts these classes are known by, and the few
// behaviours that belong to these classes alone (renamed accessor, derived
// classes, self-nesting criteria, kit-valued members, simple content).
#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <cstring>
#include <string>
#include <vector>

#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/CcapitalType.h"
#include "QMX_mapping/CKTerme_type.h"
#include "QMX_mapping/CdureesType.h"
#include "QMX_mapping/Cmatrice_repartition_criteres_reponse_type.h"
#include "QMX_mapping/Cmatrice_repartition_criteres_requete_type.h"
#include "QMX_mapping/Cmatrice_risque_actionsType.h"
#include "QMX_mapping/Cmodele_type.h"
#include "QMX_mapping/Cpart_drnx_type.h"
#include "QMX_mapping/Csalvik_res_entreprise_type.h"
#include "QMX_mapping/Cserie_taux_type.h"
#include "QMX_mapping/Cvaleur_flux.h"
#include "QMX_mapping/meta.h"
#include "description_facts.h"

namespace {

using namespace QMX_mapping;
using namespace qmxschema::test;

// ---- class facts -------------------------------------------------------

const ClassFact kClassFacts[] = {
    // envelope
    {"Cqmx_type", "qmx_type", ClassKind::Complex, 0, "", "", 5},
    {"Cetudes_type", "etudes_type", ClassKind::Complex, 0, "", "", 1},
    {"Cetude_type", "etude_type", ClassKind::Complex, 2, "", "", 23},
    {"Crequete_type", "requete_type", ClassKind::Complex, 0, "", "", 33},
    {"Creponse_type", "reponse_type", ClassKind::Complex, 0, "", "", 34},
    {"Cservices_type", "services_type", ClassKind::Complex, 0, "", "", 1},
    {"Cservice_type", "service_type", ClassKind::Complex, 0, "", "", 4},
    {"Cstatut_reponse_type", "statut_reponse_type", ClassKind::Complex, 0, "", "", 3},
    {"Creference_type", "reference_type", ClassKind::Complex, 1, "", "", 1},
    {"Ccatalogue_type", "catalogue_type", ClassKind::Complex, 1, "", "", 2},
    {"Cproduit_type", "produit_type", ClassKind::Complex, 1, "", "", 3},
    {"CcolsType", "cols", ClassKind::Complex, 0, "", "", 1},
    {"Cproduit_carac_type", "produit_carac_type", ClassKind::Mixed, 0, "", "", 1},
    {"CcotationsType", "cotations", ClassKind::Complex, 0, "", "", 5},
    {"Ccotation_compact_type", "cotation_compact_type", ClassKind::Mixed, 2, "", "", 3},
    {"Ccours_etendu_type", "cours_etendu_type", ClassKind::Mixed, 0, "", "", 3},
    {"Ccours_compact_type", "cours_compact_type", ClassKind::Mixed, 0, "", "", 3},
    {"CdevisesType", "devises", ClassKind::Complex, 0, "", "", 1},
    {"Cdevise_type", "devise_type", ClassKind::Complex, 1, "", "", 2},
    {"CchangesType", "changes", ClassKind::Complex, 0, "", "", 3},
    {"Cchange_compact_type", "change_compact_type", ClassKind::Mixed, 2, "", "", 3},
    {"Ctaux_change_compact_type", "taux_change_compact_type", ClassKind::Mixed, 0, "", "", 2},
    {"Ctaux_change_etendu_type", "taux_change_etendu_type", ClassKind::Mixed, 0, "", "", 2},
    {"Cmodele_type", "modele_type", ClassKind::Complex, 0, "", "", 2},
    {"Cmessage_texte_type", "message_texte_type", ClassKind::Mixed, 2, "", "", 1},
    {"CusagesType", "usages", ClassKind::Complex, 0, "", "", 1},
    {"Czone_geographique_type", "zone_geographique_type", ClassKind::Complex, 0, "", "", 1},
    // capital optimisation
    {"Cdurnix_calcul_type", "durnix_calcul_type", ClassKind::Complex, 1, "", "", 13},
    {"CTMIType", "TMI", ClassKind::Complex, 0, "", "", 2},
    {"CperiodiciteType", "periodicite", ClassKind::Complex, 0, "", "", 1},
    {"CKTerme_type", "KTerme_type", ClassKind::Simple, -1, "", "Cmontant_type", 1},
    {"Csolde_minimumType", "solde_minimum", ClassKind::Simple, -1, "", "Cmontant_type", 1},
    {"Cabattement_dureeType", "abattement_duree", ClassKind::Complex, 0, "", "", 3},
    {"Cflux_parametre_type", "flux_parametre_type", ClassKind::Complex, 1, "", "", 5},
    {"Crepartition_drnx_sans_id_type", "repartition_drnx_sans_id_type", ClassKind::Complex, 2, "", "", 2},
    {"Cdurnix_periode_type", "durnix_periode_type", ClassKind::Complex, 0, "", "", 3},
    {"Cpart_drnx_type", "part_drnx_type", ClassKind::Simple, -1, "", "Ctaux_type", 2},
    {"Cparam_rente_type", "param_rente_type", ClassKind::Complex, 1, "", "", 4},
    {"Ccumul_versements_existantsType", "cumul_versements_existants", ClassKind::Simple, -1, "", "Cmontant_type", 1},
    {"Cepargne_contrat_existant_type", "epargne_contrat_existant_type", ClassKind::Simple, -1, "", "Cmontant_type", 1},
    {"Cresultat_calcul_type", "resultat_calcul_type", ClassKind::Complex, 1, "", "", 4},
    {"CcapitalType", "capital", ClassKind::Complex, 0, "Cvaleur_flux", "", 3},
    {"Cdetail_rente_type", "detail_rente_type", ClassKind::Simple, -1, "", "Cpourcent_type", 1},
    {"Cresult_echeancier_type", "result_echeancier_type", ClassKind::Complex, 0, "", "", 7},
    {"Cepargne_durnix_type", "epargne_durnix_type", ClassKind::Simple, -1, "", "Cmontant_type", 1},
    // back-testing and investor profiling
    {"Cmorvane_backtest_allocation_requete_type", "morvane_backtest_allocation_requete_type", ClassKind::Complex, 1, "", "", 4},
    {"Coptions_resultatType", "options_resultat", ClassKind::Complex, 0, "", "", 3},
    {"Cbacktest_options_resultat_type", "backtest_options_resultat_type", ClassKind::Complex, 1, "", "", 2},
    {"Cbacktest_resultat_repartperfs_type", "backtest_resultat_repartperfs_type", ClassKind::Complex, 0, "", "", 1},
    {"Cmorvane_matrice_repartition_parametres_type", "morvane_matrice_repartition_parametres_type", ClassKind::Complex, 1, "", "", 2},
    {"Cmatrice_repartition_criteres_reponse_type", "matrice_repartition_criteres_reponse_type", ClassKind::Complex, 2, "", "", 1},
    {"Cmatrice_repartition_critere_reponse_type", "matrice_repartition_critere_reponse_type", ClassKind::Complex, 2, "", "", 4},
    {"Cmatrice_repartition_criteres_type", "matrice_repartition_criteres_type", ClassKind::Complex, 0, "", "", 1},
    {"Cmorvane_matrice_risque_actions_reponse_type", "morvane_matrice_risque_actions_reponse_type", ClassKind::Complex, 1, "", "", 1},
    {"Cmatrice_risque_actionsType", "matrice_risque_actions", ClassKind::Complex, 0, "", "", 6},
    {"CdureesType", "durees", ClassKind::Complex, 0, "", "", 1},
    {"CdureeType", "duree", ClassKind::Complex, 0, "", "", 2},
    {"Cmorvane_score_type", "morvane_score_type", ClassKind::Complex, 0, "", "", 5},
    {"Csalvik_calcul_type", "salvik_calcul_type", ClassKind::Complex, 0, "", "", 8},
    {"Citem_salvik_type", "item_salvik_type", ClassKind::Complex, 0, "", "", 2},
    // remuneration optimisation
    {"Csalvik_entreprise_type", "salvik_entreprise_type", ClassKind::Complex, 0, "", "", 5},
    {"Csalvik_parametre_support_type", "salvik_parametre_support_type", ClassKind::Complex, 0, "", "", 18},
    {"Csalvik_prevoyance_type", "salvik_prevoyance_type", ClassKind::Complex, 0, "", "", 18},
    {"Csalvik_simulation_type", "salvik_simulation_type", ClassKind::Complex, 0, "", "", 13},
    {"Cresultats_salvikType", "resultats_salvik", ClassKind::Complex, 0, "", "", 1},
    {"Cresultat_salvik_type", "resultat_salvik_type", ClassKind::Complex, 1, "", "", 3},
    {"Csituation_salvik_type", "situation_salvik_type", ClassKind::Complex, 0, "", "", 6},
    {"Cres_dirigeant_type", "res_dirigeant_type", ClassKind::Complex, 0, "", "", 6},
    {"Csalvik_res_entreprise_type", "salvik_res_entreprise_type", ClassKind::Complex, 0, "Csalvik_entreprise_type", "", 12},
};

// Each row of kClassFacts goes to ExpectClass, which compares it with the generated metadata. The
// rows follow a pattern to keep when adding one: a Simple class carries -1 in the fourth column
// and names its value class in the sixth, as CKTerme_type does with Cmontant_type, while the other
// kinds carry 0 or more there and leave the sixth blank. Only CcapitalType and
// Csalvik_res_entreprise_type name a base class, in the fifth column.
TEST(Subsystems10To12, ClassFacts) {
    for (const ClassFact& fact : kClassFacts) {
        ExpectClass(fact);
    }
}

// Per description file: classes and their kinds, as the three subsystems count them.
TEST(Subsystems10To12, ClassesPerSubsystem) {
    // The three kinds have to add up to the total in each row: 28 + 0 + 14 = 42, 50 + 0 + 0 = 50
    // and 22 + 8 + 0 = 30. A class added to a description file changes two numbers here, the total
    // and its kind.
    struct Expect {
        const char* file;
        int classes, complex, mixed, simple;
    };
    // These totals also cover classes that have no row in kClassFacts, which is a selection: it
    // lists 27 envelope classes against the 30 counted here. A class that appears or vanishes
    // without a row of its own therefore still shows up as a wrong count.
    const Expect expected[] = {
        {"classes-10.qmxd", 42, 28, 0, 14},
        {"classes-11.qmxd", 50, 50, 0, 0},
        {"classes-12.qmxd", 30, 22, 8, 0},
    };
    for (const Expect& e : expected) {
        // The four checks below print only numbers, so the trace is what ties a failure to its
        // description file.
        SCOPED_TRACE(e.file);
        const Shape shape = ShapeOf(e.file);
        // EXPECT rather than ASSERT lets all four counts be reported at once, which shows whether
        // a class was added or merely changed kind: in the second case the total still matches and
        // two of the kinds differ.
        EXPECT_EQ(shape.classes, e.classes);
        EXPECT_EQ(shape.complex, e.complex);
        EXPECT_EQ(shape.mixed, e.mixed);
        EXPECT_EQ(shape.simple, e.simple);
    }
}

// ---- member facts ------------------------------------------------------

const MemberFact kMemberFacts[] = {
    {"Cqmx_type", "version", "version", MemberRole::Attr, "CversionType", 1, 1},
    {"Cqmx_type", "build", "build", MemberRole::Attr, "Cbuild_type", 0, 1},
    {"Cetudes_type", "etude", "etude", MemberRole::Node, "Cetude_type", 0, kUnbounded},
    {"Cetude_type", "id", "id", MemberRole::Attr, "string", 1, 1},
    {"Cetude_type", "date_maj", "date_maj", MemberRole::Elem, "datetime", 0, 1},
    {"Cetude_type", "devise", "devise", MemberRole::Elem, "Cdevises_principales", 0, 1},
    {"Crequete_type", "pilotage", "pilotage", MemberRole::Node, "CpilotageType", 0, 1},
    {"Crequete_type", "salvik_calcul", "salvik_calcul", MemberRole::Node, "Csalvik_calcul_type", 1, 1},
    {"Creponse_type", "statut", "statut", MemberRole::Node, "Cstatut_reponse_type", 1, 1},
    {"Creponse_type", "resultat_mise_a_jour_etude", "resultat_mise_a_jour_etude", MemberRole::Node, "any", 0, 1},
    {"Creponse_type", "resultats_salvik", "resultats_salvik", MemberRole::Node, "Cresultats_salvikType", 0, 1},
    {"Cservices_type", "service", "service", MemberRole::Node, "Cservice_type", 1, kUnbounded},
    {"Cservice_type", "code", "code", MemberRole::Attr, "Cservice_code", 0, 1},
    {"Cstatut_reponse_type", "code", "code", MemberRole::Attr, "Cstatut_reponse_code", 1, 1},
    {"Cstatut_reponse_type", "message", "message", MemberRole::Node, "Cmessage_type", 0, kUnbounded},
    {"Cproduit_type", "id", "id", MemberRole::Attr, "Cid_type", 1, 1},
    {"CcolsType", "col", "col", MemberRole::Node, "Cproduit_carac_type", 1, 1},
    {"Ccotation_compact_type", "co", "co", MemberRole::Node, "Ccours_compact_type", 1, kUnbounded},
    {"Ccours_etendu_type", "perf", "perf", MemberRole::Attr, "Ctaux_type", 0, 1},
    {"Ccours_compact_type", "p", "p", MemberRole::Attr, "Cquantite_type", 0, 1},
    {"CdevisesType", "devise", "devise", MemberRole::Node, "Cdevise_type", 0, kUnbounded},
    {"CchangesType", "devise", "devise", MemberRole::Attr, "Cdevises_principales", 0, 1},
    {"Cdevise_type", "id", "id", MemberRole::Attr, "Cdevises_toutes", 1, 1},
    {"Cchange_compact_type", "tx", "tx", MemberRole::Node, "Ctaux_change_compact_type", 1, kUnbounded},
    {"Ctaux_change_compact_type", "v", "v", MemberRole::Attr, "Cchange_type", 1, 1},
    {"Cmodele_type", "system2", "system", MemberRole::Attr, "string", 0, 1},
    {"Cmessage_texte_type", "usages", "usages", MemberRole::Node, "CusagesType", 1, 1},
    {"CusageType", "code", "code", MemberRole::Attr, "Ccode_type", 0, 1},
    {"Cdurnix_calcul_type", "etude_id", "etude_id", MemberRole::Elem, "Cid_type", 1, 1},
    {"Cdurnix_calcul_type", "KTerme", "KTerme", MemberRole::Node, "CKTerme_type", 0, 1},
    {"CTMIS_type", "TMI", "TMI", MemberRole::Node, "CTMIType", 1, kUnbounded},
    {"CTMIType", "annee", "annee", MemberRole::Attr, "long", 0, 1},
    {"Cecheancier_type", "debut", "debut", MemberRole::Node, "Cdate_echeance_type", 0, 1},
    {"Cserie_taux_type", "taux", "taux", MemberRole::Attr, "double", 1, 1},
    {"Cserie_taux_type", "fraisGestion", "fraisGestion", MemberRole::Attr, "Ctaux_type", 1, 1},
    {"Cparam_rente_type", "decalage_esperance_vie", "decalage_esperance_vie", MemberRole::Elem, "long", 0, 1},
    {"Cflux_parametre_type", "frais", "frais", MemberRole::Node, "Cevaluation_type", 0, 1},
    {"Cdurnix_periode_type", "debut", "debut", MemberRole::Elem, "Cdate_partielle_type", 0, 1},
    {"Crevalorisation_durnix_type", "compartiment", "compartiment", MemberRole::Node, "Ccompartiment_drnx_type", 1, kUnbounded},
    {"CcapitalType", "versement", "versement", MemberRole::Node, "CversementType", 0, kUnbounded},
    {"Cresult_echeancier_type", "versement", "versement", MemberRole::Node, "Cversement_durnix_type", 0, kUnbounded},
    {"Cresult_echeancier_type", "annee", "annee", MemberRole::Attr, "long", 1, 1},
    {"Cresult_echeancier_type", "compartiments", "compartiments", MemberRole::Node, "Cresultat_compartiments_type", 0, 1},
    {"Cresultat_compartiments_type", "compartiment", "compartiment", MemberRole::Node, "Cresultat_compartiment_type", 1, kUnbounded},
    {"Cmatrice_repartition_criteres_requete_type", "critere", "critere", MemberRole::Node, "Cmatrice_repartition_critere_requete_type", 1, 1},
    {"Cmatrice_repartition_criteres_reponse_type", "critere", "critere", MemberRole::Node, "Cmatrice_repartition_critere_reponse_type", 1, kUnbounded},
    {"Cmatrice_repartition_critere_reponse_type", "criteres", "criteres", MemberRole::Node, "Cmatrice_repartition_criteres_type", 1, 1},
    {"Cmorvane_matrice_risque_actions_type", "duree", "duree", MemberRole::Attr, "Centier_non_negatif_optionnel_type", 0, 1},
    {"Cmatrice_risque_actionsType", "duree", "duree", MemberRole::Attr, "Centier_non_negatif_type", 0, 1},
    {"CdureesType", "duree", "duree", MemberRole::Node, "CdureeType", 1, kUnbounded},
    {"Cbacktest_resultat_performance_type", "valeur", "valeur", MemberRole::Attr, "double", 1, 1},
    {"Cbacktest_resultat_indicateur_type", "valeur", "valeur", MemberRole::Attr, "Cstring_optionnel_type", 1, 1},
    {"Cbacktest_resultat_repartition_type", "performances", "performances", MemberRole::Node, "Cbacktest_resultat_repartperfs_type", 1, 1},
    {"Cmorvane_score_type", "age_defaut", "age_defaut", MemberRole::Attr, "Cage_type", 0, 1},
    {"Csalvik_calcul_type", "perimetre", "perimetre", MemberRole::Attr, "Csalvik_perimetre_code", 0, 1},
    {"Citem_salvik_type", "code", "code", MemberRole::Attr, "string", 1, 1},
    {"Cpersonne_ids_type", "personne_id", "personne_id", MemberRole::Elem, "Cid_type", 0, kUnbounded},
    {"Csalvik_parametre_support_type", "annee_benef_reversion", "annee_benef_reversion", MemberRole::Attr, "Cannee_type", 0, 1},
    {"Cresultats_salvikType", "resultat_salvik", "resultat_salvik", MemberRole::Node, "Cresultat_salvik_type", 1, kUnbounded},
    {"Csituation_initiale_salvik_type", "bulletin_de_paye", "bulletin_de_paye", MemberRole::Node, "Cbulletin_de_paye_type", 0, kUnbounded},
    {"Cres_entreprise_type", "gain_entreprise", "gain_entreprise", MemberRole::Attr, "Cmontant_type", 0, 1},
    {"Csalvik_res_entreprise_type", "dividende_non_ded", "dividende_non_ded", MemberRole::Attr, "Cmontant_type", 0, 1},
};

// A row gives the class, the accessor stem, the schema name, the role, the type and the minimum
// and maximum counts. Stem and schema name are the same except for Cmodele_type, where the stem
// system2 stands for the schema name system. The same stem may differ in role and limits from
// class to class: duree is an optional attribute of Cmatrice_risque_actionsType and a repeatable
// node of CdureesType.
TEST(Subsystems10To12, MemberFacts) {
    for (const MemberFact& fact : kMemberFacts) {
        ExpectMember(fact);
    }
}

// Count rules that hold for whole classes rather than member by member.
TEST(Subsystems10To12, ClassWideCountRules) {
    // A rule covers a whole class, so it states only the exceptions. A member that is later added
    // to one of these classes is checked without any edit here, as long as it follows the rule.
    struct Rule {
        const char* cls;
        const char* requiredStem;  // the only member with minimum 1 ("" for none; "*" for all)
        const char* optionalStem;  // the only member with minimum 0 ("" for none)
    };
    const Rule rules[] = {
        {"Crequete_type", "*", "pilotage"},        // 32 requests required, steering optional
        {"Creponse_type", "statut", ""},           // only the status required
        {"Csalvik_prevoyance_type", "", ""},       // 18 optional attributes
        {"Csalvik_simulation_type", "objectif", ""},
        {"Csalvik_parametre_support_type", "", ""},
        {"Csalvik_res_entreprise_type", "", ""},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.cls);
        const QMX_mapping::meta::ClassInfo* cls = QMX_mapping::meta::FindClass(rule.cls);
        // ASSERT is needed because the loop below dereferences cls. It leaves the whole test, so
        // the rules after an unknown class name are not checked in that run.
        ASSERT_NE(cls, nullptr);
        for (int i = 0; i < cls->memberCount; ++i) {
            const QMX_mapping::meta::MemberInfo& m = cls->members[i];
            // This trace nests inside the one for the class, so a failure names both the class and
            // the member.
            SCOPED_TRACE(m.stem);
            // None of the classes listed in rules may hold a repeatable member, whatever its
            // minimum is. A class with an unbounded member cannot be added to the table as it
            // stands.
            EXPECT_EQ(m.maxCount, 1);
            bool required;
            // With "*" the test is turned round: a member is required unless it is the optional
            // one. For Crequete_type, pilotage is expected to have minimum 0 and its other members
            // minimum 1, which gives 32 required out of the 33 in kClassFacts.
            if (std::strcmp(rule.requiredStem, "*") == 0) {
                required = std::strcmp(m.stem, rule.optionalStem) != 0;
            } else {
                // Here only the named stem is required, and optionalStem plays no part. For
                // Creponse_type, statut must have minimum 1 and the other members 0. If
                // requiredStem matches no member, minimum 0 is expected throughout.
                required = std::strcmp(m.stem, rule.requiredStem) == 0;
            }
            EXPECT_EQ(m.minCount, required ? 1 : 0);
        }
    }
}

// ---- behaviours of these classes -----------------------------------------

TEST(Subsystems10To12, RenamedAccessorWritesTheSchemaName) {
    Cmodele_type modele;
    // The second attribute is there for the last check of this test: removing system2 must leave
    // its neighbour alone.
    modele.Addcode(altova::CSchemaString("M1"));
    modele.Addsystem2(altova::CSchemaString("EXTERNE"));
    // AttributeOf looks an attribute up by its name in the document, without the generated
    // accessors. The value has to be found under the schema name, and the accessor's own name must
    // not reach the document.
    EXPECT_EQ(AttributeOf(modele, "system"), "EXTERNE");
    EXPECT_EQ(AttributeOf(modele, "system2"), "<absent>");
    // Has, Get and Remove must translate the name in the same way as Add. If one of them looked
    // for system2, the value just written would seem to be missing or would survive the removal.
    EXPECT_TRUE(modele.Hassystem2());
    EXPECT_EQ(static_cast<std::string>(modele.Getsystem2()), "EXTERNE");
    modele.Removesystem2();
    EXPECT_EQ(AttributeOf(modele, "system"), "<absent>");
    EXPECT_EQ(AttributeOf(modele, "code"), "M1");
}

TEST(Subsystems10To12, CapitalInheritsTheFlowValueAttributes) {
    CcapitalType capital;
    // montant and devise are set through the derived class but read back further down through its
    // base Cvaleur_flux.
    capital.Addmontant(Cmontant_type(1500.5));
    capital.Adddevise(Cdevises_principales("EUR"));
    // The constructor argument becomes the text of the element and Addtype sets an attribute on
    // it, so one versement carries both. They are read back separately below, as "200.00" and
    // "VI_brut_resultat".
    CversementType versement(Cmontant_type(200.0));
    versement.Addtype(Cversement_resultat_type_code("VI_brut_resultat"));
    capital.Addversement(versement);

    // This wraps the element that capital already holds, and no second element is made. The
    // montant written through capital is therefore visible here, and what sameNode writes is
    // visible through capital.
    Cvaleur_flux sameNode(capital.GetDOMNode());
    // Cmontant_type writes two decimals, so 1500.5 is read back as "1500.50".
    EXPECT_EQ(static_cast<std::string>(sameNode.Getmontant()), "1500.50");
    EXPECT_EQ(static_cast<std::string>(capital.Getversement().Gettype()), "VI_brut_resultat");
    EXPECT_EQ(static_cast<std::string>(capital.Getversement()), "200.00");

    // SetXsiType writes the schema name of the class it is called through, not of the class that
    // created the element. Called through the base view afterwards, it replaces "capital" with
    // "valeur_flux" on the same element, so the last caller decides.
    capital.SetXsiType();
    EXPECT_EQ(XsiTypeOf(capital), "capital");
    sameNode.SetXsiType();
    EXPECT_EQ(XsiTypeOf(capital), "valeur_flux");
    capital.AdjustPrefix();  // walks own elements then the base's attributes
}

TEST(Subsystems10To12, CompanyResultsInheritTheCompanyAttributes) {
    Csalvik_res_entreprise_type result;
    result.Addimposition_33(Cbool_type("OUI"));
    result.Addis(Cmontant_type(12.5));
    // Adding a null value must not leave an empty attribute behind, which is why Hasis_15 has to
    // be false below. Contrast is, whose 12.5 is stored as "12.50".
    result.Addis_15(Cmontant_type());  // null: nothing added
    EXPECT_EQ(static_cast<std::string>(result.Getimposition_33()), "OUI");
    EXPECT_EQ(AttributeOf(result, "is"), "12.50");
    EXPECT_FALSE(result.Hasis_15());
    // The derived class has to write its own schema name here and not that of its base
    // Csalvik_entreprise_type.
    result.SetXsiType();
    EXPECT_EQ(XsiTypeOf(result), "salvik_res_entreprise_type");
}

TEST(Subsystems10To12, RemovalFollowsEachMembersMaximum) {
    Cmatrice_repartition_criteres_requete_type asked;  // critere: maximum 1
    Cmatrice_repartition_criteres_reponse_type top;    // critere: unbounded
    // Both parents receive three children. Add does not enforce the maximum: asked accepts three
    // critere elements although its metadata allows one, and this is what makes the two forms of
    // removal distinguishable below.
    for (int i = 0; i < 3; ++i) {
        Cmatrice_repartition_critere_requete_type one;
        asked.Addcritere(one);
        Cmatrice_repartition_critere_reponse_type other;
        top.Addcritere(other);
    }
    // Remove has the same form in both classes but a different reach. With maximum 1 it takes away
    // a single element, so 3 becomes 2; with an unbounded member it takes away all of them, so 3
    // becomes 0.
    asked.Removecritere();
    top.Removecritere();
    EXPECT_EQ(asked.GetcritereCount(), 2);
    EXPECT_EQ(top.GetcritereCount(), 0);

    // "duree" is an attribute of the matrix and a repeated element of CdureesType.
    Cmatrice_risque_actionsType matrix;
    // int64_t{12} gives the argument an explicit 64-bit integer type, matching the ToInt64 read on
    // the next line.
    matrix.Addduree(Centier_non_negatif_type(int64_t{12}));
    EXPECT_EQ(matrix.Getduree().ToInt64(), 12);
    CdureesType durations;
    for (int i = 0; i < 2; ++i) {
        CdureeType d;
        // The two durations get the values 1.0 and 2.0, so that the check by index can tell them
        // apart.
        d.Addvaleur(Cquantite_type(1.0 + i));
        durations.Addduree(d);
    }
    // Indexes start at 0, so GetdureeAt(1) is the second duration, with value 2.0. Cquantite_type
    // writes five decimals, hence "2.00000".
    EXPECT_EQ(static_cast<std::string>(durations.GetdureeAt(1).Getvaleur()), "2.00000");
    // duree is unbounded in CdureesType, so one call clears both elements and nothing is left for
    // Hasduree to find.
    durations.Removeduree();
    EXPECT_FALSE(durations.Hasduree());
}

TEST(Subsystems10To12, DeeplyNestedCriteriaAreWalkedWithoutExhaustingTheStack) {
    Cmatrice_repartition_criteres_reponse_type top;
    Cmatrice_repartition_critere_reponse_type first;
    top.Addcritere(first);
    // current refers to the same element as first, which is already attached to top. Children
    // added through current therefore land in the tree under top, and the tree can be built from
    // the outside in.
    Cmatrice_repartition_critere_reponse_type current = first;
    // Each level adds two elements, a criteres and a critere inside it, so the innermost critere
    // lies 1 + 2 * 20000 = 40001 elements below top. The depth is what gives the test its force:
    // with a small value, a walk using one stack frame per element would pass as well.
    const int depth = 20000;
    for (int level = 0; level < depth; ++level) {
        Cmatrice_repartition_criteres_type nested;
        current.Addcriteres(nested);
        Cmatrice_repartition_critere_reponse_type child;
        nested.Addcritere(child);
        // The assignment moves current on to the new child and leaves the previous element as it
        // was. The next pass then nests one level deeper.
        current = child;
    }
    // Only the innermost critere gets a code, so finding "RISQUE" at the end shows that the walk
    // reached the bottom of the chain.
    current.Addcode(Cmorvane_matrice_critere_code("RISQUE"));
    // This is the call under test. It starts at the top and has to cover the whole chain without
    // running out of stack.
    top.AdjustPrefix();

    int levels = 0;
    Cmatrice_repartition_critere_reponse_type walk = top.Getcritere();
    // The check goes down in a loop, so its own stack use does not grow with the depth. It stops
    // at the one critere without criteres, the innermost, after 20000 steps.
    while (walk.Hascriteres()) {
        walk = walk.Getcriteres().Getcritere();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(static_cast<std::string>(walk.Getcode()), "RISQUE");
}

TEST(Subsystems10To12, KitValuedMembersKeepTheKitTextForms) {
    Cserie_taux_type serie;
    // The three attributes take different value classes on purpose: horizon a kit integer, taux a
    // kit double and fraisGestion the generated Ctaux_type.
    serie.Addhorizon(altova::CSchemaLong(int64_t{10}));
    serie.Addtaux(altova::CSchemaDouble(3.14159));
    serie.AddfraisGestion(Ctaux_type(3.14159));
    EXPECT_EQ(AttributeOf(serie, "horizon"), "10");
    // The same number gives two texts. The kit double stores 3.14159 as "3.14", so the further
    // digits are gone from the document, while Ctaux_type writes eleven decimals. Changing the
    // type of either member would change the documents produced.
    EXPECT_EQ(AttributeOf(serie, "taux"), "3.14");
    EXPECT_EQ(AttributeOf(serie, "fraisGestion"), "3.14159000000");

    // WriteAttribute puts the text in place without going through CSchemaLong, which is how a
    // document with a non-integer horizon can be imitated.
    WriteAttribute(serie, "horizon", "12.5");
    EXPECT_EQ(AttributeOf(serie, "horizon"), "12.5");
    try {
        // The conversion takes place on reading: the text "12.5" sits in the attribute unchanged,
        // and only Gethorizon rejects it, with an exception rather than a value rounded to 12 or
        // 13.
        serie.Gethorizon();
        // Reached only if Gethorizon returns normally. Without this line the test would pass when
        // nothing is thrown.
        ADD_FAILURE() << "12.5 read as an integer";
    } catch (const altova::CAltovaException& e) {
        // The message is compared as well as the type, which a plain EXPECT_THROW would not do. An
        // exception of another type is not caught here, and GoogleTest reports it as a failure.
        EXPECT_EQ(e.GetInfo(), "Values are not convertable");
    }
}

TEST(Subsystems10To12, SimpleContentHoldsTheValueAsElementText) {
    // The braces matter: with parentheses around Cmontant_type() the line would declare a function
    // instead of an object. A null amount gives an element with empty text, not "0.00".
    CKTerme_type fromNull{Cmontant_type()};
    EXPECT_EQ(static_cast<std::string>(fromNull), "");
    CKTerme_type capital{Cmontant_type(1234.5)};
    // The attribute is added before the text is read, to show that it does not disturb the
    // content: 1234.5 still reads "1234.50".
    capital.Addtype(Ctype_rachat_code("NET_SERVI"));
    EXPECT_EQ(static_cast<std::string>(capital), "1234.50");
    // Parse takes the text as it is, without checking that it is a number, and the string form
    // returns it unchanged. The Cmontant_type format applies only to values that arrive as
    // amounts.
    capital.Parse("pas un nombre");
    EXPECT_EQ(static_cast<std::string>(capital), "pas un nombre");

    Cpart_drnx_type share{Ctaux_type(0.25)};
    // The content takes its format from the value class: Ctaux_type writes eleven decimals where
    // Cmontant_type above writes two.
    EXPECT_EQ(static_cast<std::string>(share), "0.25000000000");
    // Assign replaces the content from a kit decimal instead of a Ctaux_type. The value read back
    // as Ctaux_type still shows eleven decimals, so the format does not depend on the type that
    // was assigned.
    share.Assign(altova::CSchemaDecimal(0.5));
    EXPECT_EQ(static_cast<std::string>(static_cast<Ctaux_type>(share)), "0.50000000000");
}

}  // namespace

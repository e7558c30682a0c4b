// The retirement results and the administration, catalogue and tax service
// classes: what the description gives them (checked through the metadata
// table), and the two trees that other deliverables write through them.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Centier_non_negatif_type.h"
#include "QMX_mapping/Cid_type.h"
#include "QMX_mapping/Cqmx_table_type.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Cresultat_fiscalite_type.h"
#include "QMX_mapping/Cresultat_vestra_suivi_etudes_type.h"
#include "QMX_mapping/Cservices_type.h"
#include "QMX_mapping/meta.h"
#include "description_facts.h"

namespace {

using namespace qmxschema::test;

// Every class of a description file is generated with all its members.
void ExpectFileComplete(const char* file, int classes) {
    // size() is unsigned and the expected count is an int, hence the cast. The file name is
    // streamed into the message because both description tests share this helper.
    EXPECT_EQ(static_cast<int>(ClassesOf(file).size()), classes) << file;
    // The loop runs over the whole table of skipped members, not just those of this file. An entry
    // counts against the file only if its class can be found and that class was described in the
    // same file. An entry whose class FindClass does not know is passed over without a failure.
    for (int i = 0; i < QMX_mapping::meta::SkippedMemberCount(); ++i) {
        const ClassInfo* owner = QMX_mapping::meta::FindClass(QMX_mapping::meta::SkippedMembers()[i].className);
        if (owner != nullptr) {
            // The STRNE form compares the characters; a plain inequality on two const char
            // pointers would compare addresses and could pass for equal names. The message joins
            // class and member stem, so a failure says which member was left out.
            EXPECT_STRNE(owner->file, file) << QMX_mapping::meta::SkippedMembers()[i].className << "::"
                                            << QMX_mapping::meta::SkippedMembers()[i].stem;
        }
    }
}

// The two tables are samples: they pin selected classes and members, while the class count and the
// skipped-member check cover the description file as a whole.
TEST(RetirementResultClasses, DescriptionFacts) {
    // The count of 17 is larger than the ten class rows below, so it is this call that notices a
    // class appearing or disappearing without a row of its own. Change it together with the
    // description file.
    ExpectFileComplete("classes-08-2.qmxd", 17);
    ExpectClasses({
        {"Cretraite_calcul_type", "retraite_calcul_type", ClassKind::Complex, 0, "", "", 4},
        {"Cretraite_personne_id_type", "retraite_personne_id_type", ClassKind::Simple, kNoGroup, "",
         "Cid_type", 4},
        {"Cresultats_retraiteType", "resultats_retraite", ClassKind::Complex, 0, "", "", 1},
        {"Cresultat_retraite_type", "resultat_retraite_type", ClassKind::Complex, 1, "", "",
         15},
        {"Crente_prevoyance_type", "rente_prevoyance_type", ClassKind::Complex, 1, "", "", 6},
        {"Cresultats_prevoyanceType", "resultats_prevoyance", ClassKind::Complex, 0, "", "",
         1},
        {"Cresultat_prevoyance_type", "resultat_prevoyance_type", ClassKind::Complex, 0, "", "", 3},
        {"Cresultats_charges_socialesType", "resultats_charges_sociales", ClassKind::Complex, 0, "",
         "", 1},
        {"Cresultat_cotisations_type", "resultat_cotisations_type", ClassKind::Complex, 0, "", "", 2},
        {"Cresultat_profession_caisse_type", "resultat_profession_caisse_type", ClassKind::Complex, 0,
         "", "", 2},
    });
    // The last two columns are the least and greatest number of occurrences: 0 and 1 is optional,
    // 1 and 1 is required, and 1 with kUnbounded is a list that needs at least one entry. The
    // owner in the first column need not have a row in the class table above; Ctaux_retraite_type,
    // for instance, appears only here.
    ExpectMembers({
        {"Cretraite_personne_ids_type", "personne_id", "personne_id", MemberRole::Node,
         "Cretraite_personne_id_type", 0, kUnbounded},
        {"Cretraite_calcul_type", "personne_ids", "personne_ids", MemberRole::Node,
         "Cretraite_personne_ids_type", 1, 1},
        {"Cretraite_personne_id_type", "age_retraite", "age_retraite", MemberRole::Attr,
         "Cage_depart_retraite_type", 0, 1},
        {"Cresultats_retraiteType", "resultat_retraite", "resultat_retraite", MemberRole::Node,
         "Cresultat_retraite_type", 1, kUnbounded},
        {"Cresultat_retraite_type", "personne_id", "personne_id", MemberRole::Attr, "Cid_type", 1, 1},
        {"Cresultat_retraite_type", "depart_retraite_id", "depart_retraite_id", MemberRole::Attr,
         "Cid_type", 0, 1},
        {"Cresultat_retraite_type", "duree_assurance_tous_regimes", "duree_assurance_tous_regimes",
         MemberRole::Elem, "Centier_non_negatif_optionnel_type", 0, 1},
        {"Cresultat_retraite_type", "dernier_revenu_prof", "dernier_revenu_prof", MemberRole::Node,
         "Cdernier_revenu_profType", 0, 1},
        {"Cresultat_retraite_type", "taux_couverture_reversion", "taux_couverture_reversion",
         MemberRole::Node, "Ctaux_retraite_type", 0, 1},
        {"Ctaux_retraite_type", "brut", "brut", MemberRole::Attr, "Ctaux_type", 1, 1},
        {"Cresultats_prevoyanceType", "resultat_prevoyance", "resultat_prevoyance", MemberRole::Node,
         "Cresultat_prevoyance_type", 1, kUnbounded},
        {"Cresultat_prevoyance_type", "resultat_global", "resultat_global", MemberRole::Node,
         "Cprevoyance_resultat_global_type", 0, 1},
        {"Crente_prevoyance_type", "montant_net", "montant_net", MemberRole::Attr, "Cmontant_type", 1,
         1},
        {"Crente_prevoyance_type", "supplementaire", "supplementaire", MemberRole::Node,
         "Cmontant_retraite_type", 0, 1},
        {"Cresultats_charges_socialesType", "resultat_charges_sociales", "resultat_charges_sociales",
         MemberRole::Node, "Cresultat_charges_sociales_type", 1, kUnbounded},
        {"Cresultat_charges_sociales_type", "bulletin_de_paye", "bulletin_de_paye", MemberRole::Node,
         "Cbulletin_de_paye_type", 0, kUnbounded},
        {"Cresultat_cotisations_type", "cotisations_retraite", "cotisations_retraite",
         MemberRole::Node, "Ccotisations_retraite_type", 0, kUnbounded},
        {"Cresultat_profession_caisse_type", "profession", "profession", MemberRole::Node,
         "Cresultat_profession_type", 0, kUnbounded},
        {"Cresultat_profession_type", "csp", "csp", MemberRole::Attr, "Cvide_interdit", 1, 1},
        {"Cresultat_profession_type", "caisse", "caisse", MemberRole::Node, "Ccaisse_type", 0,
         kUnbounded},
        {"Cresultat_caisse_type", "code", "code", MemberRole::Attr, "Ccode_caisse_code", 1, 1},
        {"Cresultat_caisse_type", "profession", "profession", MemberRole::Node,
         "Cprofession_csp_type", 0, kUnbounded},
        {"Cresultat_profession_possible_type", "profession_possible", "profession_possible",
         MemberRole::Node, "Cprofession_possible_type", 0, kUnbounded},
    });
}

// Same scheme as the retirement test, applied to a much larger description file: the count guards
// the total and the rows pin chosen facts.
TEST(AdministrationAndTaxServiceClasses, DescriptionFacts) {
    ExpectFileComplete("classes-09.qmxd", 74);
    // Several names here differ only in their ending. Ccriteres_selectionType is a class of its
    // own that names Ccriteres_selection_type in its fifth column, and the zub_administration and
    // zub_changement_proprietaire rows follow the same pattern, so check the ending before editing
    // a row. The closing true appears on three rows only; the others leave that field at its
    // default.
    ExpectClasses({
        {"Cqmx_table_type", "qmx_table_type", ClassKind::Complex, 1, "", "", 6},
        {"Ctable_cell_type", "table_cell_type", ClassKind::Mixed, 0, "", "", 3},
        {"CresultatType", "resultat", ClassKind::Complex, 0, "", "", 2},
        {"Cresultat_vestra_suivi_etudes_type", "resultat_vestra_suivi_etudes_type",
         ClassKind::Complex, 0, "", "", 1, true},
        {"Cresultat_vestra_donneesIR_type", "resultat_vestra_donneesIR_type", ClassKind::Complex, 0,
         "", "", 3, true},
        {"Cresultat_vestra_donneesISF_type", "resultat_vestra_donneesISF_type", ClassKind::Complex, 0,
         "", "", 2, true},
        {"CISFType", "ISF", ClassKind::Complex, 1, "", "", 9},
        {"CIRType", "IR", ClassKind::Complex, 1, "", "", 2},
        {"Cpersonne_id_fiscalite_hypotheses_type", "personne_id_fiscalite_hypotheses_type",
         ClassKind::Simple, kNoGroup, "", "string", 1},
        {"Ccriteres_selectionType", "criteres_selection", ClassKind::Complex, 2,
         "Ccriteres_selection_type", "", 1},
        {"Ccriteres_selection_type", "criteres_selection_type", ClassKind::Complex, 2, "", "",
         5},
        {"Cperimetre_type", "perimetre_type", ClassKind::Complex, 1, "", "", 6},
        {"Cprojection_type", "projection_type", ClassKind::Complex, 0, "", "", 2},
        {"Cetude_idsType", "etude_ids", ClassKind::Complex, 0, "", "", 1},
        {"Clog_type", "log_type", ClassKind::Complex, 0, "", "", 1},
        {"ChistoriquesType", "historiques", ClassKind::Complex, 0, "", "", 2},
        {"Cparam_type", "param_type", ClassKind::Simple, kNoGroup, "", "string", 2},
        {"Czub_administration_utilisateurType", "zub_administration_utilisateur", ClassKind::Complex,
         1, "Czub_administration_utilisateur_type", "", 1},
        {"Czub_administration_profilType", "zub_administration_profil", ClassKind::Complex, 0,
         "Czub_administration_profil_type", "", 1},
        {"Czub_administration_listeType", "zub_administration_liste", ClassKind::Complex, 1,
         "Czub_administration_liste_type", "", 0},
        {"Czub_changement_proprietaireType", "zub_changement_proprietaire", ClassKind::Complex, 1,
         "Czub_changement_proprietaire_type", "", 0},
        {"Cliste_utilisateurs_type", "liste_utilisateurs_type", ClassKind::Simple, kNoGroup, "",
         "string", 1},
        {"Czub_suivi_actions_type", "zub_suivi_actions_type", ClassKind::Complex, 1, "", "",
         2},
        {"Cresultat_etudes_type", "resultat_etudes_type", ClassKind::Complex, 0, "", "", 1},
    });
    // The second and third columns differ when one class uses an XML name twice. CISFType has both
    // an attribute and an element called revenus_et_produits, so the element is listed under the
    // stem revenus_et_produits2 while its XML name stays unchanged.
    ExpectMembers({
        {"CrowsType", "row", "row", MemberRole::Node, "Ctable_row_type", 1, kUnbounded},
        {"Ctable_row_type", "row", "row", MemberRole::Node, "Ctable_row_type", 0, kUnbounded},
        {"Ctable_row_type", "y", "y", MemberRole::Attr, "Centier_non_negatif_type", 0, 1},
        {"Ctable_style_type", "name", "name", MemberRole::Attr, "Cid_type", 0, 1},
        {"Cresultat_fiscalite_type", "audit", "audit", MemberRole::Node, "Cmessage_type", 0,
         kUnbounded},
        {"Cresultat_fiscalite_type", "tableau", "tableau", MemberRole::Node, "Cqmx_table_type", 0,
         kUnbounded},
        {"CresultatType", "id", "id", MemberRole::Attr, "string", 0, 1},
        {"CresultatType", "lettre", "lettre", MemberRole::Node, "ClettreType", 0, kUnbounded},
        {"Cresultat_conseil_type", "id", "id", MemberRole::Attr, "string", 1, 1},
        {"Cresultat_fiscalite_conseil_type", "resultat", "resultat", MemberRole::Node,
         "Cresultat_conseil_type", 1, kUnbounded},
        {"Cresultat_vestra_etudes_type", "etude", "etude", MemberRole::Node,
         "Cresultat_vestra_etude_type", 1, kUnbounded},
        {"Cresultat_vestra_etude_type", "ref_externe", "ref_externe", MemberRole::Elem, "string", 1,
         1},
        {"Cresultat_vestra_donneesIRs_type", "donneesIR", "donneesIR", MemberRole::Node,
         "Cresultat_vestra_donneesIR_type", 1, kUnbounded},
        {"Cresultat_vestra_donneesIR_type", "donnees2042", "donnees2042", MemberRole::Node,
         "Cliste_lettre_type", 1, 1},
        {"Cresultat_vestra_donneesISF_type", "resultats2725", "resultats2725", MemberRole::Node,
         "Cliste_lettre_type", 1, 1},
        {"CISFType", "revenus_et_produits", "revenus_et_produits", MemberRole::Attr,
         "Cfiscalite_isf_origine_option_code", 1, 1},
        {"CISFType", "revenus_et_produits2", "revenus_et_produits", MemberRole::Elem,
         "Cmontant_type", 0, 1},
        {"CISFType", "taux_evolution", "taux_evolution", MemberRole::Elem, "decimal", 0, 1},
        {"Chypotheses_fiscalite_type", "annee_fin", "annee_fin", MemberRole::Elem, "year", 0, 1},
        {"Chypotheses_fiscalite_type", "tableau", "tableau", MemberRole::Attr, "CtableauType", 0, 1},
        {"Chypotheses_fiscalite_type", "options_calcul", "options_calcul", MemberRole::Node,
         "Coptions_calcul_hypotheses_fiscalite_type", 1, 1},
        {"Cliste_etudes_type", "date_evaluation", "date_evaluation", MemberRole::Attr, "date", 0, 1},
        {"Cliste_etudes_type", "criteres_selection", "criteres_selection", MemberRole::Node,
         "Ccriteres_selectionType", 0, 1},
        {"Ccriteres_selection_type", "etude_id", "etude_id", MemberRole::Node, "Cref_externe_type",
         0, 1},
        {"Cprojection_type", "nb_annees", "nb_annees", MemberRole::Attr, "long", 1, 1},
        {"Cetude_idsType", "etude_id", "etude_id", MemberRole::Elem, "string", 1, kUnbounded},
        {"Cmise_a_jour_etude_type", "etude_id", "etude_id", MemberRole::Elem, "string", 1, 1},
        {"CidentificationType", "mot_de_passe", "mot_de_passe", MemberRole::Elem, "string", 1, 1},
        {"CconfigurationType", "resultat_seulement", "resultat_seulement", MemberRole::Elem,
         "Cbool_type", 0, 1},
        {"Ccatalogue_produits_service_type", "produit", "produit", MemberRole::Node,
         "Ccatalogue_produits_service_produit_type", 0, kUnbounded},
        {"Ccatalogue_produits_service_produit_type", "id", "id", MemberRole::Attr, "Cid_type", 1, 1},
        {"Cdroits_utilisateur_type", "groupe", "groupe", MemberRole::Node, "Cgroupe_utilisateur_type",
         1, kUnbounded},
        {"Cparams_type", "param", "param", MemberRole::Node, "Cparam_type", 1, kUnbounded},
        {"Czub_administration_utilisateur_type", "compte", "compte", MemberRole::Elem, "string", 1,
         1},
        {"Czub_administration_groupe_type", "acces", "acces", MemberRole::Elem, "Cacces_type_code", 0,
         1},
        {"Cutilisateur_groupe_type", "acces", "acces", MemberRole::Elem, "Cacces_droit_type_code", 0,
         1},
        {"CutilisateursType", "compte", "compte", MemberRole::Elem, "string", 1, kUnbounded},
        {"CprofilsType", "nom", "nom", MemberRole::Elem, "string", 1, kUnbounded},
        {"Czub_changement_proprietaire_type", "compte_destination", "compte_destination",
         MemberRole::Elem, "string", 1, 1},
        {"Cresultat_etudes_type", "etude", "etude", MemberRole::Node, "Cresultat_etude_type", 1,
         kUnbounded},
        {"Cresultat_etude_type", "guid", "guid", MemberRole::Attr, "string", 1, 1},
    });
}

// A document with one service whose response the test fills.
struct ResponseDocument {
    // Saving starts from root, so content that has not been attached somewhere beneath it does not
    // reach the saved text.
    QMX_mapping::Cqmx_type root;
    // Refers to the response node inside the tree of root. A test that adds to it is therefore
    // changing the document that SaveAndReload writes.
    QMX_mapping::Creponse_type response;

    // Builds the path from root through services and service to the response. At each step the
    // child is made by its parent and attached before the next level is created from it.
    ResponseDocument() {
        QMX_mapping::Cservices_type services = root.Newservices();
        root.Addservices(services);
        QMX_mapping::Cservice_type service = services.Newservice();
        services.Addservice(service);
        QMX_mapping::Creponse_type reponse = service.Newreponse();
        service.Addreponse(reponse);
        // The response is fetched back through its parent instead of keeping the local object, so
        // the tests fill whatever the getter finds in the tree.
        response = service.Getreponse();
    }

    // Saved as the callers save it, then loaded again with validation on.
    QMX_mapping::Creponse_type SaveAndReload() {
        // Writing and reading use two separate document objects, so what comes back can only have
        // travelled through the text. The same name, qmx, is given to Save and Reload and has to
        // match on both sides.
        QMX_mapping::CQMX_mappingDoc out;
        std::string text = Save(out, root, "qmx", true);
        QMX_mapping::CQMX_mappingDoc in;
        QMX_mapping::Cqmx_type reloaded(Reload(in, text, "qmx"));
        // Both document objects are locals and are destroyed on return, yet the callers go on
        // reading the result. The returned object must therefore keep the nodes it refers to alive
        // by itself.
        return reloaded.Getservices().Getservice().Getreponse();
    }
};

// Holds two borrowed pointers and frees nothing. The tests fill it from string literals, which
// live as long as the program, so copying a Letter or a vector of them is harmless.
struct Letter {
    const char* code;
    const char* value;
};

// The income-tax study export: an empty result attached first, then one
// result filled with its letters and appended to it.
TEST(TaxResult, LettersWrittenAsTheStudyExportDoesSurviveSaveAndReload) {
    // The validator is a single shared instance, so this state outlasts the test. Both tests that
    // save a document set it themselves and so do not depend on the order in which tests run.
    QMX_mapping::CValidator::GetInstance()->SetState(true);
    // The values go beyond ASCII on purpose: in UTF-8 the é takes two bytes and the € three, and
    // the € has no place in Latin-1. A narrowing conversion on the way out or back would make the
    // comparison below fail.
    const std::vector<Letter> letters = {{"1AJ", "32000"}, {"1BJ", "Rémunération"}, {"8TK", "12 €"}};
    ResponseDocument document;
    {
        // The inner block ends the life of these objects before the document is saved, so the
        // saved content has to be held by the tree and not by the local wrappers.
        QMX_mapping::Cresultat_fiscalite_type taxResult;
        // Attached while still empty. The result added later through taxResult must show up in the
        // document, which works only if taxResult refers to the attached node; had Add taken a
        // snapshot, the reloaded count of resultat would be 0 instead of 1.
        document.response.Addresultat_fiscalite(taxResult);
        QMX_mapping::CresultatType result;
        for (const Letter& letter : letters) {
            QMX_mapping::ClettreType lettre{std::string(letter.value)};
            lettre.Addcode(altova::CSchemaString(letter.code));
            result.Addlettre(lettre);
        }
        // Here the order is reversed: the result already carries its three letters when it is
        // appended, so the append has to bring the whole subtree along.
        taxResult.Addresultat(result);
        // Marks the node after it has been attached. The reloaded value is the schema name,
        // resultat_fiscalite_type, without the leading C of the class.
        taxResult.SetXsiType();
    }

    QMX_mapping::Creponse_type response = document.SaveAndReload();
    // A fatal check, since the getter on the next line needs an entry to return.
    ASSERT_EQ(response.Getresultat_fiscaliteCount(), 1);
    QMX_mapping::Cresultat_fiscalite_type taxResult = response.Getresultat_fiscalite();
    EXPECT_EQ(XsiTypeOf(taxResult), "resultat_fiscalite_type");
    // audit and tableau may occur zero times and were never added, so the round trip must not
    // bring them into being.
    EXPECT_FALSE(taxResult.Hasaudit());
    EXPECT_FALSE(taxResult.Hastableau());
    ASSERT_EQ(taxResult.GetresultatCount(), 1);
    QMX_mapping::CresultatType result = taxResult.Getresultat();
    EXPECT_FALSE(result.Hasid());
    // Must stay fatal: the loop below runs to the reloaded count but also indexes letters, and a
    // larger count would read past the end of the vector.
    ASSERT_EQ(result.GetlettreCount(), static_cast<int>(letters.size()));
    for (int i = 0; i < result.GetlettreCount(); ++i) {
        QMX_mapping::ClettreType lettre = result.GetlettreAt(i);
        // The comparison is by position, so it checks the order of the letters as well as their
        // text. The value is read from the element itself and the code through its own getter.
        EXPECT_EQ(static_cast<std::string>(lettre), letters[i].value);
        EXPECT_EQ(static_cast<std::string>(lettre.Getcode()), letters[i].code);
    }
    // Called without an index, the removal clears the whole list: the count goes from 3 to 0. The
    // parent result stays in place, as the next check but one shows.
    result.Removelettre();
    EXPECT_EQ(result.GetlettreCount(), 0);
    EXPECT_EQ(taxResult.GetresultatCount(), 1);
}

// Builds a list that has no parent yet and returns it for the caller to attach. Order is kept, and
// an empty vector gives a list for which Haslettre is false.
QMX_mapping::Cliste_lettre_type LetterList(const std::vector<Letter>& letters) {
    QMX_mapping::Cliste_lettre_type list;
    for (const Letter& letter : letters) {
        QMX_mapping::ClettreType lettre{std::string(letter.value)};
        lettre.Addcode(altova::CSchemaString(letter.code));
        list.Addlettre(lettre);
    }
    return list;
}

// The study-tracking screen: every object default-constructed, filled, then
// appended to its parent; empty letter lists are left out.
TEST(StudyTrackingResult, IncomeTaxLetterListsBuiltBottomUpSurviveReload) {
    QMX_mapping::CValidator::GetInstance()->SetState(true);
    // The two lists differ in length and codes, two entries against one, so mixing up donnees2042
    // and resultats2042 would be caught by the counts alone.
    const std::vector<Letter> entries = {{"1AJ", "41000"}, {"1BJ", "38500"}};
    const std::vector<Letter> results = {{"IRNET", "6120"}};
    ResponseDocument document;
    {
        QMX_mapping::Cresultat_vestra_suivi_etudes_type tracking;
        QMX_mapping::Cresultat_vestra_etudes_type studies;
        QMX_mapping::Cresultat_vestra_etude_type study;
        QMX_mapping::Cresultat_vestra_donneesIRs_type incomeTaxSets;
        QMX_mapping::Cresultat_vestra_donneesIR_type incomeTax;
        // The identifiers in this test come in two shapes, a GUID in braces and the short E-0001
        // further down. Both must come back character for character.
        incomeTax.Addid(QMX_mapping::Cid_type(std::string("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")));
        QMX_mapping::Cliste_lettre_type input = LetterList(entries);
        QMX_mapping::Cliste_lettre_type output = LetterList(results);
        ASSERT_TRUE(input.Haslettre());
        incomeTax.Adddonnees2042(input);
        incomeTax.Addresultats2042(output);
        // From here each object is appended to a parent that is itself not yet in the document.
        // The subtree joins the response only with the last Add, so each append has to carry
        // everything already below it.
        incomeTaxSets.AdddonneesIR(incomeTax);
        QMX_mapping::Cresultat_vestra_donneesISF_type wealthTax;
        // This list is only tested for emptiness and never attached, which leaves wealthTax
        // without any list of its own.
        QMX_mapping::Cliste_lettre_type noLetters;
        EXPECT_FALSE(noLetters.Haslettre());
        study.Addid(QMX_mapping::Cid_type(std::string("E-0001")));
        study.Addnom(altova::CSchemaString("Étude Dupont"));
        study.Addref_externe(altova::CSchemaString("DOS-17"));
        study.AdddonneesIRs(incomeTaxSets);
        // The wealth-tax object is attached although it has no content, so the study still gets a
        // donneesISF child; the order check at the end counts on it.
        study.AdddonneesISF(wealthTax);
        studies.Addetude(study);
        ASSERT_TRUE(studies.Hasetude());
        tracking.Addetudes(studies);
        document.response.Addresultat_vestra_suivi_etudes(tracking);
        // Called after five appends, from incomeTaxSets up to the response. The type name is found
        // again after the reload only if incomeTax still refers to the node that ended up in the
        // document.
        incomeTax.SetXsiType();
    }

    QMX_mapping::Creponse_type response = document.SaveAndReload();
    ASSERT_TRUE(response.Hasresultat_vestra_suivi_etudes());
    QMX_mapping::Cresultat_vestra_etudes_type studies =
        response.Getresultat_vestra_suivi_etudes().Getetudes();
    ASSERT_EQ(studies.GetetudeCount(), 1);
    QMX_mapping::Cresultat_vestra_etude_type study = studies.Getetude();
    EXPECT_EQ(static_cast<std::string>(study.Getid()), "E-0001");
    EXPECT_EQ(static_cast<std::string>(study.Getnom()), "Étude Dupont");
    EXPECT_EQ(static_cast<std::string>(study.Getref_externe()), "DOS-17");
    ASSERT_EQ(study.GetdonneesIRs().GetdonneesIRCount(), 1);
    QMX_mapping::Cresultat_vestra_donneesIR_type incomeTax = study.GetdonneesIRs().GetdonneesIR();
    EXPECT_EQ(XsiTypeOf(incomeTax), "resultat_vestra_donneesIR_type");
    EXPECT_EQ(static_cast<std::string>(incomeTax.Getid()), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    // Pairs each reloaded list with the letters it was built from, so one loop checks both.
    const std::vector<std::pair<QMX_mapping::Cliste_lettre_type, std::vector<Letter>>> lists = {
        {incomeTax.Getdonnees2042(), entries}, {incomeTax.Getresultats2042(), results}};
    for (const auto& [list, expected] : lists) {
        // Fatal for the same reason as in the tax result test: the index below is also used on the
        // expected vector.
        ASSERT_EQ(list.GetlettreCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < list.GetlettreCount(); ++i) {
            QMX_mapping::ClettreType lettre = list.GetlettreAt(i);
            EXPECT_EQ(static_cast<std::string>(lettre.Getcode()), expected[i].code);
            EXPECT_EQ(static_cast<std::string>(lettre), expected[i].value);
        }
    }
    // Minimum counts are reported, not enforced: the empty wealth-tax lists are absent.
    QMX_mapping::Cresultat_vestra_donneesISF_type wealthTax = study.GetdonneesISF();
    EXPECT_EQ(wealthTax.Getdonnees2725Count(), 0);
    EXPECT_EQ(QMX_mapping::Cresultat_vestra_donneesISF_type::Getdonnees2725MinCount(), 1);
    EXPECT_FALSE(wealthTax.Hasresultats2725());
    // The study's children come in declaration order.
    std::vector<std::string> order;
    // The walk goes through the raw DOM children because the typed getters look up by name and say
    // nothing about the order between different members.
    for (xercesc::DOMNode* child = study.GetDOMNode()->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        // Saved text may hold whitespace between elements, which a parser can keep as text nodes;
        // only elements count for the order.
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            std::u16string name(child->getNodeName());
            // Narrows each UTF-16 unit to one char, which is right for ASCII names only. The four
            // names expected below are ASCII; a name with an accent would need a real conversion.
            order.emplace_back(name.begin(), name.end());
        }
    }
    // The id set on the study is missing from this list because it is not a child element.
    EXPECT_EQ(order, (std::vector<std::string>{"nom", "ref_externe", "donneesIRs", "donneesISF"}));
}

// Runs the body on a thread whose stack is a small fraction of the usual
// 8 MB, so that a walk that recursed once per level would overflow it.
void RunOnSmallStack(const std::function<void()>& body) {
    // The ASSERT checks in this function return from it alone. If thread creation fails, the body
    // never runs and the calling test carries on with the failure recorded.
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // 512 * 1024 is 524288 bytes, one sixteenth of 8 MB. The size has to be set on the attributes
    // before the thread is created, as it cannot be changed afterwards.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 512 * 1024), 0);
    pthread_t thread;
    // pthread_create wants a plain function pointer. A lambda converts to one only when it
    // captures nothing, so the body comes in through the void pointer argument.
    void* (*run)(void*) = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The const_cast is there only because the argument is a void pointer to non-const; the thread
    // casts it back to const before calling, so the body is not modified through it.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)),
              0);
    // Waiting here keeps body, and whatever it captured by reference, alive for as long as the
    // thread uses it. It also makes the results of the body visible to the caller on return.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Rows nest under rows: a table thousands of levels deep is built top down,
// then adjusted from its root and walked down to its innermost cell on a
// small stack.
TEST(ResultTable, RowsNestedThousandsDeepAreWalkedWithoutExhaustingTheStack) {
    // With 4000 levels on a 524288-byte stack, a recursive walk would have about 131 bytes per
    // level, less than an ordinary call chain through a DOM tree needs. Lowering the depth or
    // enlarging the stack weakens the test.
    constexpr int kDepth = 4000;
    QMX_mapping::Cqmx_table_type table;
    QMX_mapping::CrowsType rows = table.Newrows();
    table.Addrows(rows);
    QMX_mapping::Ctable_row_type row = rows.Newrow();
    rows.Addrow(row);
    // Starts at 1 because the first row is already attached: the loop adds 3999 more, which makes
    // 4000 in total.
    for (int level = 1; level < kDepth; ++level) {
        QMX_mapping::Ctable_row_type nested = row.Newrow();
        row.Addrow(nested);
        // Moves the variable on to the new row, so the next one is created inside it. This relies
        // on assignment changing which node row refers to, not overwriting the node it referred to
        // before.
        row = nested;
    }
    // After the loop row is the innermost row, so the cell lies at the very bottom and can be
    // reached only by passing through the full depth.
    QMX_mapping::Ctable_cell_type cell = row.Newcell();
    cell.Assign(altova::CSchemaString("fond"));
    cell.Addx(QMX_mapping::Centier_non_negatif_type("3"));
    row.Addcell(cell);

    // Only the adjustment and the walk run on the small stack; the table was built on the thread
    // of the test. Capturing by reference is sound because RunOnSmallStack joins the thread before
    // it returns.
    RunOnSmallStack([&] {
        table.AdjustPrefix();
        // Counts the row already held in walk, so the loop adds one for each of the 3999 nested
        // rows and ends at 4000.
        int depth = 1;
        QMX_mapping::Ctable_row_type walk = table.Getrows().Getrow();
        while (walk.Hasrow()) {
            EXPECT_EQ(walk.GetrowCount(), 1);
            // The child is fetched from the current row before walk takes it over, so a single
            // variable serves the whole descent without recursion.
            walk = walk.Getrow();
            ++depth;
        }
        EXPECT_EQ(depth, kDepth);
        // A fatal failure here leaves only the lambda; the thread then ends normally and is joined
        // as usual.
        ASSERT_EQ(walk.GetcellCount(), 1);
        QMX_mapping::Ctable_cell_type innermost = walk.Getcell();
        // The cell is a mixed type, and its text is read by way of CSchemaString before it becomes
        // a std::string.
        EXPECT_EQ(static_cast<std::string>(static_cast<altova::CSchemaString>(innermost)), "fond");
        EXPECT_EQ(static_cast<std::string>(innermost.Getx()), "3");
    });
}

}  // namespace

// Study applications and succession results, portfolio analysis services, and
// the first half of retirement and welfare: the facts of the description as the
// generated classes and the metadata carry them, and a few documents built,
// saved and read back as callers do.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Caudit_portefeuille_style_gestion_request_type.h"
#include "QMX_mapping/Cdeces_compares_type.h"
#include "QMX_mapping/Cdernier_revenu_profType.h"
#include "QMX_mapping/Cdonnees_complementairesType.h"
#include "QMX_mapping/Cetude_applications_type.h"
#include "QMX_mapping/Cinvalidite_type.h"
#include "QMX_mapping/Cperformance_options_resultat_type.h"
#include "QMX_mapping/Cprevoyance_calcul_type.h"
#include "QMX_mapping/Cprofession_possible_type.h"
#include "QMX_mapping/Cresultat_patrimoine_calcul_synthese_type.h"
#include "QMX_mapping/Csimulateur_kestrelType.h"
#include "QMX_mapping/Cstyle_gestion_composition_gestion_portefeuille_resultat_type.h"
#include "QMX_mapping/meta.h"
#include "altova/doc.h"
#include "description_facts.h"
#include "switch_guard.h"

namespace {

using namespace QMX_mapping;
using namespace qmxschema::test;

// A member at its position among the class's own members.
struct MemberAtFact {
    // The generated C++ name with its leading C, because FindClass looks classes up by it.
    const char* className;
    int index;  // position among the class's own members
    // The part that the accessors share, such as zub in GetzubMaxCount. ExpectMemberAt wants the
    // XML name to be the same, so a member with a renamed accessor cannot be listed in these
    // tables.
    const char* stem;
    MemberRole role;
    // The type as the metadata spells it: generated types keep their leading C, while built-in
    // ones such as string, date or decimal stand bare.
    const char* type;
    // A minimum of 0 marks an optional member. The maximum is kUnbounded for a member that may
    // repeat without limit.
    int minCount;
    int maxCount;
};

// The member is taken by its position and not searched for by name. One inserted early in a class
// therefore shifts the members after it and fails their rows, even though their names still exist.
void ExpectMemberAt(const MemberAtFact& f) {
    // The trace adds the class and member, such as CdonneeType.cle, to any failure below. The rows
    // share these lines of code, so the line alone would not tell which row failed.
    SCOPED_TRACE(std::string(f.className) + "." + f.stem);
    const QMX_mapping::meta::ClassInfo* c = QMX_mapping::meta::FindClass(f.className);
    // A failed ASSERT leaves only this helper and not the test that called it, so the caller's
    // loop goes on to the next row.
    ASSERT_NE(c, nullptr);
    // Positions start at 0, so a class with one member accepts index 0 alone. The check has to
    // come before the array access that follows.
    ASSERT_LT(f.index, c->memberCount);
    const QMX_mapping::meta::MemberInfo& m = c->members[f.index];
    EXPECT_STREQ(m.stem, f.stem);
    EXPECT_STREQ(m.xmlName, f.stem);  // no renamed accessor in these subsystems
    EXPECT_EQ(m.role, f.role);
    EXPECT_STREQ(m.type, f.type);
    EXPECT_EQ(m.minCount, f.minCount);
    EXPECT_EQ(m.maxCount, f.maxCount);
}

struct FileCensus {
    const char* file;
    // The three roles are counted apart, so a member that changes from attribute to element is
    // noticed although the total stays the same. For classes-06.qmxd the sum is 25 + 91 + 37 = 153
    // members in 37 classes.
    int classes, attrs, elems, nodes;
};

// Classes and members per description file: a member dropped or a class
// described twice shows up here.
TEST(Subsystems06To08, CensusPerDescriptionFile) {
    const FileCensus census[] = {
        {"classes-06.qmxd", 37, 25, 91, 37},
        {"classes-07.qmxd", 69, 69, 21, 79},
        {"classes-08.qmxd", 23, 69, 3, 25},
    };
    for (const FileCensus& f : census) {
        SCOPED_TRACE(f.file);
        const Shape shape = ShapeOf(f.file);
        EXPECT_EQ(shape.classes, f.classes);
        EXPECT_EQ(shape.attributes, f.attrs);
        EXPECT_EQ(shape.elements, f.elems);
        EXPECT_EQ(shape.nodes, f.nodes);
    }
    // These two counts take no file name, so they are checked once, after the loop. Anything other
    // than 0 would mean that the metadata had left something out.
    EXPECT_EQ(QMX_mapping::meta::SkippedMemberCount(), 0);
    EXPECT_EQ(QMX_mapping::meta::SkippedClassCount(), 0);
}

TEST(Subsystems06To08, StudyApplicationAndSuccessionFacts) {
    // A row holds the class name, schema name, kind, group, base class, content type and number of
    // own members. An empty string stands for no base or no content type. Simple classes carry
    // group -1 and a content type, as CdonneeType does with string.
    const ClassFact classes[] = {
        {"Csimulateur_kestrelType", "simulateur_kestrel", ClassKind::Complex, 1, "", "", 64},
        {"CdonneeType", "donnee", ClassKind::Simple, -1, "", "string", 1},
        {"Cdonnees_complementairesType", "donnees_complementaires", ClassKind::Complex, 0, "", "", 1},
        {"CretraiteType", "retraite", ClassKind::Complex, 1, "", "", 6},
        {"Cvaleur_patrimoniale_type", "valeur_patrimoniale_type", ClassKind::Complex, 1, "", "", 5},
        {"Cdate_calcul_echeance_emprunt_type", "date_calcul_echeance_emprunt_type", ClassKind::Simple, -1, "",
         "Cdate_type", 1},
        {"Cresultat_patrimoine_calcul_synthese_type", "resultat_patrimoine_calcul_synthese_type", ClassKind::Complex,
         2, "", "", 3},
        {"Ccumul_fluxType", "cumul_flux", ClassKind::Complex, 0, "", "", 4},
        {"Cservice_ddv_resultat_ddv_type", "service_ddv_resultat_ddv_type", ClassKind::Simple, -1, "",
         "Cddv_type_code", 1},
        {"Cmontant_decesType", "montant_deces", ClassKind::Simple, -1, "", "decimal", 3},
        {"CauditType", "audit", ClassKind::Complex, 0, "", "", 1},
        {"Cpatrimoine_complement_type", "patrimoine_complement_type", ClassKind::Simple, -1, "", "decimal", 3},
    };
    for (const ClassFact& f : classes) {
        ExpectClass(f);
    }
    // The position is zero-based, so 57 for seuil_revenus_8 is the 58th of the 64 members counted
    // above. Rows deep inside a large class are useful because they fail when something before
    // them is added, dropped or moved.
    const MemberAtFact members[] = {
        {"Cetude_applications_type", 0, "zub", MemberRole::Node, "Czub_etude_application_type", 0, kUnbounded},
        {"CdonneeType", 0, "cle", MemberRole::Attr, "string", 1, 1},
        {"Csimulateur_kestrelType", 20, "client_TNS", MemberRole::Elem, "Cbool_type", 0, 1},
        {"Csimulateur_kestrelType", 57, "seuil_revenus_8", MemberRole::Elem, "Cmontant_type", 0, 1},
        {"CsuccessionType", 0, "total_droits_succession_client", MemberRole::Elem, "Ctaux_type", 0, 1},
        {"Cmontant_echeance_emprunt_type", 0, "montant", MemberRole::Attr, "decimal", 1, 1},
        {"Ccumul_fluxType", 1, "date_debut", MemberRole::Elem, "date", 1, 1},
        {"Csuccession_calcul_type", 5, "ddv", MemberRole::Elem, "Csuccession_calcul_ddv_type_code", 0, 1},
        {"Csuccession_calcul_type", 6, "taux_evolution", MemberRole::Elem, "decimal", 0, 1},
        {"Cdecess_type", 1, "droit_legal", MemberRole::Attr, "boolean", 0, 1},
        {"Cdecess_type", 3, "deces", MemberRole::Node, "Csuccession_calcul_resultat_deces_type", 1, 2},
        {"Csuccession_calcul_resultat_deces_type", 1, "personne_id", MemberRole::Elem, "string", 1, 1},
        {"Cmontant_decesType", 2, "personne_id", MemberRole::Attr, "string", 0, 1},
    };
    for (const MemberAtFact& f : members) {
        ExpectMemberAt(f);
    }
}

TEST(Subsystems06To08, PortfolioAnalysisFacts) {
    // Cportefeuille_type is the only Mixed row. The management-style test below needs that kind,
    // because it puts text into a portfolio next to a nested portfolio.
    const ClassFact classes[] = {
        {"Cportefeuille_type", "portefeuille_type", ClassKind::Mixed, 2, "", "", 6},
        {"Cperformance_options_resultat_type", "performance_options_resultat_type", ClassKind::Complex, 2, "",
         "", 5},
        {"Caudit_portefeuille_periodes_calcul_type", "audit_portefeuille_periodes_calcul_type", ClassKind::Complex,
         1, "", "", 2},
        {"Caudit_portefeuille_resultat_style_gestion_produits_type",
         "audit_portefeuille_resultat_style_gestion_produits_type", ClassKind::Complex, 0, "", "", 1},
        {"Cvaleurs_stocksType", "valeurs_stocks", ClassKind::Complex, 0, "", "", 1},
        {"CcoordonneesType", "coordonnees", ClassKind::Complex, 0, "", "", 1},
        {"Ccorrelation_produit_type", "correlation_produit_type", ClassKind::Simple, -1, "", "Ctaux_type", 1},
        {"Ccorrelation_axe_type", "correlation_axe_type", ClassKind::Simple, -1, "", "Ctaux_type", 1},
        {"Crendements_risqueType", "rendements_risque", ClassKind::Complex, 0, "", "", 1},
        {"Cstyle_univers_investissement_request_type", "style_univers_investissement_request_type",
         ClassKind::Complex, 1, "", "", 1},
    };
    for (const ClassFact& f : classes) {
        ExpectClass(f);
    }
    // Several rows name their own class as the member type, as Cportefeuille_type does at position
    // 4. Their minimum is 0, and it has to be: a self-nesting member that was required could never
    // end. The outer list of compositions, by contrast, requires at least one entry.
    const MemberAtFact members[] = {
        {"Cportefeuille_type", 4, "portefeuille", MemberRole::Node, "Cportefeuille_type", 0, kUnbounded},
        {"Caudit_portefeuille_hypothese_type", 3, "portefeuilles", MemberRole::Node,
         "Caudit_portefeuille_hypothese_portefeuilles_type", 0, 1},
        {"Caudit_portefeuille_style_gestion_hypothese_type", 3, "portefeuilles", MemberRole::Node,
         "Caudit_portefeuille_hypothese_portefeuilles_type", 1, 1},
        // One member name, two classes.
        {"Caudit_un_portefeuille_resultat_type", 1, "rendements_risque", MemberRole::Node, "Crendements_risqueType",
         1, 1},
        {"Caudit_portefeuille_resultat_audit_produit_type", 2, "rendements_risque", MemberRole::Node,
         "Caudit_portefeuille_resultat_audit_produit_rendement_type", 0, 1},
        {"Crendements_risqueType", 0, "rendement_risque", MemberRole::Node,
         "Caudit_portefeuille_rendement_risque_resultat_type", 0, kUnbounded},
        {"Cstyle_gestion_compositions_gestion_options_resultat_type", 1, "style_gestion_composition",
         MemberRole::Node, "Cstyle_gestion_composition_gestion_options_resultat_type", 1, kUnbounded},
        {"Cstyle_gestion_composition_gestion_options_resultat_type", 3, "style_gestion_composition",
         MemberRole::Node, "Cstyle_gestion_composition_gestion_options_resultat_type", 0, kUnbounded},
        {"Cstyle_gestion_composition_gestion_resultat_type", 2, "valeur_ponderee", MemberRole::Attr, "Ctaux_type", 0,
         1},
        {"Cstyle_gestion_composition_gestion_portefeuille_resultat_type", 2, "valeur_cumulee", MemberRole::Attr,
         "Ctaux_type", 0, 1},
        {"Caudit_un_produit_style_gestion_resultat_type", 2, "montant", MemberRole::Attr, "Cmontant_optionnel_type",
         0, 1},
        {"Crisque_portefeuille_resultat_indicateur_type", 0, "valeur", MemberRole::Attr, "Cstring_optionnel_type", 1,
         1},
        {"Cperformance_parametres_type", 1, "duree_minimum", MemberRole::Node, "Cduree_type", 0, 1},
    };
    for (const MemberAtFact& f : members) {
        ExpectMemberAt(f);
    }
}

TEST(Subsystems06To08, RetirementAndWelfareFacts) {
    // The first three rows name a base class and have one own member each. What they inherit is
    // not counted, so a member moved from the derived class to its base changes the number here
    // while callers still compile.
    const ClassFact classes[] = {
        {"Cdernier_revenu_profType", "dernier_revenu_prof", ClassKind::Complex, 0, "Cmontant_retraite_type",
         "", 1},
        {"Cprevoyance_calcul_type", "prevoyance_calcul_type", ClassKind::Complex, 0, "Cretraite_calcul_type",
         "", 1},
        {"Ccharges_sociales_calcul_type", "charges_sociales_calcul_type", ClassKind::Complex, 0,
         "Cretraite_calcul_type", "", 1},
        {"CdecesType", "deces", ClassKind::Complex, 0, "", "", 3},
        {"Cprofession_possible_type", "profession_possible_type", ClassKind::Complex, 2, "", "", 6},
        {"Cinvalidite_type", "invalidite_type", ClassKind::Complex, 1, "", "", 4},
        {"Ccotisations_retraite_type", "cotisations_retraite_type", ClassKind::Complex, 1, "", "", 6},
        {"Cprevoyance_detail_resultat_type", "prevoyance_detail_resultat_type", ClassKind::Complex, 1, "", "",
         13},
        {"Cpension_type", "pension_type", ClassKind::Complex, 0, "", "", 2},
    };
    for (const ClassFact& f : classes) {
        ExpectClass(f);
    }
    // CdecesType is limited to two occurrences in a welfare calculation. That limit also decides
    // how Removedeces behaves in the request test below, where one call must clear both deaths.
    const MemberAtFact members[] = {
        {"Cprevoyance_calcul_type", 0, "deces", MemberRole::Node, "CdecesType", 0, 2},
        {"Cmontant_retraite_type", 0, "montant_net", MemberRole::Attr, "Cmontant_type", 1, 1},
        {"Cpension_type", 0, "montant_brut", MemberRole::Attr, "Cmontant_type", 0, 1},
        {"Ccaisse_type", 0, "code", MemberRole::Attr, "Ccode_caisse_code", 0, 1},
        {"Ccaisse_possibles_type", 0, "code", MemberRole::Elem, "Ccode_caisse_code", 1, kUnbounded},
        {"Cprofession_possible_type", 1, "profession_possible", MemberRole::Node, "Cprofession_possible_type", 0,
         kUnbounded},
        {"Cprofession_regime_retraite_type", 1, "csp", MemberRole::Attr, "string", 1, 1},
        {"Cprevoyance_resultat_global_type", 9, "incapacite", MemberRole::Node, "Cincapacite_type", 0, kUnbounded},
        {"Cprevoyance_resultat_global_type", 13, "rente_education", MemberRole::Node, "Crente_prevoyance_type", 0, 1},
        {"Cprevoyance_detail_resultat_type", 12, "memo", MemberRole::Elem, "Cstring_optionnel_type", 0, 1},
    };
    for (const MemberAtFact& f : members) {
        ExpectMemberAt(f);
    }
}

// The generated statics agree with the description (inherited ones included).
TEST(Subsystems06To08, GeneratedConstantsMatchTheDescription) {
    struct Constant {
        const char* what;
        // A plain function pointer is enough because the count and group functions are static. It
        // also works for inherited ones: Getmontant_netMinCount named through
        // Cdernier_revenu_profType still has the type int (*)().
        int (*get)();
        int expected;
    };
    // Several figures repeat the metadata tables above, such as kUnbounded for zub and 2 for
    // deces. Here they come from the compiled functions, so the classes and the metadata cannot
    // drift apart on them without a failure.
    const Constant constants[] = {
        {"Csimulateur_kestrelType group", &Csimulateur_kestrelType::GetGroupType, 1},
        {"Cresultat_patrimoine_calcul_synthese_type group", &Cresultat_patrimoine_calcul_synthese_type::GetGroupType,
         2},
        {"Cperformance_options_resultat_type group", &Cperformance_options_resultat_type::GetGroupType, 2},
        {"Cinvalidite_type group", &Cinvalidite_type::GetGroupType, 1},
        {"zub max", &Cetude_applications_type::GetzubMaxCount, kUnbounded},
        {"donnee min", &Cdonnees_complementairesType::GetdonneeMinCount, 1},
        {"decess.deces max", &Cdecess_type::GetdecesMaxCount, 2},
        {"prevoyance_calcul.deces max", &Cprevoyance_calcul_type::GetdecesMaxCount, 2},
        {"inherited montant_net min", &Cdernier_revenu_profType::Getmontant_netMinCount, 1},
        {"inherited personne_ids min", &Cprevoyance_calcul_type::Getpersonne_idsMinCount, 1},
    };
    for (const Constant& c : constants) {
        EXPECT_EQ(c.get(), c.expected) << c.what;
    }
}

// Portfolios, professions and compositions nest in themselves; a tree ten
// thousand levels deep is adjusted and walked without running out of stack.
template <class T>
struct Nesting {
    // Used to build the root element's text as an empty tag, so it must be a plain element name
    // without brackets.
    const char* rootElement;
    // The five pointers below have five different types, so entries given in the wrong order do
    // not compile. make and add change the tree and are not const; get, has and count are.
    T (T::*make)();
    void (T::*add)(T&);
    T (T::*get)() const;
    bool (T::*has)() const;
    int (T::*count)() const;
};

// Works for any class that can hold children of its own type. Besides the depth it checks that
// each level has exactly one child, which shows that building the chain neither lost nor repeated
// a link. Both steps are loops, so the test adds no recursion of its own.
template <class T>
void ExpectDeepWalk(const Nesting<T>& n) {
    constexpr int kDepth = 10000;
    CQMX_mappingDoc doc;
    // The root is loaded and not made with the factory, and it is not counted as a level.
    T root(doc.LoadFromString(std::string("<") + n.rootElement + "/>"));
    // Built from the deepest level up, each level placed before its parent is.
    T chain = (root.*n.make)();
    // The loop starts at 1 because chain already holds one level: 1 + 9,999 parents gives kDepth.
    // Each round puts the whole chain so far under a new parent, so add is called with ever deeper
    // subtrees.
    for (int i = 1; i < kDepth; ++i) {
        T parent = (root.*n.make)();
        (parent.*n.add)(chain);
        chain = parent;
    }
    (root.*n.add)(chain);
    // Called once the chain hangs below the root, so the adjustment has all ten thousand levels
    // beneath it. On the bare root it would prove nothing about depth.
    root.AdjustPrefix();
    root.SetXsiType();
    int depth = 0;
    // has is asked before get, so no child is fetched from the deepest level. The root itself adds
    // nothing to depth: the first step down makes it 1, and the loop ends at exactly kDepth.
    for (T current = root; (current.*n.has)(); ++depth) {
        // A failure here leaves the helper at once; otherwise a fault repeated down the chain
        // could be reported ten thousand times.
        ASSERT_EQ((current.*n.count)(), 1);
        current = (current.*n.get)();
    }
    EXPECT_EQ(depth, kDepth);
}

TEST(Subsystems06To08, SelfNestingTypesAreWalkedDeep) {
    // The root's element name equals the member's name, so the same name appears at each level and
    // the nesting matches how the class contains itself.
    ExpectDeepWalk(Nesting<Cportefeuille_type>{"portefeuille", &Cportefeuille_type::Newportefeuille,
                                               &Cportefeuille_type::Addportefeuille,
                                               &Cportefeuille_type::Getportefeuille,
                                               &Cportefeuille_type::Hasportefeuille,
                                               &Cportefeuille_type::GetportefeuilleCount});
    ExpectDeepWalk(Nesting<Cprofession_possible_type>{
        "profession_possible", &Cprofession_possible_type::Newprofession_possible,
        &Cprofession_possible_type::Addprofession_possible, &Cprofession_possible_type::Getprofession_possible,
        &Cprofession_possible_type::Hasprofession_possible, &Cprofession_possible_type::Getprofession_possibleCount});
    using Composition = Cstyle_gestion_composition_gestion_portefeuille_resultat_type;
    // The same name occurs for compositions in requests and in results; the alias picks the
    // portfolio result class, one of several that nest in themselves.
    ExpectDeepWalk(Nesting<Composition>{"style_gestion_composition", &Composition::Newstyle_gestion_composition,
                                        &Composition::Addstyle_gestion_composition,
                                        &Composition::Getstyle_gestion_composition,
                                        &Composition::Hasstyle_gestion_composition,
                                        &Composition::Getstyle_gestion_compositionCount});
}

// A welfare request: the members of the retirement request it derives from,
// its own deaths, written through children after they were added.
TEST(Subsystems06To08, WelfareRequestBuiltSavedAndReloaded) {
    // Validation stays on for the whole test, so writing and reading both run under it.
    SwitchGuard on(true);
    CQMX_mappingDoc doc;
    Cprevoyance_calcul_type request(doc.LoadFromString("<prevoyance_calcul/>"));
    // Cprevoyance_calcul_type adds only its deaths. The study id, the level of detail and the
    // persons come from Cretraite_calcul_type and are written here through the derived object.
    request.Addetude_id(Cid_type("E1"));
    request.Addresultat_detaille(Cresultat_detaille_type_code("RESUME"));
    // The new child is added while still empty and filled afterwards through the same object. The
    // later read of P1 shows that the object addresses the element in the tree and not a detached
    // copy.
    Cretraite_personne_ids_type persons = request.Newpersonne_ids();
    request.Addpersonne_ids(persons);
    Cretraite_personne_id_type person(Cid_type("P1"));
    persons.Addpersonne_id(person);
    // Two deaths reach the limit for this member. Order 1 goes with 2031-03-04 and P1, order 2
    // with 2040-11-30 and P2, so the values tell the two apart after the reload.
    for (int64_t order : {1, 2}) {
        CdecesType death = request.Newdeces();
        request.Adddeces(death);
        death.Adddate_deces(Cdate_type(order == 1 ? "2031-03-04" : "2040-11-30"));
        death.Addordre(Cordre_deces_num_type(order));
        death.Addpersonne_id(Cid_type(order == 1 ? "P1" : "P2"));
    }
    request.SetXsiType();
    request.AdjustPrefix();
    std::string text = Save(doc, request, "prevoyance_calcul");
    EXPECT_NE(text.find("encoding=\"ISO-8859-1\""), std::string::npos) << text;
    // The quotes and the _type ending matter: the bare word prevoyance_calcul also occurs as the
    // root element. The next check makes sure that the base class's type name was not written in
    // its place.
    EXPECT_NE(text.find("\"prevoyance_calcul_type\""), std::string::npos) << text;
    EXPECT_EQ(text.find("retraite_calcul_type"), std::string::npos) << text;

    CQMX_mappingDoc again;
    Cprevoyance_calcul_type back(Reload(again, text, "prevoyance_calcul"));
    EXPECT_EQ(static_cast<std::string>(back.Getetude_id()), "E1");
    EXPECT_EQ(static_cast<std::string>(back.Getresultat_detaille()), "RESUME");
    EXPECT_EQ(static_cast<std::string>(back.Getpersonne_ids().Getpersonne_id()), "P1");
    ASSERT_EQ(back.GetdecesCount(), 2);
    // The earlier item serves as the cursor for the next one, so first has to come from this same
    // parent. Order 2 on the second item shows that the saved sequence was kept.
    CdecesType first = back.Getdeces();
    CdecesType second = back.GetNextdeces(first);
    EXPECT_EQ(second.Getordre().GetValue(), 2);
    EXPECT_EQ(static_cast<std::string>(second.Getdate_deces()), "2040-11-30");
    EXPECT_EQ(static_cast<std::string>(second.Getpersonne_id()), "P2");
    // One call removes both deaths because the maximum is 2. The inherited persons must stay,
    // since they are a different member of the same request.
    back.Removedeces();
    EXPECT_FALSE(back.Hasdeces());
    EXPECT_TRUE(back.Haspersonne_ids());
}

// A management-style audit request: a hypothesis with nested portfolios (mixed
// content) and result options with nested compositions.
TEST(Subsystems06To08, ManagementStyleRequestBuiltSavedAndReloaded) {
    CQMX_mappingDoc doc;
    Caudit_portefeuille_style_gestion_request_type request(doc.LoadFromString("<audit_portefeuille_style_gestion/>"));
    Caudit_portefeuille_style_gestion_hypothese_type hypothesis = request.Newhypothese();
    request.Addhypothese(hypothesis);
    hypothesis.Adddate_debut(Cdate_type("2020-01-01"));
    // This type takes free text as well as a date. The value also carries an apostrophe and an
    // accented letter, which have to come through saving and reloading unchanged.
    hypothesis.Adddate_fin(Cdate_optionnelle_type("fin d'année"));
    Caudit_portefeuille_hypothese_portefeuilles_type portfolios = hypothesis.Newportefeuilles();
    hypothesis.Addportefeuilles(portfolios);
    Cportefeuille_type outer = portfolios.Newportefeuille();
    portfolios.Addportefeuille(outer);
    outer.Addid(Cid_type("PF1"));
    outer.Adddevise(Cdevises_principales("EUR"));
    // Text inside mixed content: the portfolio holds it together with its id, its currency and the
    // nested portfolio added next. Reading it back must give this text alone.
    outer.AddTextNode(altova::CSchemaString("Portefeuille principal"));
    Cportefeuille_type inner = outer.Newportefeuille();
    outer.Addportefeuille(inner);
    inner.Addid(Cid_type("PF2"));

    Caudit_portefeuille_style_gestion_options_resultat_type options = request.Newoptions_resultat();
    request.Addoptions_resultat(options);
    Cstyle_gestion_compositions_gestion_options_resultat_type compositions = options.Newstyle_gestion_compositions();
    options.Addstyle_gestion_compositions(compositions);
    compositions.Addniveau_detail(Centier_non_negatif_type(int64_t{2}));
    // The first composition hangs from the list and the second from the first, although both have
    // the same class and member name. The two carry different members, a code and a label, so a
    // level placed wrongly shows up on reading.
    Cstyle_gestion_composition_gestion_options_resultat_type equities = compositions.Newstyle_gestion_composition();
    compositions.Addstyle_gestion_composition(equities);
    equities.Addcode(Ccode_type("ACTIONS"));
    Cstyle_gestion_composition_gestion_options_resultat_type europe = equities.Newstyle_gestion_composition();
    equities.Addstyle_gestion_composition(europe);
    europe.Addlibelle(Cstring_optionnel_type("Europe"));
    // Called on the request after everything was added, so the whole tree is in place when
    // prefixes are adjusted, just before saving.
    request.AdjustPrefix();
    std::string text = Save(doc, request, "audit_portefeuille_style_gestion");

    // The guard starts here and not at the top, so it covers reloading and reading. The building
    // above ran under whichever state was already in force.
    SwitchGuard on(true);
    CQMX_mappingDoc again;
    Caudit_portefeuille_style_gestion_request_type back(Reload(again, text, "audit_portefeuille_style_gestion"));
    Caudit_portefeuille_style_gestion_hypothese_type h = back.Gethypothese();
    EXPECT_EQ(static_cast<std::string>(h.Getdate_debut()), "2020-01-01");
    EXPECT_EQ(static_cast<std::string>(h.Getdate_fin()), "fin d'année");
    Cportefeuille_type p = h.Getportefeuilles().Getportefeuille();
    EXPECT_EQ(static_cast<std::string>(p.Getdevise()), "EUR");
    // The cast selects the portfolio's own text, which has no named accessor as id and devise do.
    EXPECT_EQ(static_cast<std::string>(static_cast<altova::CSchemaString>(p)), "Portefeuille principal");
    EXPECT_EQ(static_cast<std::string>(p.Getportefeuille().Getid()), "PF2");
    // The innermost portfolio must end the chain; a true result would mean that an element had
    // been repeated or misplaced.
    EXPECT_FALSE(p.Getportefeuille().Hasportefeuille());
    Cstyle_gestion_compositions_gestion_options_resultat_type c =
        back.Getoptions_resultat().Getstyle_gestion_compositions();
    EXPECT_EQ(c.Getniveau_detail().GetValue(), 2);
    // Two equal calls in a row go down two levels: the first reaches the ACTIONS composition, the
    // second the one below it that carries the label.
    EXPECT_EQ(static_cast<std::string>(c.Getstyle_gestion_composition().Getstyle_gestion_composition().Getlibelle()),
              "Europe");
}

// Compared deaths: a scenario whose amounts are simple-content decimals with
// attributes, and audit messages with a severity.
TEST(Subsystems06To08, ComparedDeathsBuiltSavedAndReloaded) {
    CQMX_mappingDoc doc;
    Cdeces_compares_type compared(doc.LoadFromString("<deces_compares/>"));
    // Each level is added to its parent before its own children are, from the scenario to the
    // death and then to the amounts and messages. The later additions must therefore reach the
    // tree through objects already placed in it.
    Cdecess_type scenario = compared.Newdecess();
    compared.Adddecess(scenario);
    scenario.Addddv(Cddv_type_code("TOT_USU"));
    scenario.Adddroit_legal(altova::CSchemaBoolean(true));
    Csuccession_calcul_resultat_deces_type death = scenario.Newdeces();
    scenario.Adddeces(death);
    death.Addordre(Cordre_deces_num_type(int64_t{1}));
    death.Addpersonne_id(altova::CSchemaString("P1"));
    // The amount is the element's own content and is given at construction, while its type and
    // person are added once it is in the tree. All three must end up on one element.
    Cmontant_decesType amount(altova::CSchemaDecimal(1234.5));
    death.Addmontant_deces(amount);
    amount.Addtype(Cmontant_deces_type_code("droits_nets"));
    amount.Addpersonne_id(altova::CSchemaString("P2"));
    CauditType audit = death.Newaudit();
    death.Addaudit(audit);
    // The message follows the same pattern with text: content first, then the severity after it
    // was added. Its accented letters also test the conversion through the saved encoding.
    Csuccession_calcul_resultat_message_type message(altova::CSchemaString("Abattement épuisé"));
    audit.Addmessage(message);
    message.Addseverite(Cseverite_type_code("WAR"));
    compared.AdjustPrefix();
    std::string text = Save(doc, compared, "deces_compares");

    SwitchGuard on(true);
    CQMX_mappingDoc again;
    Cdeces_compares_type back(Reload(again, text, "deces_compares"));
    Cdecess_type s = back.Getdecess();
    EXPECT_EQ(static_cast<std::string>(s.Getddv()), "TOT_USU");
    EXPECT_TRUE(s.Getdroit_legal().ToBool());
    Csuccession_calcul_resultat_deces_type d = s.Getdeces();
    EXPECT_EQ(static_cast<std::string>(d.Getpersonne_id()), "P1");
    Cmontant_decesType m = d.Getmontant_deces();
    // The cast takes the decimal content and leaves the attributes aside. 1234.5 has an exact
    // binary form, so a difference would come from the conversion and not from rounding.
    EXPECT_DOUBLE_EQ(static_cast<altova::CSchemaDecimal>(m).GetValue(), 1234.5);
    EXPECT_EQ(static_cast<std::string>(m.Gettype()), "droits_nets");
    EXPECT_EQ(static_cast<std::string>(m.Getpersonne_id()), "P2");
    Csuccession_calcul_resultat_message_type msg = d.Getaudit().Getmessage();
    EXPECT_EQ(static_cast<std::string>(msg), "Abattement épuisé");
    EXPECT_EQ(static_cast<std::string>(msg.Getseverite()), "WAR");

    // An order of deaths outside the list fails on reading while validation is on.
    {
        // The unlisted value is written with validation off, so that the write cannot be what
        // fails. The block ends before the read, which brings back the outer guard's setting;
        // without the inner scope the read would run unchecked.
        SwitchGuard off(false);
        s.Addordre_deces(Cordre_deces_type_code("AUTRE"));
    }
    // Only the read is expected to throw. The value sits in the tree already, which shows that
    // validation judges what it finds there as well as what is being written.
    EXPECT_THROW(s.Getordre_deces(), altova::CXmlException);
}

}  // namespace

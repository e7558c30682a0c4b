// The shared study classes (messages, letters, identifiers, schedules,
// evaluations, models, holdings, contributions, incomes, professions, career
// periods, interventions, tax options, distributions) and the classes of
// persons, addresses and flows: facts of the description checked against the
// generated classes, then the ways callers build and read them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/all.h"
#include "QMX_mapping/meta.h"
#include "altova/text_codec.h"
#include "description_facts.h"
#include "switch_guard.h"

namespace {

using namespace QMX_mapping;
using namespace qmxschema::test;

// The order in which AdjustPrefix takes a class's members: its own, then its
// base's, down to the root of the chain.
std::vector<std::string> WalkOrder(const char* name) {
    // Names are gathered from the class table, not from an element, so the result shows the order
    // of the walk even for members an actual document lacks.
    std::vector<std::string> order;
    // The next class is looked up by the name held in base, and an empty name ends the chain. A
    // look-up that gives null ends it too, so a name that is not found yields a short or empty
    // list, which then fails the comparison in the caller.
    for (const ClassInfo* c = QMX_mapping::meta::FindClass(name); c != nullptr;
         c = *c->base != '\0' ? QMX_mapping::meta::FindClass(c->base) : nullptr) {
        for (int m = 0; m < c->memberCount; ++m) {
            // The XML name is taken rather than the accessor's stem, so a member reached as
            // system2 would be listed here as system.
            order.emplace_back(c->members[m].xmlName);
        }
    }
    return order;
}

// Takes pairs of a class name and the name of its content type. The content may be a built-in type
// such as "string" or another class of the schema, such as "Ctaux_type", and is compared as text.
void ExpectSimpleContent(const std::vector<std::pair<const char*, const char*>>& classes) {
    for (const auto& [name, content] : classes) {
        const ClassInfo* c = QMX_mapping::meta::FindClass(name);
        // A failed ASSERT returns from this helper alone: the pairs after the missing class go
        // unchecked, while the calling test carries on. Without it the next line would read
        // through a null pointer.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->kind, ClassKind::Simple) << name;
        EXPECT_STREQ(c->simpleType, content) << name;
        // A class of simple content has -1 for its group, so it falls outside groups 0, 1 and 2.
        // The totals of the two description tests depend on this.
        EXPECT_EQ(c->group, -1) << name;
    }
}

// Members bound to the kit's own values rather than to the schema's simple types.
static_assert(std::is_same_v<decltype(Cmode_contactType().Newdate_maj()), altova::CSchemaDate>);
// decltype does not evaluate its operand, so no object is built and no document is needed. A
// member whose type changes stops the build here instead of failing a test at run time.
static_assert(std::is_same_v<decltype(Cperiodicite_type().Newdate_anniversaire()), altova::CSchemaDate>);
static_assert(std::is_same_v<decltype(Cindexation_montant_stock_type().Newtaux()), altova::CSchemaDouble>);
static_assert(std::is_same_v<decltype(Cqc_item_type().Newmax()), altova::CSchemaDouble>);
static_assert(std::is_same_v<decltype(Ccotisation_type().Newnb_plafond()), altova::CSchemaDecimal>);
// This date carries a time of day, unlike the two dates above: a member's name does not tell which
// of the kit's values it is bound to.
static_assert(std::is_same_v<decltype(Cintervention_type().Newdate()), altova::CSchemaDateTime>);
static_assert(std::is_same_v<decltype(Crapports_type().Newnombre_RTF()), altova::CSchemaLong>);
static_assert(std::is_same_v<decltype(Coption_fiscale_type().Newannee()), altova::CSchemaLong>);
// The same member name, date_maj, is a date with time on a person and a plain date on a contact
// mode and on an address. Code that copies one to the other has to convert.
static_assert(std::is_same_v<decltype(Cpersonne_type().Newdate_maj()), altova::CSchemaDateTime>);
static_assert(std::is_same_v<decltype(Cadresse_type().Newdate_maj()), altova::CSchemaDate>);
static_assert(std::is_same_v<decltype(Csituation_fiscaleType().Newnombre_personnes_rattachees()),
                             altova::CSchemaLong>);
// This member and the next are the contrast to those above: they are bound to classes of the
// schema.
static_assert(std::is_same_v<decltype(Cflux_type().Newtype_rachat()), Ctype_rachatType>);
// Cid_type and CidType are two different classes. The flow identifiers use the first, while the id
// inside external references is read as the second.
static_assert(std::is_same_v<decltype(Cflux_ids_type().Newflux_id()), Cid_type>);
// Derived classes: a holding, a profession of a period and the current profession.
static_assert(std::is_base_of_v<Cdetention_basic_type, Cdetention_type>);
// A beneficiary shares the basic holding with Cdetention_type, but the three rates are not in that
// shared base, so code that takes the base can reach the person and not the rates.
static_assert(std::is_base_of_v<Cdetention_basic_type, Cbeneficiaire_basic_type>);
// The clause has rates of the same names as a holding but no common base with it, so it cannot be
// passed where a basic holding is expected.
static_assert(!std::is_base_of_v<Cdetention_basic_type, Cclause_attribution_conjoint_survivant_type>);
static_assert(std::is_base_of_v<Cprofession_csp_type, Cprofession_periode_type>);
static_assert(std::is_base_of_v<Cprofession_type, Cprofession_actuelle_type>);

TEST(SharedTypesDescription, CountsNamesAndFlags) {
    Shape shape = ShapeOf("classes-02.qmxd");
    // The classes split without remainder into simple ones and the three groups: 10 + 45 + 7 + 1 =
    // 63. Adding a class to the description changes this total and one of the four parts.
    EXPECT_EQ(shape.classes, 63);
    EXPECT_EQ(shape.simple, 10);
    EXPECT_EQ(shape.mixed, 0);
    EXPECT_EQ(shape.members, 182);
    EXPECT_EQ(shape.groups[0], 45);
    EXPECT_EQ(shape.groups[1], 7);
    EXPECT_EQ(shape.groups[2], 1);
    // Vectors compare element by element, so the order counts as well as the names: moving a class
    // within the list breaks this test even if the set stays the same.
    EXPECT_EQ(shape.unqualified,
              (std::vector<std::string>{"Ccotisation_salariale_type", "Ccotisation_tns_type",
                                        "Cbulletin_de_paye_type", "Crevenus_type",
                                        "Cinformation_complementaires_type",
                                        "Cinformation_complementaire_type", "Cqc_items_type",
                                        "Cqc_item_type", "Cperiodes_type", "Cperiode_type"}));

    // The first list pairs a value returned by a generated class with the number expected, the
    // second does the same for type names. The leading text names the fact in question, since the
    // values alone, mostly 0, 1 and 2, would not tell the entries apart.
    ExpectFacts(
        {
            {"message: severite min", Cmessage_type::GetseveriteMinCount(), 1},
            {"message: texte min", Cmessage_type::GettexteMinCount(), 1},
            {"message: xpath_controle max", Cmessage_type::Getxpath_controleMaxCount(), 1},
            {"message group", Cmessage_type::GetGroupType(), 1},
            {"letter list: lettre min", Cliste_lettre_type::GetlettreMinCount(), 1},
            {"letter list: lettre max", Cliste_lettre_type::GetlettreMaxCount(), kUnbounded},
            {"letter: code min", ClettreType::GetcodeMinCount(), 1},
            {"contact modes: mode_contact max", Cmode_contacts_type::Getmode_contactMaxCount(), kUnbounded},
            {"identifier: system2 min", CidType::Getsystem2MinCount(), 1},
            {"reference: system2 min", Cref_externe_type::Getsystem2MinCount(), 1},
            {"flow ids: flux_id max", Cflux_ids_type::Getflux_idMaxCount(), kUnbounded},
            {"due date: code min", Cdate_echeance_type::GetcodeMinCount(), 1},
            {"periodicity: code min", Cperiodicite_type::GetcodeMinCount(), 1},
            {"schedule: periodicite max", CecheanceType::GetperiodiciteMaxCount(), 1},
            {"evaluation group", Cevaluation_type::GetGroupType(), 1},
            {"calculation mode: code min", Cmode_calcul_taux_valeur_type::GetcodeMinCount(), 1},
            {"models: modele_ir max", Cmodeles_flux_type::Getmodele_irMaxCount(), kUnbounded},
            {"flow model: system2 min", Cmodele_fluxType::Getsystem2MinCount(), 0},
            {"financial rate: valeur min", Ctaux_financier_type::GetvaleurMinCount(), 1},
            {"holding group", Cdetention_type::GetGroupType(), 1},
            {"basic holding group", Cdetention_basic_type::GetGroupType(), 0},
            {"spouse clause group", Cclause_attribution_conjoint_survivant_type::GetGroupType(), 1},
            {"contribution rule: libelle min", Ccotisation_type::GetlibelleMinCount(), 1},
            {"contribution rule: id min", Ccotisation_type::GetidMinCount(), 0},
            {"employee line: id min", Ccotisation_salariale_type::GetidMinCount(), 1},
            {"payslip group", Cbulletin_de_paye_type::GetGroupType(), 2},
            {"payslip: cotisation_tns max", Cbulletin_de_paye_type::Getcotisation_tnsMaxCount(), kUnbounded},
            {"incomes: revenu min", Crevenus_type::GetrevenuMinCount(), 1},
            {"incomes: profil max", Crevenus_type::GetprofilMaxCount(), 1},
            {"profile: taux_evolution_revenus min", CprofilType::Gettaux_evolution_revenusMinCount(), 1},
            {"income: taux_evolution_revenus min", Crevenu_type::Gettaux_evolution_revenusMinCount(), 0},
            {"period profession group", Cprofession_periode_type::GetGroupType(), 1},
            {"profession group", Cprofession_type::GetGroupType(), 0},
            {"items: item min", Cqc_items_type::GetitemMinCount(), 1},
            {"entry: items max", Cinformation_complementaire_type::GetitemsMaxCount(), 1},
            {"periods: periode min", Cperiodes_type::GetperiodeMinCount(), 1},
            {"period group", Cperiode_type::GetGroupType(), 1},
            {"interventions: intervention min", Cinterventions_type::GetinterventionMinCount(), 1},
            {"intervention group", Cintervention_type::GetGroupType(), 1},
            {"tax options: option_fiscale min", Coption_fiscales_type::Getoption_fiscaleMinCount(), 1},
            {"returns: rendement min", CrendementsType::GetrendementMinCount(), 1},
            {"distribution: part max", Crepartition_type::GetpartMaxCount(), kUnbounded},
            {"share: code min", CpartType::GetcodeMinCount(), 1},
        },
        {
            {"message", XsiOf<Cmessage_type>(), "message_type"},
            {"letter", XsiOf<ClettreType>(), "lettre"},
            {"civility", XsiOf<Ccivilite_type>(), "civilite_type"},
            {"contact mode", XsiOf<Cmode_contactType>(), "mode_contact"},
            {"identifier", XsiOf<CidType>(), "id"},
            {"external references", XsiOf<Cref_externesType>(), "ref_externes"},
            {"stock identifier", XsiOf<Cstock_idType>(), "stock_id"},
            {"schedule", XsiOf<CecheanceType>(), "echeance"},
            {"long duration", XsiOf<Cduree_longue_type>(), "duree_longue_type"},
            {"family model", XsiOf<Cmodele_famille_fluxType>(), "modele_famille_flux"},
            {"flow model", XsiOf<Cmodele_fluxType>(), "modele_flux"},
            {"flow value", XsiOf<Cvaleur_flux>(), "valeur_flux"},
            {"holding", XsiOf<Cdetention_type>(), "detention_type"},
            {"basic beneficiary", XsiOf<Cbeneficiaire_basic_type>(), "beneficiaire_basic_type"},
            {"income profile", XsiOf<CprofilType>(), "profil"},
            {"period profession", XsiOf<Cprofession_periode_type>(), "profession_periode_type"},
            {"returns", XsiOf<CrendementsType>(), "rendements"},
            {"performance", XsiOf<CperformanceType>(), "performance"},
            {"share", XsiOf<CpartType>(), "part"},
        });

    // The due date, the two durations and the share have another class of the schema as their
    // content, not a built-in type. Their values therefore go through that class, and a change to
    // it reaches them as well.
    ExpectSimpleContent({{"ClettreType", "string"},
                         {"Ccivilite_type", "string"},
                         {"Cmode_contactType", "string"},
                         {"CidType", "string"},
                         {"Cref_externe_type", "string"},
                         {"Cstock_idType", "string"},
                         {"Cdate_echeance_type", "Cdate_optionnelle_type"},
                         {"Cduree_type", "Centier_non_negatif_optionnel_type"},
                         {"Cduree_longue_type", "Centier_non_negatif_optionnel_type"},
                         {"CpartType", "Ctaux_type"}});

    // The attribute "system" is reached as system2 on seven classes, and on no other.
    std::vector<std::string> renamed;
    // This goes through the whole description instead of a chosen list, so a new member whose
    // accessor differs from its XML name is noticed without anyone adding it here.
    for (const ClassInfo* c : ClassesOf("classes-02.qmxd")) {
        for (int m = 0; m < c->memberCount; ++m) {
            // The stem is what the accessors are named after and xmlName is what stands in the
            // document. For nearly all members the two texts are equal; a difference marks a
            // renamed member.
            if (std::strcmp(c->members[m].stem, c->members[m].xmlName) != 0) {
                EXPECT_STREQ(c->members[m].stem, "system2") << c->name;
                EXPECT_STREQ(c->members[m].xmlName, "system") << c->name;
                // The class is recorded once per renamed member, so a class with two of them would
                // appear twice and fail the comparison below.
                renamed.push_back(c->name);
            }
        }
    }
    // The names are expected in the order in which ClassesOf gives the classes, with nothing
    // sorted beforehand.
    EXPECT_EQ(renamed, (std::vector<std::string>{
                           "CidType", "Cref_externe_type", "Cmodele_dispositif_foncier_type",
                           "Cmodele_droits_a_prets_type", "Cmodele_famille_fluxType",
                           "Cmodele_fluxType", "Cmodele_ir_flux_type"}));

    // The spouse clause has the holding's three rates, without its base's person.
    EXPECT_EQ(WalkOrder("Cclause_attribution_conjoint_survivant_type"),
              (std::vector<std::string>{"pleine_propriete", "nue_propriete", "usufruit"}));
    // The beneficiary's base is the basic holding itself and not Cdetention_type, which is why the
    // rates are absent from its walk.
    EXPECT_STREQ(QMX_mapping::meta::FindClass("Cbeneficiaire_basic_type")->base, "Cdetention_basic_type");
}

TEST(PersonsDescription, CountsNamesAndFlags) {
    Shape shape = ShapeOf("classes-03.qmxd");
    // The sum is 10 simple classes + 29 + 8 + 2 = 49. The one mixed class is not a further term:
    // it has a group, 0, and is already among the 29.
    EXPECT_EQ(shape.classes, 49);
    EXPECT_EQ(shape.simple, 10);
    EXPECT_EQ(shape.mixed, 1);
    EXPECT_EQ(shape.members, 156);
    EXPECT_EQ(shape.groups[0], 29);
    EXPECT_EQ(shape.groups[1], 8);
    EXPECT_EQ(shape.groups[2], 2);
    // As in the other description, the order of these names is part of what is checked.
    EXPECT_EQ(shape.unqualified, (std::vector<std::string>{"Ccarriere_type", "Cpoints_type",
                                                           "Ctrimestres_type", "Crachats_type"}));

    // The bounds of 2 and 3 on a relation's personne_id are the ones to keep in mind further down:
    // the relation test goes past them, and the removal test shows that a maximum of 3 is treated
    // like an unbounded one.
    ExpectFacts(
        {
            {"persons: personne min", Cpersonnes_type::GetpersonneMinCount(), 1},
            {"person group", Cpersonne_type::GetGroupType(), 2},
            {"person: id min", Cpersonne_type::GetidMinCount(), 1},
            {"legal person group", Cpersonne_morale_type::GetGroupType(), 1},
            {"natural person group", Cpersonne_physique_type::GetGroupType(), 2},
            {"natural person: situation_fiscales max", Cpersonne_physique_type::Getsituation_fiscalesMaxCount(), 1},
            {"disability: code min", CinvaliditeType::GetcodeMinCount(), 1},
            {"legal capacity: code min", Ccapacite_juridiqueType::GetcodeMinCount(), 0},
            {"family group", Csituation_familialeType::GetGroupType(), 1},
            {"marital situation: code min", Csituation_maritaleType::GetcodeMinCount(), 1},
            {"marriages duration: unite min", Cduree_mariages_precedentsType::GetuniteMinCount(), 1},
            {"tax situations: situation_fiscale max", Csituation_fiscales_type::Getsituation_fiscaleMaxCount(), kUnbounded},
            {"attachment length: unite min", Cduree_rattachementType::GetuniteMinCount(), 1},
            {"independence: etat min", Cindependance_financiere_type::GetetatMinCount(), 1},
            {"current profession group", Cprofession_actuelle_type::GetGroupType(), 0},
            {"profile group", Cpersonne_profil_type::GetGroupType(), 1},
            {"criteria: critere max", Cpersonne_profil_criteres_type::GetcritereMaxCount(), 1},
            {"scores: score min", Cpersonne_profil_scores_type::GetscoreMinCount(), 1},
            {"career group", Ccarriere_type::GetGroupType(), 1},
            {"career: periodes min", Ccarriere_type::GetperiodesMinCount(), 1},
            {"points: point max", Cpoints_type::GetpointMaxCount(), kUnbounded},
            {"point: annee_releve min", Cpoint_type::Getannee_releveMinCount(), 0},
            {"quarter: annee_releve min", Ctrimestre_type::Getannee_releveMinCount(), 1},
            {"relations: relation max", Crelations_type::GetrelationMaxCount(), kUnbounded},
            {"relation: personne_id min", CrelationType::Getpersonne_idMinCount(), 2},
            {"relation: personne_id max", CrelationType::Getpersonne_idMaxCount(), 3},
            {"holders: code min", CtitulairesType::GetcodeMinCount(), 1},
            {"holders: personne_id max", CtitulairesType::Getpersonne_idMaxCount(), kUnbounded},
            {"address group", Cadresse_type::GetGroupType(), 1},
            {"address: id min", Cadresse_type::GetidMinCount(), 1},
            {"complement detail group", Cdetail_complementType::GetGroupType(), 1},
            {"town group", Clocalite_type::GetGroupType(), 0},
            {"classification group", Cclassement_adresse_type::GetGroupType(), 0},
            {"person contacts group", Cmode_contacts_personne_type::GetGroupType(), 1},
            {"contact ids: mode_contact_id min", Cmode_contact_idsType::Getmode_contact_idMinCount(), 1},
            {"flows: flux min", Cfluxs_type::GetfluxMinCount(), 1},
            {"flow group", Cflux_type::GetGroupType(), 1},
            {"flow values: valeur_flux max", Cvaleur_fluxsType::Getvaleur_fluxMaxCount(), kUnbounded},
        },
        {
            {"persons", XsiOf<Cpersonnes_type>(), "personnes_type"},
            {"person kind", XsiOf<Cpersonne_type_type>(), "personne_type_type"},
            {"quality", XsiOf<CqualiteType>(), "qualite"},
            {"birth place", XsiOf<Clieu_naissanceType>(), "lieu_naissance"},
            {"death", XsiOf<CdecedeType>(), "decede"},
            {"legal capacity", XsiOf<Ccapacite_juridiqueType>(), "capacite_juridique"},
            {"family", XsiOf<Csituation_familialeType>(), "situation_familiale"},
            {"marriages duration", XsiOf<Cduree_mariages_precedentsType>(), "duree_mariages_precedents"},
            {"tax situation", XsiOf<Csituation_fiscaleType>(), "situation_fiscale"},
            {"attachment length", XsiOf<Cduree_rattachementType>(), "duree_rattachement"},
            {"current profession", XsiOf<Cprofession_actuelle_type>(), "profession_actuelle_type"},
            {"criterion", XsiOf<CcritereType>(), "critere"},
            {"score", XsiOf<CscoreType>(), "score"},
            {"career", XsiOf<Ccarriere_type>(), "carriere_type"},
            {"relation", XsiOf<CrelationType>(), "relation"},
            {"relation person", XsiOf<Cpersonne_id_relation_type>(), "personne_id_relation_type"},
            {"holders", XsiOf<CtitulairesType>(), "titulaires"},
            {"town", XsiOf<Clocalite_type>(), "localite_type"},
            {"country", XsiOf<CpaysType>(), "pays"},
            {"complement detail", XsiOf<Cdetail_complementType>(), "detail_complement"},
            {"contact ids", XsiOf<Cmode_contact_idsType>(), "mode_contact_ids"},
            {"flow values", XsiOf<Cvaleur_fluxsType>(), "valeur_fluxs"},
        });

    // Most of these contents are plain strings, but the two lengths differ from each other: one
    // goes through a class for non-negative integers, the other is a bare long. The same text may
    // thus be held to different rules in the two.
    ExpectSimpleContent({{"Cpersonne_type_type", "string"},
                         {"CqualiteType", "string"},
                         {"CdecedeType", "Cbool_type"},
                         {"Ccapacite_juridiqueType", "string"},
                         {"Csituation_maritaleType", "string"},
                         {"Cnbre_enfantType", "string"},
                         {"Cduree_mariages_precedentsType", "Centier_non_negatif_type"},
                         {"Cduree_rattachementType", "long"},
                         {"Cpersonne_id_relation_type", "string"},
                         {"CpaysType", "string"}});
    // A mixed class has text beside its members, so it belongs neither in the list of simple
    // contents above nor among the plain complex classes.
    EXPECT_EQ(QMX_mapping::meta::FindClass("Clocalite_type")->kind, ClassKind::Mixed);

    // The two "personne_id": persons with a role in a relation, plain texts among holders.
    EXPECT_EQ(QMX_mapping::meta::FindClass("CrelationType")->members[2].role, MemberRole::Node);
    // Both look-ups go by position: personne_id is at index 2 in the relation and at index 1 in
    // the holders. A member put in front of it in the description shifts it, and the index here
    // has to follow.
    EXPECT_EQ(QMX_mapping::meta::FindClass("CtitulairesType")->members[1].role, MemberRole::Elem);

    // The current profession declares three members; "libelle" and "csp" are its bases'.
    const ClassInfo* current = QMX_mapping::meta::FindClass("Cprofession_actuelle_type");
    EXPECT_STREQ(current->base, "Cprofession_type");
    // The count covers the class's own members. The walk over the whole chain gives five names,
    // these three and then the two inherited ones.
    EXPECT_EQ(current->memberCount, 3);
}

TEST(PersonsDescription, IdentifierSystem2AddressesTheAttributeSystem) {
    CQMX_mappingDoc doc;
    // LoadFromString gives a node, and the typed object is built on it. The class chosen here must
    // suit the root element of the text, since it decides which names are looked for below.
    Cref_externesType references(
        doc.LoadFromString("<ref_externes><id system='SI' system2='autre'>42</id></ref_externes>"));
    CidType id = references.Getid();
    // The element holds both spellings with different values, so this tells them apart: "SI" comes
    // from the attribute system, while "autre" would mean that the accessor had taken its own name
    // literally.
    EXPECT_EQ(static_cast<std::string>(id.Getsystem2()), "SI");
    EXPECT_EQ(static_cast<std::string>(id), "42");
    // Removal has to use the same mapping as reading. Were it to look for an attribute named
    // system2, it would delete the wrong one and leave "SI" in place.
    id.Removesystem2();
    EXPECT_FALSE(id.Hassystem2());
    // The literal attribute system2 has no accessor of its own, so the element is asked directly
    // through the DOM to show that it was left alone.
    auto* element = static_cast<xercesc::DOMElement*>(id.GetDOMNode());
    EXPECT_TRUE(element->hasAttribute(u"system2"));
    id.Addsystem2("EXTERNE");
    // Reading back with Getsystem2 would also succeed if both accessors used the wrong name.
    // Asking the DOM for "system" rules that out; the DOM's UTF-16 text is converted before it is
    // compared.
    EXPECT_EQ(altova::text::FromUtf16(element->getAttribute(u"system")), "EXTERNE");
}

// ---- walks of the derived classes: own members first, then the bases' ----

TEST(DerivedClasses, AdjustPrefixTakesOwnMembersBeforeTheBases) {
    // The three rates are the holding's own and personne_id comes from the basic holding, so the
    // person is last although it is the more general member.
    EXPECT_EQ(WalkOrder("Cdetention_type"),
              (std::vector<std::string>{"pleine_propriete", "nue_propriete", "usufruit", "personne_id"}));
    // A further level puts its own proprietaire in front of the four names of Cdetention_type and
    // leaves their order unchanged.
    EXPECT_EQ(WalkOrder("CdetenteurType"),
              (std::vector<std::string>{"proprietaire", "pleine_propriete", "nue_propriete",
                                        "usufruit", "personne_id"}));
    EXPECT_EQ(WalkOrder("Cbeneficiaire_basic_type"),
              (std::vector<std::string>{"conjoint_survivant", "personne_id"}));
    // This class and the next reach libelle and csp through different bases, yet both walks end in
    // the same three names, ref_externes first as an own member.
    EXPECT_EQ(WalkOrder("Cprofession_periode_type"),
              (std::vector<std::string>{"conv_coll", "college", "ref_externes", "libelle", "csp"}));
    EXPECT_EQ(WalkOrder("Cprofession_actuelle_type"),
              (std::vector<std::string>{"niveau_etude", "secteur_activite", "ref_externes",
                                        "libelle", "csp"}));

    // On a real element the walk covers the whole chain and changes nothing of
    // a document whose members lie in no namespace.
    const std::string text =
        "<?xml version='1.0' encoding='ISO-8859-1'?>"
        "<profession csp='31' libelle='Ingénieur' niveau_etude='BAC+5' secteur_activite='PRIVE'>"
        "<ref_externes><id system='SI'>P-1</id></ref_externes>"
        "<ref_externes><id system='SI'>P-2</id></ref_externes></profession>";
    CQMX_mappingDoc doc;
    Cprofession_actuelle_type profession(doc.LoadFromString(text));
    // The reference is a first write of the loaded element, not the source text. Both writes use
    // the same arguments, so differences in quotes or layout from the source do not matter and a
    // change can come from AdjustPrefix alone.
    const std::string before = doc.SaveToString(profession, false, false);
    profession.AdjustPrefix();
    EXPECT_EQ(doc.SaveToString(profession, false, false), before);
    // Inherited accessors read the same element; SetXsiType writes the own name only.
    EXPECT_EQ(static_cast<std::string>(profession.Getcsp()), "31");
    // The same accented literal goes in and is expected back, so the load must not alter it.
    EXPECT_EQ(static_cast<std::string>(profession.Getlibelle()), "Ingénieur");
    // Two elements of one name are counted through the derived class, with the attributes of the
    // bases beside them on the same element.
    EXPECT_EQ(profession.Getref_externesCount(), 2);
    // This comes after the comparison of the two writes because it marks the element with its
    // type, which would make the second text differ.
    profession.SetXsiType();
    EXPECT_EQ(XsiTypeOf(profession), "profession_actuelle_type");

    CQMX_mappingDoc holdingDoc;
    Cdetention_type holding(holdingDoc.LoadFromString(
        "<detention personne_id='P1'><usufruit>0.5</usufruit><nue_propriete>0.5</nue_propriete></detention>"));
    // The person is an attribute declared by the base and the rates are child elements of the
    // derived class; one object on one element reads both.
    EXPECT_EQ(static_cast<std::string>(holding.Getpersonne_id()), "P1");
    // The value is not returned as written: 0.5 comes back with eleven decimals. Code that
    // compares rates as text must expect this form.
    EXPECT_EQ(static_cast<std::string>(holding.Getusufruit()), "0.50000000000");
    // One rate is missing and the other two stand in the reverse of the declared order. Neither
    // stops the reads above, and the walk below must pass over the absent member.
    EXPECT_FALSE(holding.Haspleine_propriete());
    EXPECT_NO_THROW(holding.AdjustPrefix());
}

// ---- a person written as the study mapping link writes its client ----

Cpersonne_type FindPerson(Cpersonnes_type& persons, const std::string& id) {
    // Both identifiers are lowered before they are compared, so "CLIENT-1" and "client-1" match.
    // Both are copies, and the identifier in the document keeps its case.
    auto lower = [](std::string s) {
        for (char& c : s) {
            // tolower is defined for values of unsigned char and EOF. A byte above 127 may be
            // negative as a plain char, so it is converted first. In the default "C" locale such
            // bytes are unchanged, and accented letters therefore still compare by case.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return s;
    };
    // An empty list is answered before Getpersonne is called. The result is an object on a null
    // node, the same answer as for an identifier that is not found, so callers test GetDOMNode for
    // both.
    if (!persons.Haspersonne()) {
        return Cpersonne_type(static_cast<xercesc::DOMNode*>(nullptr));
    }
    // The step needs the current person to find the one after it, and the end of the list is an
    // object on a null node. Nothing is removed or added during the walk, so p stays a valid
    // starting point.
    for (Cpersonne_type p = persons.Getpersonne(); p.GetDOMNode() != nullptr;
         p = persons.GetNextpersonne(p)) {
        // Hasid comes first so that a person without an identifier is passed over before it is
        // read. With duplicates, the first in document order is returned.
        if (p.Hasid() && lower(p.Getid()) == lower(id)) {
            return p;
        }
    }
    return Cpersonne_type(static_cast<xercesc::DOMNode*>(nullptr));
}

TEST(PersonsAndFlows, PersonBuiltBottomUpIsWrittenAfterAdd) {
    // Only this text leaves the block below. The document that built it is gone by the time of the
    // second half, so what is read there must have been written out.
    std::string saved;
    {
        CQMX_mappingDoc doc;
        Cetude_type study(doc.LoadFromString("<etude id='E1'/>"));
        ASSERT_FALSE(study.Haspersonnes());
        Cpersonnes_type persons;
        // The list is added while still empty, and the same variable is used to fill it
        // afterwards. This works because after the call it stands for the element inside the
        // study, as the saved text confirms.
        study.Addpersonnes(persons);
        Cpersonne_type person;
        persons.Addpersonne(person);
        // The identifier is set after the person was added. If the variable still stood for a
        // separate element, the saved person would have no id and the search for the fragment
        // would fail.
        person.Addid("CLIENT-1");
        Cpersonne_physique_type natural;
        person.Addpersonne_physique(natural);
        Ccivilite_type civility;
        // The civility is another case of the same order: it goes in without code or text, and the
        // code is set on it one line later.
        natural.Addcivilite(civility);
        civility.Addcode(Ccivilite_type_code("MME"));
        natural.Addnom("Dupré");
        natural.Addprenom("Hélène");
        // The date is given as text through the schema's own class for optional dates, and it is
        // written to the document in the same form.
        natural.Adddate_naissance(Cdate_optionnelle_type("1960-05-04"));
        // A second person, found later by its identifier in another case.
        Cpersonne_type spouse;
        persons.Addpersonne(spouse);
        // The identifier is in mixed case, so neither an upper-case nor a lower-case search could
        // match it without the folding in FindPerson.
        spouse.Addid("Conjoint-2");

        // The encoding is set on the document before the write, as SaveToString takes no encoding
        // among its arguments.
        doc.SetEncoding("ISO-8859-1");
        saved = doc.SaveToString(study, false, true);
    }
    // A fragment is searched for, which leaves the declaration and the study's own tag open.
    // Within it the order of the elements is that of the Add calls, and no white space may stand
    // between them.
    EXPECT_NE(saved.find("<personnes><personne id=\"CLIENT-1\"><personne_physique>"
                         "<civilite code=\"MME\"/><nom>Dupré</nom><prenom>Hélène</prenom>"
                         "<date_naissance>1960-05-04</date_naissance></personne_physique></personne>"),
              std::string::npos)
        << saved;

    CQMX_mappingDoc doc;
    Cetude_type study(doc.LoadFromString(saved));
    ASSERT_TRUE(study.Haspersonnes());
    Cpersonnes_type persons = study.Getpersonnes();
    EXPECT_EQ(persons.GetpersonneCount(), 2);
    // The whole path is read from the new document. The identifier is asked for in lower case,
    // whereas the text holds "CLIENT-1".
    Cpersonne_type client = FindPerson(persons, "client-1");
    ASSERT_NE(client.GetDOMNode(), nullptr);
    Cpersonne_physique_type natural = client.Getpersonne_physique();
    EXPECT_EQ(static_cast<std::string>(natural.Getcivilite().Getcode()), "MME");
    // The civility has a code and no text. Its value reads as an empty string, not as an error,
    // and the code is not taken for the value.
    EXPECT_EQ(static_cast<std::string>(natural.Getcivilite()), "");
    EXPECT_EQ(static_cast<std::string>(natural.Getnom()), "Dupré");
    EXPECT_EQ(static_cast<std::string>(natural.Getprenom()), "Hélène");
    EXPECT_EQ(static_cast<std::string>(natural.Getdate_naissance()), "1960-05-04");
    EXPECT_FALSE(client.Haspersonne_morale());
    // Finding the second person shows that the walk goes past a first one that does not match; the
    // next line takes it to the end of the list.
    EXPECT_NE(FindPerson(persons, "CONJOINT-2").GetDOMNode(), nullptr);
    EXPECT_EQ(FindPerson(persons, "absent").GetDOMNode(), nullptr);
    EXPECT_NO_THROW(persons.AdjustPrefix());
}

// ---- relations, as the mapping manager builds them ----

void AddPerson(CrelationType& relation, const char* id, const char* role) {
    // Braces are needed here: with parentheses, the line would declare a function taking a
    // parameter named id, and the calls below would not compile.
    Cpersonne_id_relation_type person{std::string(id)};
    person.Addrole(Crelation_role_code(role));
    // The role is set before the person is added, so it has to go into the relation together with
    // the identifier. The relation may itself be in a document already or stand alone, and both
    // cases occur below.
    relation.Addpersonne_id(person);
}

TEST(PersonsAndFlows, RelationListFromDefaultConstructedList) {
    CQMX_mappingDoc doc;
    Cetude_type study(doc.LoadFromString("<etude id='E1'/>"));
    Crelations_type relations;
    // The empty list is attached first, so the relations added to it later are found under the
    // study.
    study.Addrelations(relations);

    // A couple, filled before it is appended.
    CrelationType couple;
    // Until Addrelation the couple belongs to no study, so its attributes and its two persons,
    // each with a role, must all be carried over by that one call.
    couple.Addid("REL-1");
    couple.Addtype(Crelation_type_code("COUPLE"));
    AddPerson(couple, "P1", "EPOUX");
    AddPerson(couple, "P2", "EPOUX");
    relations.Addrelation(couple);
    // A child with both parents, filled after it is appended.
    CrelationType family;
    // The reverse order: an empty relation goes into the list, and the attributes and persons set
    // through the variable afterwards must appear in it. The reads below treat both relations
    // alike, so the two ways have to give the same result.
    relations.Addrelation(family);
    family.Addid("REL-2");
    family.Addtype(Crelation_type_code("FAMILLE"));
    AddPerson(family, "P1", "PARENT");
    AddPerson(family, "P2", "PARENT");
    AddPerson(family, "E1", "ENFANT");

    ASSERT_TRUE(study.Hasrelations());
    // The list is fetched again from the study instead of using the variable it was built with.
    // The checks therefore see what is attached to the study and not merely what the variable
    // holds.
    Crelations_type read = study.Getrelations();
    ASSERT_EQ(read.GetrelationCount(), 2);
    CrelationType first = read.Getrelation();
    EXPECT_EQ(static_cast<std::string>(first.Getid()), "REL-1");
    EXPECT_EQ(static_cast<std::string>(first.Gettype()), "COUPLE");
    ASSERT_EQ(first.Getpersonne_idCount(), 2);
    // Indexes start at 0, so 1 is the second person. The element's text is the identifier, and the
    // role is read from the same element.
    EXPECT_EQ(static_cast<std::string>(first.Getpersonne_idAt(1)), "P2");
    EXPECT_EQ(static_cast<std::string>(first.Getpersonne_idAt(1).Getrole()), "EPOUX");
    // The next relation is found from the first one, and the list keeps the order of the Add
    // calls: the couple, then the family.
    CrelationType second = read.GetNextrelation(first);
    ASSERT_EQ(second.Getpersonne_idCount(), 3);
    EXPECT_EQ(static_cast<std::string>(second.Getpersonne_idAt(2)), "E1");
    EXPECT_EQ(static_cast<std::string>(second.Getpersonne_idAt(2).Getrole()), "ENFANT");
    // After the last relation the step gives an object on a null node, which is the end test that
    // loops such as the one in FindPerson use.
    EXPECT_EQ(read.GetNextrelation(second).GetDOMNode(), nullptr);

    // Nothing holds a relation to its bounds of 2 to 3 persons.
    AddPerson(second, "E2", "ENFANT");
    // The fourth person goes in although the maximum is 3. GetMaxCount describes the schema; a
    // caller that needs the bound kept must compare the count itself.
    EXPECT_EQ(second.Getpersonne_idCount(), 4);
    // Taking out one attribute must leave the other attribute and the persons as they were, hence
    // the three checks after it.
    second.Removetype();
    EXPECT_FALSE(second.Hastype());
    EXPECT_TRUE(second.Hasid());
    EXPECT_EQ(second.Getpersonne_idCount(), 4);

    // A person of a relation without a role: the bare identifier.
    Cpersonne_id_relation_type bare{std::string("P9")};
    // This person was never added to a relation: the object can be built and read by itself, and a
    // missing role is reported by Hasrole.
    EXPECT_FALSE(bare.Hasrole());
    EXPECT_EQ(static_cast<std::string>(bare), "P9");
}

// ---- Remove without argument: every occurrence above a maximum of 1 ----

struct RemoveCase {
    // Shown when a case fails, as the counts alone would not tell which entry went wrong.
    const char* what;
    // The root element of this text is the node handed to removeAndCount, so it must be an element
    // the class used there can read.
    const char* xml;
    // Puts its own class on the node, calls Remove without an index and returns what is left. Some
    // cases fold further checks into the number, so it is not a bare count in all of them.
    std::function<int(xercesc::DOMNode*)> removeAndCount;
    // For a maximum of 1 this is 1, as the text has two occurrences and one goes. For a larger
    // maximum it is 0.
    int left;
};

// With a maximum of 1, Remove takes out one occurrence and leaves a surplus one behind, even
// though the document has more than the schema allows. Callers that want none left in such a
// document must repeat the call.
TEST(PersonsAndFlows, RemoveWithoutArgumentFollowsTheMaximum) {
    const std::vector<RemoveCase> cases = {
        {"complex, maximum 1", "<personne><qualite code='C'/><qualite code='P'/></personne>",
         [](xercesc::DOMNode* n) {
             // The two elements differ in code, but the count alone is checked: which of them was
             // removed is left open.
             Cpersonne_type p(n);
             p.Removequalite();
             return p.GetqualiteCount();
         },
         1},
        {"simple element, maximum 1", "<personne_physique><nom>A</nom><nom>B</nom></personne_physique>",
         [](xercesc::DOMNode* n) {
             // The same rule holds for a simple element, where the member is a plain text and not
             // a class with members of its own.
             Cpersonne_physique_type p(n);
             p.Removenom();
             return p.GetnomCount();
         },
         1},
        {"one criterion despite the plural", "<criteres><critere/><critere/></criteres>",
         [](xercesc::DOMNode* n) {
             // The plural in the parent's name suggests a list, but the maximum is 1, so one of
             // the two criteria stays.
             Cpersonne_profil_criteres_type c(n);
             c.Removecritere();
             return c.GetcritereCount();
         },
         1},
        {"identifier of external references, maximum 1", "<ref_externes><id/><id/></ref_externes>",
         [](xercesc::DOMNode* n) {
             Cref_externesType r(n);
             r.Removeid();
             return r.GetidCount();
         },
         1},
        {"relation persons, maximum 3",
         "<relation><personne_id>1</personne_id><personne_id>2</personne_id>"
         "<personne_id>3</personne_id></relation>",
         [](xercesc::DOMNode* n) {
             // The dividing line is a maximum of 1, not whether there is a bound: with a maximum
             // of 3 the three persons go in one call.
             CrelationType r(n);
             r.Removepersonne_id();
             return r.Getpersonne_idCount();
         },
         0},
        {"persons, unbounded", "<personnes><personne/><personne/><personne/></personnes>",
         [](xercesc::DOMNode* n) {
             Cpersonnes_type p(n);
             p.Removepersonne();
             return p.GetpersonneCount();
         },
         0},
        {"holder identifiers, unbounded simple element",
         "<titulaires code='COUPLE'><personne_id>1</personne_id><personne_id>2</personne_id></titulaires>",
         [](xercesc::DOMNode* n) {
             CtitulairesType t(n);
             t.Removepersonne_id();
             // The attribute code must survive the removal of the persons. If it were lost, 100
             // would be added and the result could not be the 0 expected.
             return t.Getpersonne_idCount() + (t.Hascode() ? 0 : 100);
         },
         0},
        {"flow identifiers, unbounded simple element",
         "<flux_ids><flux_id>F1</flux_id><flux_id>F2</flux_id></flux_ids>",
         [](xercesc::DOMNode* n) {
             Cflux_ids_type f(n);
             f.Removeflux_id();
             return f.Getflux_idCount();
         },
         0},
        {"letters, unbounded", "<liste><lettre code='A'>1</lettre><lettre code='B'>2</lettre></liste>",
         [](xercesc::DOMNode* n) {
             Cliste_lettre_type l(n);
             l.Removelettre();
             return l.GetlettreCount();
         },
         0},
        {"statement points, unbounded", "<points><point/><point/><point/></points>",
         [](xercesc::DOMNode* n) {
             Cpoints_type p(n);
             p.Removepoint();
             return p.GetpointCount();
         },
         0},
        {"career points list, maximum 1",
         "<carriere><points/><points/><trimestres/><rachats/></carriere>",
         [](xercesc::DOMNode* n) {
             Ccarriere_type c(n);
             c.Removepoints();
             // Three counts are packed into the digits of one number. With two points lists and
             // one removed, 1 * 100 + 1 * 10 + 1 = 111. Had both gone, the result would be 11; had
             // a neighbour been removed, another digit would change.
             return c.GetpointsCount() * 100 + c.GettrimestresCount() * 10 + c.GetrachatsCount();
         },
         111},
        {"payslip lines, unbounded",
         "<bulletin_de_paye rythme='ANNEE_1'><cotisation_tns/><cotisation_tns/></bulletin_de_paye>",
         [](xercesc::DOMNode* n) {
             Cbulletin_de_paye_type b(n);
             b.Removecotisation_tns();
             // An attribute is removed by the same kind of call as the elements. The sum below is
             // 0 only if the lines and the attribute are both gone, since neither count can be
             // negative.
             b.Removerythme();
             return b.Getcotisation_tnsCount() + b.GetrythmeCount();
         },
         0},
    };
    for (const RemoveCase& c : cases) {
        // The document is made anew for each case and lives until the end of the pass, so the node
        // stays valid during the call and no case sees what another removed.
        CQMX_mappingDoc doc;
        EXPECT_EQ(c.removeAndCount(doc.LoadFromString(c.xml)), c.left) << c.what;
    }
}

// ---- enforced facets fail on reading, only while validation is on ----

struct FacetCase {
    const char* what;
    const char* xml;
    // Reads one value and turns it into text. The exception may come from the accessor or from the
    // conversion, and the test accepts either, as both happen inside this call.
    std::function<std::string(xercesc::DOMNode*)> read;
    // What the same read gives with validation off: the text as it stands in the document, not
    // corrected to fit the bounds.
    const char* text;
};

TEST(PersonsAndFlows, EnforcedFacetsFailOnReadOnlyWhileValidating) {
    // The numbers lie one step outside a bound: 31 for a maximum of 30, 13 for a minimum of 14, 34
    // for a minimum of 35. An error of one in a comparison would let them pass. The other values
    // are texts that do not fit their type.
    const std::vector<FacetCase> cases = {
        {"children raised above 30", "<nombre_enfants eleve='31'/>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Cnombre_enfants_retraite_type(n).Geteleve()); },
         "31"},
        {"household size below 0", "<situation_familiale><nbre_personne_foyer>-1</nbre_personne_foyer></situation_familiale>",
         [](xercesc::DOMNode* n) {
             return static_cast<std::string>(Csituation_familialeType(n).Getnbre_personne_foyer());
         },
         "-1"},
        {"age above 150", "<independance_financiere etat='OUI' age='151'/>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Cindependance_financiere_type(n).Getage()); },
         "151"},
        {"career start below 14", "<carriere age_debut='13'/>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Ccarriere_type(n).Getage_debut()); },
         "13"},
        {"retirement age below 35", "<carriere age_retraite='34'/>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Ccarriere_type(n).Getage_retraite()); },
         "34"},
        {"retirement age above its base's 150", "<carriere age_retraite='151'/>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Ccarriere_type(n).Getage_retraite()); },
         "151"},
        {"severity in lower case", "<message severite='war'><texte/></message>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Cmessage_type(n).Getseverite()); },
         "war"},
        {"deceased flag", "<decede>oui</decede>",
         [](xercesc::DOMNode* n) {
             CdecedeType d(n);
             // The content of this element is a Cbool_type, and it is that class which holds the
             // rule. The value is therefore taken as a Cbool_type first and turned into text from
             // there.
             return static_cast<std::string>(static_cast<Cbool_type>(d));
         },
         "oui"},
        {"withdrawal type", "<flux><type_rachat>brut</type_rachat></flux>",
         [](xercesc::DOMNode* n) { return static_cast<std::string>(Cflux_type(n).Gettype_rachat()); },
         "brut"},
    };
    for (const FacetCase& c : cases) {
        CQMX_mappingDoc doc;
        // The document is loaded once and both reads use the same node. The difference between
        // them is thus due to the switch and not to how the text was loaded.
        xercesc::DOMNode* node = doc.LoadFromString(c.xml);
        {
            // The inner braces end this guard before the next one is made, so the two settings do
            // not overlap.
            SwitchGuard on(true);
            // Loading the value did not fail; it is the read that throws. Code that runs with
            // validation on has to expect the exception at each access to such a member, long
            // after the document was opened.
            EXPECT_THROW(c.read(node), altova::CXmlException) << c.what;
        }
        SwitchGuard off(false);
        EXPECT_EQ(c.read(node), c.text) << c.what;
    }

    // The bounds themselves read back, and nothing checks a value on writing.
    SwitchGuard on(true);
    CQMX_mappingDoc doc;
    Ccarriere_type career(doc.LoadFromString("<carriere age_debut='14' age_retraite='150'/>"));
    EXPECT_EQ(static_cast<int64_t>(career.Getage_debut()), 14);
    EXPECT_EQ(static_cast<int64_t>(career.Getage_retraite()), 150);
    // The same document is given a second text. The career is not used after this point, and the
    // checks from here on concern the children alone.
    Cnombre_enfants_retraite_type children(doc.LoadFromString("<nombre_enfants a_charge_retraite='0'/>"));
    EXPECT_EQ(static_cast<int64_t>(children.Geta_charge_retraite()), 0);
    {
        // The switch is off for this block because, as the last line of the test shows, building
        // the value 31 would itself throw while it is on.
        SwitchGuard off(false);
        children.Addeleve(Cnombre_enfants_type(int64_t{31}));
    }
    // This relies on the inner guard having put the switch back on when its block ended. The 31
    // was stored without complaint and fails on the first read after that.
    EXPECT_THROW(children.Geteleve(), altova::CXmlException);
    // A value built in code is checked at construction, without a document or a read. The braces
    // make the argument an int64_t, so the constructor is chosen by that type and not by int.
    EXPECT_THROW(Cnombre_enfants_type(int64_t{31}), altova::CXmlException);
}

}  // namespace

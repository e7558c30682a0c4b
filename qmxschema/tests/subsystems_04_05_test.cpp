// The schema classes of a study's stocks (assets, contracts and liabilities)
// and of its taxation, audit, budget and estate-transfer parts: facts of the
// description checked against the generated classes, then the chains that
// callers build and walk.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/meta.h"
#include "QMX_mapping/all.h"
#include "altova/text_codec.h"
#include "description_facts.h"

namespace {

using namespace QMX_mapping;
using namespace qmxschema::test;

// Members bound to the kit's own values, not to the schema's simple types.
static_assert(std::is_same_v<decltype(Cstock_type().Newdate_maj()), altova::CSchemaDate>);
// decltype leaves its operand unevaluated, so nothing is built at run time here; a generated
// member whose return type changes stops the build instead of failing a test. is_same_v admits no
// conversion, so a type merely derived from the kit's date or double would not pass either.
static_assert(std::is_same_v<decltype(Cstock_credit_type().Newdate_souscription()), altova::CSchemaDate>);
static_assert(std::is_same_v<decltype(Crevalorisation_type().Newtaux()), altova::CSchemaDouble>);
static_assert(std::is_same_v<decltype(Crendement_type().Newtaux()), altova::CSchemaDouble>);
static_assert(std::is_same_v<decltype(Cassures_type().Newpersonne_id()), altova::CSchemaString>);
static_assert(std::is_same_v<decltype(Cfoyer_fiscalType().Newannee()), altova::CSchemaInt>);
static_assert(std::is_same_v<decltype(Chypotheses_succession_deces_type().Newforfait_mobilier()),
                             altova::CSchemaBoolean>);
// The expected type here is the schema's own CordreType, not a kit value as in the asserts around
// it. The range test further down depends on that type: it expects a read of ordre to throw for 3
// while validation is on.
static_assert(std::is_same_v<decltype(Chypotheses_succession_deces_type().Newordre()), CordreType>);
static_assert(std::is_same_v<decltype(CdonationType().Newdate()), altova::CSchemaDate>);
static_assert(std::is_same_v<decltype(Coptions_calculType().Newdate_evaluation()), altova::CSchemaDate>);
// The holder and the beneficiary are holdings; only their own member is declared on them.
static_assert(std::is_base_of_v<Cdetention_type, CdetenteurType>);
// is_base_of_v is also true for an indirect base, so naming Cdetention_basic_type here does not
// clash with the metadata check below, which records Cdetention_type as the base of both classes.
static_assert(std::is_base_of_v<Cdetention_basic_type, Cbeneficiaire_type>);

// Three views are compared in turn: totals for one description file, constants and names compiled
// into the generated classes, and metadata looked up by class name. The EXPECT checks carry on
// after a mismatch, so one run can report several differences.
TEST(StocksDescription, CountsNamesAndFlags) {
    Shape shape = ShapeOf("classes-04.qmxd");
    EXPECT_EQ(shape.classes, 65);
    EXPECT_EQ(shape.simple, 6);
    EXPECT_EQ(shape.members, 177);
    // groups is indexed by group number. Simple-content classes stand outside it, because their
    // group is -1, as the loop below checks. The figures therefore have to add up: 43 + 14 + 2 =
    // 59 grouped classes, and 6 simple ones make 65. A class moved to another group changes two of
    // these figures while the total stays the same.
    EXPECT_EQ(shape.groups[0], 43);
    EXPECT_EQ(shape.groups[1], 14);
    EXPECT_EQ(shape.groups[2], 2);

    // The first list sets numbers from the generated statics against the expected ones, the second
    // does the same for schema type names. In these rows the class suffix decides the name: a
    // trailing "Type" is dropped while a lower-case "_type" is kept, so CdetenteurType gives
    // "detenteur" but Cbeneficiaire_type gives "beneficiaire_type".
    ExpectFacts(
        {
            {"stocks: stock max", Cstocks_type::GetstockMaxCount(), kUnbounded},
            {"stock: avoir_financier min", Cstock_type::Getavoir_financierMinCount(), 1},
            {"stock: iard min", Cstock_type::GetiardMinCount(), 1},
            {"stock: indicateurs min", Cstock_type::GetindicateursMinCount(), 0},
            {"stock: iard max", Cstock_type::GetiardMaxCount(), 1},
            {"stock type: code min", Cstock_type_type::GetcodeMinCount(), 1},
            {"stock group", Cstock_type::GetGroupType(), 2},
            {"holders group", Cdetenteurs_type::GetGroupType(), 2},
            {"holder group", CdetenteurType::GetGroupType(), 1},
            {"beneficiary group", Cbeneficiaire_type::GetGroupType(), 1},
            {"financial asset group", Cstock_avoir_financier_type::GetGroupType(), 1},
            {"guarantee group", CgarantieType::GetGroupType(), 1},
            {"reversion group", CreversionType::GetGroupType(), 0},
            {"real estate characteristics group", Cimmobilier_caracteristiques_type::GetGroupType(), 1},
            {"guaranteed capital group", Ccapital_garantiType::GetGroupType(), 0},
            {"valuations: valeur_stock min", Cvaleur_stocksType::Getvaleur_stockMinCount(), 1},
            {"valuation: compartiments min", Cvaleur_stock_type::GetcompartimentsMinCount(), 1},
            {"insured: personne_id max", Cassures_type::Getpersonne_idMaxCount(), kUnbounded},
            {"insured: code min", Cassures_type::GetcodeMinCount(), 1},
            {"clause: code min", Cbeneficiaires_type::GetcodeMinCount(), 0},
            {"steps: palier min", CpaliersType::GetpalierMinCount(), 1},
            {"reversion: beneficiaire_id min", CreversionType::Getbeneficiaire_idMinCount(), 1},
            {"increase: taux min", CmajorationType::GettauxMinCount(), 1},
            {"repayment kind: code min", Ctype_echeanceType::GetcodeMinCount(), 1},
            {"coverages: couverture max", CcouverturesType::GetcouvertureMaxCount(), kUnbounded},
            {"tenants: locataire min", ClocatairesType::GetlocataireMinCount(), 1},
            {"holders: detenteur min", Cdetenteurs_type::GetdetenteurMinCount(), 1},
            {"holders: clause min", Cdetenteurs_type::Getclause_attribution_conjoint_survivantMinCount(), 0},
            {"models: modele_IR max", Cmodeles_stock_type::Getmodele_IRMaxCount(), kUnbounded},
            {"financial model: system2 min", Cmodele_financier_type::Getsystem2MinCount(), 0},
            {"revaluation: taux min", Crevalorisation_type::GettauxMinCount(), 0},
            {"yield: taux min", Crendement_type::GettauxMinCount(), 1},
            {"revaluation: taux_annuel max", Crevalorisation_type::Gettaux_annuelMaxCount(), kUnbounded},
            {"rate period: date_application max", Cperiode_taux_type::Getdate_applicationMaxCount(), 1},
        },
        {
            {"produit_id", XsiOf<Cproduit_idType>(), "produit_id"},
            {"etablissement", XsiOf<CetablissementType>(), "etablissement"},
            {"stock indicator", XsiOf<CindicateurType>(), "indicateur"},
            {"stock kind", XsiOf<Cstock_type_type>(), "stock_type_type"},
            {"valuations", XsiOf<Cvaleur_stocksType>(), "valeur_stocks"},
            {"payment total", XsiOf<Ccumul_flux_type>(), "cumul_flux_type"},
            {"management fees", XsiOf<Cfrais_gestionType>(), "frais_gestion"},
            {"beneficiary", XsiOf<Cbeneficiaire_type>(), "beneficiaire_type"},
            {"holder", XsiOf<CdetenteurType>(), "detenteur"},
            {"contract kind", XsiOf<Ctype_contratType>(), "type_contrat"},
            {"step", XsiOf<CpalierType>(), "palier"},
            {"repayment kind", XsiOf<Ctype_echeanceType>(), "type_echeance"},
            {"tenant", XsiOf<ClocataireType>(), "locataire"},
            {"guaranteed capital", XsiOf<Ccapital_garantiType>(), "capital_garanti"},
            {"wealth-tax annex model", XsiOf<Cmodele_ISF_annexeType>(), "modele_ISF_annexe"},
            {"financial model", XsiOf<Cmodele_financier_type>(), "modele_financier_type"},
            {"amount range", XsiOf<Cintervalle_montant_type>(), "intervalle_montant_type"},
        });

    // The simple-content classes and their content types.
    const std::vector<std::pair<const char*, const char*>> simple = {
        {"Cproduit_idType", "Cvide_autorise"}, {"CetablissementType", "string"},
        {"Cmode_gestionType", "string"},       {"Cfrais_gestionType", "Ctaux_type"},
        {"Ctype_contratType", "string"},       {"Ctype_echeanceType", "string"}};
    // In these pairs a built-in content type such as string is written bare, while a generated
    // simple type keeps its leading C, as Ctaux_type does for Cfrais_gestionType.
    for (const auto& [name, content] : simple) {
        const ClassInfo* c = QMX_mapping::meta::FindClass(name);
        // This is an ASSERT because the lines after it dereference c; a name the metadata does not
        // know ends the test here instead of being read through a null pointer.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->kind, ClassKind::Simple) << name;
        // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ(c->simpleType, content) << name;
        EXPECT_EQ(c->group, -1) << name;
    }
    // memberCount leaves out what comes from the base. The holder can also be read for personne_id
    // and usufruit, yet its count stays at 1; an inherited member declared a second time on the
    // derived class would raise it.
    for (const char* derived : {"CdetenteurType", "Cbeneficiaire_type"}) {
        EXPECT_STREQ(QMX_mapping::meta::FindClass(derived)->base, "Cdetention_type") << derived;
        EXPECT_EQ(QMX_mapping::meta::FindClass(derived)->memberCount, 1) << derived;
    }
}

// The accessor's name and the XML name differ here, so the test asks the DOM element itself which
// attribute was written. Checking with Getsystem2 alone would miss a mistake made in the same way
// on writing and on reading.
TEST(StocksDescription, ModelAccessorSystem2AddressesTheAttributeSystem) {
    altova::CNode scratch;
    // The model wraps the DOM node that scratch supplies, so no loaded document is needed. scratch
    // is declared first and is therefore destroyed after the model.
    Cmodele_financier_type model(scratch.GetDOMNode());
    model.Addsystem2("ORIGINE");
    // Attribute calls belong to DOMElement and not to DOMNode, hence the cast. A static_cast is
    // not checked at run time, so it holds only as long as the node really is an element.
    auto* element = static_cast<xercesc::DOMElement*>(model.GetDOMNode());
    EXPECT_TRUE(element->hasAttribute(u"system"));
    EXPECT_FALSE(element->hasAttribute(u"system2"));
    // This is a decoy under the accessor's own name. With both attributes present the value must
    // still be "ORIGINE"; an accessor that looked up "system2" would return "ignored".
    element->setAttribute(u"system2", u"ignored");
    EXPECT_EQ(model.Getsystem2Count(), 1);
    EXPECT_EQ(static_cast<std::string>(model.Getsystem2()), "ORIGINE");
    // Removal has to delete "system" and leave the decoy alone, so the two checks look at opposite
    // sides: the accessor finds nothing, while the element still holds "system2".
    model.Removesystem2();
    EXPECT_FALSE(model.Hassystem2());
    EXPECT_TRUE(element->hasAttribute(u"system2"));
}

TEST(TaxationDescription, CountsNamesAndFlags) {
    Shape shape = ShapeOf("classes-05.qmxd");
    EXPECT_EQ(shape.classes, 65);
    EXPECT_EQ(shape.simple, 3);
    EXPECT_EQ(shape.members, 165);
    // The same sum as for the stocks: 52 + 9 + 1 = 62 grouped classes, and 3 simple ones make 65.
    EXPECT_EQ(shape.groups[0], 52);
    EXPECT_EQ(shape.groups[1], 9);
    EXPECT_EQ(shape.groups[2], 1);
    EXPECT_EQ(shape.complexMaxOne, 33);
    EXPECT_EQ(shape.complexRepeated, 35);

    // The limits 7, 5 and 2 matter beyond this table: the removal test below expects a Remove
    // without argument to clear the whole set for any maximum above 1. A maximum left at 1 by
    // mistake would silently change what callers delete.
    ExpectFacts(
        {
            {"2725: annexes max", Cdeclaration_2725Type::GetannexesMaxCount(), 7},
            {"2074: cessions max", Cdeclaration_2074Type::GetcessionsMaxCount(), 5},
            {"2044: proprietes max", Cdeclaration_2044Type::GetproprietesMaxCount(), 1},
            {"2044: proprietes min", Cdeclaration_2044Type::GetproprietesMinCount(), 1},
            {"hypotheses: deces max", Chypotheses_succession_type::GetdecesMaxCount(), 2},
            {"succession: disposition max", Cetude_succession_type::GetdispositionMaxCount(), 2},
            {"declaration: declaration_2042 min", CdeclarationType::Getdeclaration_2042MinCount(), 1},
            {"declaration: foyer_fiscal_id min", CdeclarationType::Getfoyer_fiscal_idMinCount(), 0},
            {"dependant: lettre max", Cpersonne_a_chargeType::GetlettreMaxCount(), kUnbounded},
            {"household: personne_ids min", Cfoyer_fiscalType::Getpersonne_idsMinCount(), 1},
            {"variable: value2 min", Caudit_variable_type::Getvalue2MinCount(), 1},
            {"message: texte min", Caudit_message_type::GettexteMinCount(), 1},
            {"social charges: csp min", Ccharges_sociales_type::GetcspMinCount(), 1},
            {"compensation: montant min", Crecompense_type::GetmontantMinCount(), 1},
            {"indicator: indicateur max", Cindicateur_type::GetindicateurMaxCount(), kUnbounded},
            {"2044 group", Cdeclaration_2044Type::GetGroupType(), 1},
            {"2074 group", Cdeclaration_2074Type::GetGroupType(), 0},
            {"fiscal root group", Cetude_fiscalite_type::GetGroupType(), 1},
            {"household group", Cfoyer_fiscalType::GetGroupType(), 1},
            {"audit group", Caudit_type::GetGroupType(), 1},
            {"options group", Coptions_calculType::GetGroupType(), 2},
            {"death hypothesis group", Chypotheses_succession_deces_type::GetGroupType(), 1},
            {"notary fees group", Cfrais_notaireType::GetGroupType(), 1},
            {"donation group", CdonationType::GetGroupType(), 1},
            {"disposition group", CdispositionType::GetGroupType(), 1},
            {"legacy group", ClegsType::GetGroupType(), 1},
            {"succession root group", Cetude_succession_type::GetGroupType(), 0},
        },
        {
            {"households", XsiOf<Cfoyers_fiscauxType>(), "foyers_fiscaux"},
            {"household person", XsiOf<Cpersonne_id_foyer_fiscal_type>(), "personne_id_foyer_fiscal_type"},
            {"annex entry", XsiOf<CelementType>(), "element"},
            {"disposal group", XsiOf<CcessionsType>(), "cessions"},
            {"property", XsiOf<Cdeclaration_2044_propriete_type>(), "declaration_2044_propriete_type"},
            {"fiscal root", XsiOf<Cetude_fiscalite_type>(), "etude_fiscalite_type"},
            {"form model", XsiOf<Cmodele_declaration_type>(), "modele_declaration_type"},
            {"dependant", XsiOf<Cpersonne_a_chargeType>(), "personne_a_charge"},
            {"audits", XsiOf<CauditsType>(), "audits"},
            {"audit", XsiOf<Caudit_type>(), "audit_type"},
            {"abatement option", XsiOf<Cabattement_residence_principaleType>(), "abattement_residence_principale"},
            {"death hypothesis", XsiOf<Chypotheses_succession_deces_type>(), "hypotheses_succession_deces_type"},
            {"bracket", XsiOf<Ctranche_type>(), "tranche_type"},
            {"options", XsiOf<Coptions_calculType>(), "options_calcul"},
            {"social-security ceiling", XsiOf<CPASSType>(), "PASS"},
            {"gift beneficiary", XsiOf<Cbeneficiaire_liberalite_type>(), "beneficiaire_liberalite_type"},
            {"donation", XsiOf<CdonationType>(), "donation"},
            {"donation value", XsiOf<Cmontant_donation_type>(), "montant_donation_type"},
            {"legacy", XsiOf<ClegsType>(), "legs"},
            {"succession root", XsiOf<Cetude_succession_type>(), "etude_succession_type"},
            {"surviving-spouse gift", XsiOf<Cddv_disposition_type>(), "ddv_disposition_type"},
            {"saving capacity", XsiOf<Ccapacite_epargne_type>(), "capacite_epargne_type"},
            {"project", XsiOf<Cprojet_type>(), "projet_type"},
            {"study indicators", XsiOf<Cindicateurs_type>(), "indicateurs_type"},
            {"study indicator", XsiOf<Cindicateur_type>(), "indicateur_type"},
        });

    // Element members of exactly these three classes are adjusted unqualified.
    std::vector<std::string> unqualified;
    // The vector comparison below is sensitive to order, so the names must come out in the order
    // ClassesOf yields them, which is not alphabetical: Chypotheses_charges_sociales_type stands
    // before Ccharges_sociales_type. One flagged class too many fails the test just as a missing
    // one does.
    for (const ClassInfo* c : ClassesOf("classes-05.qmxd")) {
        if (c->unqualified) {
            unqualified.push_back(c->name);
        }
    }
    EXPECT_EQ(unqualified, (std::vector<std::string>{"Chypotheses_charges_sociales_type",
                                                     "Ccharges_sociales_type",
                                                     "Chypotheses_retraite_type"}));
    // Three names, in line with the count of 3 simple classes above. Each has plain string
    // content, not a generated simple type.
    for (const char* name : {"Cpersonne_id_foyer_fiscal_type", "Cmodele_declaration_type",
                             "Cddv_disposition_type"}) {
        EXPECT_EQ(QMX_mapping::meta::FindClass(name)->kind, ClassKind::Simple) << name;
        EXPECT_STREQ(QMX_mapping::meta::FindClass(name)->simpleType, "string") << name;
    }
}

TEST(TaxationDescription, AuditVariableValue2AddressesTheAttributeValue) {
    altova::CNode scratch;
    Caudit_variable_type variable(scratch.GetDOMNode());
    auto* element = static_cast<xercesc::DOMElement*>(variable.GetDOMNode());
    // The decoy goes in before the real attribute this time, so Hasvalue2 is asked while the
    // element holds nothing but "value2", and it has to say no.
    element->setAttribute(u"value2", u"ignored");
    EXPECT_FALSE(variable.Hasvalue2());
    variable.Addvalue2("42");
    // DOM strings are UTF-16, so the attribute is converted before it is compared with a narrow
    // literal. This line shows that the accessor wrote "value"; the next one shows that it reads
    // the same attribute back.
    EXPECT_EQ(altova::text::FromUtf16(element->getAttribute(u"value")), "42");
    EXPECT_EQ(static_cast<std::string>(variable.Getvalue2()), "42");
}

// Remove without argument: every occurrence above a maximum of 1 (2, 5, 7 or
// unbounded), the first occurrence only at a maximum of 1.
TEST(TaxationDescription, RemoveWithoutArgumentFollowsTheMaximum) {
    CQMX_mappingDoc doc;
    // Both members occur twice but have different limits. deces may occur twice, so one call takes
    // both and leaves 0. frais_notaire is held to one occurrence, so its call takes the first and
    // leaves 1.
    Chypotheses_succession_type hypotheses(doc.LoadFromString(
        "<hypotheses_succession><deces/><deces/><frais_notaire/><frais_notaire/></hypotheses_succession>"));
    hypotheses.Removedeces();
    EXPECT_EQ(hypotheses.GetdecesCount(), 0);
    hypotheses.Removefrais_notaire();
    EXPECT_EQ(hypotheses.Getfrais_notaireCount(), 1);

    CQMX_mappingDoc doc2;
    Cdeclaration_2074Type form2074(doc2.LoadFromString(
        "<declaration_2074><cessions/><cessions/><cessions/></declaration_2074>"));
    // Three cessions stand against a limit of 5. The set is not full, yet all three go: the limit
    // only selects the mode of removal and is not compared with the number present.
    form2074.Removecessions();
    EXPECT_EQ(form2074.GetcessionsCount(), 0);

    CQMX_mappingDoc doc3;
    // Eight annexes are loaded although the limit is 7. Loading does not reject the surplus, and
    // removal must not stop after seven, so the count has to reach 0.
    Cdeclaration_2725Type form2725(doc3.LoadFromString(
        "<declaration_2725><annexes/><annexes/><annexes/><annexes/><annexes/><annexes/><annexes/>"
        "<annexes/></declaration_2725>"));
    form2725.Removeannexes();
    EXPECT_EQ(form2725.GetannexesCount(), 0);

    CQMX_mappingDoc doc4;
    // The root is called succession although the schema type is etude_succession_type; the wrapper
    // works on the element it is given. The three dispositions exceed their limit of 2 and must
    // still all go.
    Cetude_succession_type succession(doc4.LoadFromString(
        "<succession><disposition/><disposition/><disposition/><legs id='L1'/><legs id='L2'/></succession>"));
    succession.Removedisposition();
    succession.Removelegs();
    EXPECT_EQ(succession.GetdispositionCount(), 0);
    EXPECT_EQ(succession.GetlegsCount(), 0);
}

// An ordre outside 1..2 fails on reading only while validation is on.
TEST(TaxationDescription, DeathOrderOutOfRangeFailsOnReadOnlyWhileValidating) {
    CQMX_mappingDoc doc;
    // Loading and wrapping both accept an ordre of 3; the value is judged only when Getordre reads
    // it.
    Chypotheses_succession_deces_type death(doc.LoadFromString("<deces ordre='3'/>"));
    CValidator* validator = CValidator::GetInstance();
    // The validator is reached through one shared instance, so its state is not local to this
    // test. If it were off here, the missing exception would point at the wrong cause, and the
    // restore below would leave the switch other than it was found.
    ASSERT_TRUE(validator->GetState());
    EXPECT_THROW(death.Getordre(), altova::CXmlException);
    // The destructor turns validation on again however the scope is left, even when the read
    // throws. It sets true without remembering an earlier state, which is correct only because the
    // ASSERT above found the switch on.
    struct SwitchOff {
        SwitchOff() { CValidator::GetInstance()->SetState(false); }
        ~SwitchOff() { CValidator::GetInstance()->SetState(true); }
    } off;
    // The object and the attribute are the same as before and nothing was reloaded; only the
    // switch has changed. The stored 3 comes back as it is, not forced into 1..2.
    EXPECT_EQ(static_cast<int64_t>(death.Getordre()), 3);
}

// ---- the tax chain, as the study mapping link writes and reads it ----

void AddLetter(Cformulaire_principalType& form, const char* code, const char* value) {
    // The braces are needed: with round brackets this line would declare a function that takes a
    // std::string named value.
    ClettreType letter{std::string(value)};
    form.Addlettre(letter);
    // The code is set after the letter was added. From then on the object has to stand for the
    // element inside the form, otherwise the code would be missing from the saved text.
    letter.Addcode(code);
}

TEST(TaxChain, DeclarationsBeforeHouseholdsSurviveSaveAndReload) {
    // Only this string leaves the block. The first document and its wrappers are gone before
    // anything is read back, so the later checks rest on the saved text alone.
    std::string saved;
    {
        CQMX_mappingDoc doc;
        Cetude_fiscalite_type fiscalite(doc.LoadFromString("<fiscalite/>"));
        // Each object is appended first, then filled through the same object.
        CdeclarationsType declarations;
        // Declarations are added before households, and the tree has to keep that order, which the
        // position check after saving confirms. A reader going through the text therefore meets
        // each foyer_fiscal_id before the household it names.
        fiscalite.Adddeclarations(declarations);
        Cfoyers_fiscauxType households;
        fiscalite.Addfoyers_fiscaux(households);

        Cfoyer_fiscalType household;
        households.Addfoyer_fiscal(household);
        household.Addid("FOYER-1");
        household.Addcode("ir");
        Cpersonne_idsType persons;
        household.Addpersonne_ids(persons);
        Cpersonne_id_foyer_fiscal_type person;
        persons.Addpersonne_id(person);
        // The role and the element's own text, which Parse sets, must not overwrite each other;
        // both are read back after the reload.
        person.Addrole("CLIENT");
        person.Parse("PERS-1");

        // The ids are chosen for the lookup at the end: entries 0 and 2 belong to FOYER-1 and
        // entry 1 does not. A reader that kept the first match would take 0, so the expected 2
        // tells the two rules apart.
        for (const char* householdId : {"FOYER-1", "FOYER-2", "FOYER-1"}) {
            CdeclarationType declaration;
            declarations.Adddeclaration(declaration);
            Cmodele_declaration_type model;
            declaration.Addmodele(model);
            model.Addcode("2042");
            Cformulaire_principalType form;
            declaration.Addformulaire_principal(form);
            AddLetter(form, "1AJ", householdId);
            // The euro sign lies outside ASCII, so this value also tests the text conversion on
            // the way out and on the way back.
            AddLetter(form, "1BJ", "15 000 €");
            declaration.Addfoyer_fiscal_id(householdId);
            // The declaration is already in the tree when its id is formed, so the count includes
            // it and the ids run DECL-1, DECL-2, DECL-3. Forming the id before the declaration was
            // added would start them at DECL-0.
            declaration.Addid(std::string("DECL-") + std::to_string(declarations.GetdeclarationCount()));
        }
        // The last declaration also lists a dependant with letters of its own.
        CdeclarationType last = declarations.GetdeclarationAt(2);
        // last was fetched from the tree by its zero-based index, because the loop's own objects
        // are out of scope by now. What is added through it must reach the stored element.
        Cdeclaration_2042Type annex;
        last.Adddeclaration_2042(annex);
        Cpersonnes_a_chargesType dependants;
        annex.Addpersonnes_a_charges(dependants);
        Cpersonne_a_chargeType dependant;
        dependants.Addpersonne_a_charge(dependant);
        dependant.Addid("ENF-1");
        ClettreType letter{std::string("1")};
        dependant.Addlettre(letter);
        letter.Addcode("F");

        saved = doc.SaveToString(fiscalite, false, true);
    }
    // "<declarations" cannot match a single declaration, because of the final s. If the households
    // were absent, the second find would return npos and the comparison would still pass; the
    // Hasfoyers_fiscaux check below covers that case.
    ASSERT_LT(saved.find("<declarations"), saved.find("<foyers_fiscaux"));

    CQMX_mappingDoc doc;
    Cetude_fiscalite_type fiscalite(doc.LoadFromString(saved));
    ASSERT_TRUE(fiscalite.Hasfoyers_fiscaux());
    Cfoyer_fiscalType household = fiscalite.Getfoyers_fiscaux().Getfoyer_fiscalAt(0);
    const std::string householdId = household.Getid();
    EXPECT_EQ(householdId, "FOYER-1");
    EXPECT_EQ(static_cast<std::string>(household.Getcode()), "ir");
    Cpersonne_id_foyer_fiscal_type person = household.Getpersonne_ids().Getpersonne_idAt(0);
    EXPECT_EQ(static_cast<std::string>(person.Getrole()), "CLIENT");
    EXPECT_EQ(static_cast<std::string>(person), "PERS-1");

    // The last 2042 declaration of the household is the one a reader keeps.
    ASSERT_TRUE(fiscalite.Hasdeclarations());
    CdeclarationsType declarations = fiscalite.Getdeclarations();
    ASSERT_EQ(declarations.GetdeclarationCount(), 3);
    // -1 stands for no match. The loop has no break, so a later match replaces an earlier one:
    // entry 0 sets 0, entry 1 names FOYER-2 and changes nothing, entry 2 sets 2.
    int chosen = -1;
    for (int i = 0; i < declarations.GetdeclarationCount(); ++i) {
        CdeclarationType declaration = declarations.GetdeclarationAt(i);
        // Optional parts are tested before they are read, and || stops at the first gap, so a
        // model is asked for its code only once it is known to exist. Incomplete declarations are
        // passed over without failing the read.
        if (!declaration.Hasid() || !declaration.Hasmodele() || !declaration.Getmodele().Hascode()) {
            continue;
        }
        if (static_cast<std::string>(declaration.Getmodele().Getcode()) == "2042" &&
            declaration.Hasfoyer_fiscal_id() &&
            static_cast<std::string>(declaration.Getfoyer_fiscal_id()) == householdId) {
            chosen = i;
        }
    }
    ASSERT_EQ(chosen, 2);
    CdeclarationType declaration = declarations.GetdeclarationAt(chosen);
    EXPECT_EQ(static_cast<std::string>(declaration.Getid()), "DECL-3");
    Cformulaire_principalType form = declaration.Getformulaire_principal();
    ASSERT_EQ(form.GetlettreCount(), 2);
    EXPECT_EQ(static_cast<std::string>(form.GetlettreAt(0).Getcode()), "1AJ");
    EXPECT_EQ(static_cast<std::string>(form.GetlettreAt(0)), "FOYER-1");
    EXPECT_EQ(static_cast<std::string>(form.GetlettreAt(1)), "15 000 €");
    // The model was given a code but no text, so its content must read as an empty string and not
    // as an error.
    EXPECT_EQ(static_cast<std::string>(declaration.Getmodele()), "");

    ASSERT_TRUE(declaration.Hasdeclaration_2042());
    Cpersonnes_a_chargesType dependants = declaration.Getdeclaration_2042().Getpersonnes_a_charges();
    ASSERT_EQ(dependants.Getpersonne_a_chargeCount(), 1);
    Cpersonne_a_chargeType dependant = dependants.Getpersonne_a_chargeAt(0);
    EXPECT_EQ(static_cast<std::string>(dependant.Getid()), "ENF-1");
    ASSERT_EQ(dependant.GetlettreCount(), 1);
    EXPECT_EQ(static_cast<std::string>(dependant.GetlettreAt(0).Getcode()), "F");
    // The annex was added to the last declaration only. Its absence from the first shows that an
    // object fetched by index addresses one declaration.
    EXPECT_FALSE(declarations.GetdeclarationAt(0).Hasdeclaration_2042());
}

// ---- the holder: a holding with an owner kind ----

TEST(Holders, HolderReadsItsOwnAndInheritedMembersFromOneElement) {
    CQMX_mappingDoc doc;
    Cdetenteurs_type holders(doc.LoadFromString(
        "<detenteurs code='COUPLE'>"
        "<detenteur proprietaire='TITULAIRE' personne_id='P1'>"
        "<usufruit>0.5</usufruit><nue_propriete>0.25</nue_propriete><pleine_propriete>0.25</pleine_propriete>"
        "</detenteur><detenteur/><detenteur/></detenteurs>"));
    // Without an index the getter returns the first of the three holders, the only one with
    // content.
    CdetenteurType holder = holders.Getdetenteur();
    EXPECT_EQ(static_cast<std::string>(holder.Getproprietaire()), "TITULAIRE");
    EXPECT_EQ(static_cast<std::string>(holder.Getpersonne_id()), "P1");
    // 0.5 and 0.25 have exact binary forms, so the comparison does not hinge on rounding.
    EXPECT_DOUBLE_EQ(static_cast<double>(holder.Getusufruit()), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(holder.Getpleine_propriete()), 0.25);
    holder.AdjustPrefix();
    holders.AdjustPrefix();

    // The type written must be the derived class's own, "detenteur", and not that of the base that
    // supplies most of the members read above.
    holder.SetXsiType();
    EXPECT_EQ(XsiTypeOf(holder), "detenteur");
    // The owner kind's accessors never see the xsi type attribute.
    holder.Removeproprietaire();
    // Removing the owner kind must not touch the inherited person id, although both are read from
    // the same element.
    EXPECT_FALSE(holder.Hasproprietaire());
    EXPECT_TRUE(holder.Haspersonne_id());

    // One call clears all three holders, while the code on the parent element stays.
    holders.Removedetenteur();
    EXPECT_EQ(holders.GetdetenteurCount(), 0);
    EXPECT_TRUE(holders.Hascode());
}

// ---- the study indicators: a tree of any depth ----

TEST(StudyIndicators, TenThousandLevelsAreAdjustedAndWalkedWithoutRecursion) {
    constexpr int kDepth = 10000;
    // The text opens every level first and then closes them all. Each cle carries its level
    // number, 0 to 9999, so the deepest level can be recognised later.
    std::string text = "<indicateurs>";
    for (int level = 0; level < kDepth; ++level) {
        text += "<indicateur cle='" + std::to_string(level) + "' valeur='v'>";
    }
    for (int level = 0; level < kDepth; ++level) {
        text += "</indicateur>";
    }
    text += "</indicateurs>";
    CQMX_mappingDoc doc;
    Cindicateurs_type root(doc.LoadFromString(text));

    // The two calls start from two classes, Cindicateurs_type at the root and the self-nesting
    // Cindicateur_type below it. Either one has some ten thousand levels beneath it, where one
    // function call per level could exhaust the stack.
    root.AdjustPrefix();
    root.Getindicateur().AdjustPrefix();

    int depth = 0;
    Cindicateur_type walk = root.Getindicateur();
    // depth is raised before the child test, so the deepest level is counted too. When the loop
    // ends, walk still holds that level, and the append below starts from it.
    for (;;) {
        ++depth;
        if (!walk.Hasindicateur()) {
            break;
        }
        walk = walk.Getindicateur();
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(static_cast<std::string>(walk.Getcle()), std::to_string(kDepth - 1));

    // A new level appended below the deepest one lands in the tree.
    Cindicateur_type deeper;
    walk.Addindicateur(deeper);
    deeper.Addcle("fond");
    EXPECT_EQ(static_cast<std::string>(walk.Getindicateur().Getcle()), "fond");

    // Cutting just below the top level takes out the rest of the chain in one call, the appended
    // level included, while the top keeps its own cle.
    Cindicateur_type top = root.Getindicateur();
    top.Removeindicateur();
    EXPECT_FALSE(top.Hasindicateur());
    EXPECT_TRUE(top.Hascle());
}

}  // namespace

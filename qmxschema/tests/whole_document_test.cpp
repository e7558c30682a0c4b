// Whole QMX documents built, saved, reloaded and read back the way the callers
// of the binding do: an envelope carrying a response, the product catalogue,
// the schema version stamped on a loaded root, and quotes and exchange rates
// with mixed content.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Cresultat_fiscalite_type.h"
#include "altova/exception.h"
#include "description_facts.h"
#include "suite/files.h"
#include "switch_guard.h"

namespace {

using namespace QMX_mapping;

// Works through the base class altova::CSchemaType, so one helper reads identifiers, codes,
// numbers and dates alike, and the tests compare the text a value converts to rather than its C++
// value. A class with content of its own is first cast to altova::CSchemaString by the caller.
std::string Text(const altova::CSchemaType& value) { return static_cast<std::string>(value); }

// Saves through a fresh document, so a root that was loaded earlier can be saved again. That
// root's own document has to be alive during the call.
std::string Save(Cqmx_type& root) {
    CQMX_mappingDoc doc;
    doc.EnableValidation(true);
    return qmxschema::test::Save(doc, root, "qmx", true);
}

// A reloaded document and its root; the document keeps the tree alive.
struct Loaded {
    // Declared before root, and so destroyed after it: members go in reverse order, and root must
    // not outlive the document that holds its tree.
    CQMX_mappingDoc doc;
    Cqmx_type root;
};

// The pair is created in its final place on the heap before the text is loaded into its doc, so
// the document stays where it is when the result is returned. The default-constructed root is then
// replaced by the loaded one.
std::unique_ptr<Loaded> Load(const std::string& text) {
    auto loaded = std::make_unique<Loaded>();
    loaded->root = Cqmx_type(qmxschema::test::Reload(loaded->doc, text, "qmx"));
    return loaded;
}

// One text for both cases of the Latin-1 output: é has a byte in that encoding, the euro sign has
// none and must go out as a character reference.
const char* const kEuroMessage = "Revenu négatif ignoré : 1 500 € à reporter";

// ---- an envelope with a response ---------------------------------------------

// Built as the mapping manager and the study mapping link do: each new element
// is default-constructed, added to its parent, and filled afterwards too.
Cqmx_type BuildEnvelope() {
    // The root is the one object returned. The locals below are handles on nodes that were added
    // under it, so callers reach them again through the getters, starting from Getservices.
    Cqmx_type root;
    root.Addversion(CversionType("2.4"));
    // The build is a number, not a text: "007" is read back as "7" after the reload.
    root.Addbuild(Cbuild_type("007"));
    Cservices_type services;
    root.Addservices(services);
    Cservice_type service;
    services.Addservice(service);
    service.Addid(altova::CSchemaString("SRV-1"));
    service.Addcode(Cservice_code("DMQFisc_Calcul_IR"));

    // The status gets its code before it is added to the response, and the response joins the
    // service with the status already inside, so a whole subtree is attached at once. The severity
    // below takes the other way.
    Creponse_type reponse;
    Cstatut_reponse_type statut;
    statut.Addcode(Cstatut_reponse_code("ERR"));
    reponse.Addstatut(statut);
    service.Addreponse(reponse);
    statut.Addseverite(Cseverite_type_code("WAR"));  // after the add: lands in the tree
    // The order matters to the tests: the plain accented text is message 0, the one with the euro
    // sign is message 1.
    for (const char* text : {"Déclaration incomplète", kEuroMessage}) {
        Cmessage_type message;
        message.Addseverite(Cseverite_type_code("WAR"));
        message.Addtexte(altova::CSchemaString(text));
        statut.Addmessage(message);
    }

    Cresultat_fiscalite_type fiscalite;
    reponse.Addresultat_fiscalite(fiscalite);
    CresultatType resultat;
    fiscalite.Addresultat(resultat);
    resultat.Addid(altova::CSchemaString("IR"));
    // The amount is the element's own content, given to the constructor, while the code "1AJ" is
    // added beside it. Both are set before the letter joins the result.
    ClettreType lettre(altova::CSchemaString("35000"));
    lettre.Addcode(altova::CSchemaString("1AJ"));
    resultat.Addlettre(lettre);
    return root;
}

// Follows one envelope through save, reload, change and a second save. The guard keeps validation
// on for the whole test, so the getters check the values they read.
TEST(WholeDocument, EnvelopeIsSavedAsLatin1AndReadBackWithValidation) {
    SwitchGuard validation(true);
    Cqmx_type built = BuildEnvelope();
    const std::string text = Save(built);

    // Searching backwards from position 0 can match at position 0 alone, so this tests that the
    // text starts with the declaration. The literal stops after the encoding, which leaves room
    // for whatever follows it.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"", 0), 0u) << text;
    // The space after the name shows that attributes follow in the start tag, and the "<" right
    // before it that the name has no prefix.
    EXPECT_NE(text.find("<qmx "), std::string::npos);
    EXPECT_NE(text.find("négatif"), std::string::npos);  // é stays one Latin-1 byte
    EXPECT_EQ(text.find("€"), std::string::npos);        // the euro has no Latin-1 byte...
    // Both forms name the same character, U+20AC: 2 * 4096 + 10 * 16 + 12 = 8364. The test accepts
    // either, since the choice belongs to the serializer.
    EXPECT_TRUE(text.find("&#8364;") != std::string::npos || text.find("&#x20AC;") != std::string::npos);
    EXPECT_EQ(text.find("xmlns"), std::string::npos);    // the schema declares no namespace

    auto loaded = Load(text);
    Cqmx_type& root = loaded->root;
    EXPECT_EQ(Text(root.Getversion()), "2.4");
    EXPECT_EQ(Text(root.Getbuild()), "7");
    // ASSERT rather than EXPECT where the lines below read inside the element: a failure ends the
    // test here instead of going on with an element that is not there.
    ASSERT_TRUE(root.Hasservices());
    Cservices_type services = root.Getservices();
    ASSERT_EQ(services.GetserviceCount(), 1);
    Cservice_type service = services.Getservice();
    EXPECT_EQ(Text(service.Getid()), "SRV-1");
    EXPECT_EQ(Text(service.Getcode()), "DMQFisc_Calcul_IR");
    EXPECT_FALSE(service.Hasrequete());
    ASSERT_TRUE(service.Hasreponse());

    Creponse_type reponse = service.Getreponse();
    ASSERT_TRUE(reponse.Hasstatut());
    Cstatut_reponse_type statut = reponse.Getstatut();
    EXPECT_EQ(Text(statut.Getcode()), "ERR");
    EXPECT_EQ(Text(statut.Getseverite()), "WAR");
    ASSERT_EQ(statut.GetmessageCount(), 2);
    EXPECT_EQ(Text(statut.GetmessageAt(0).Gettexte()), "Déclaration incomplète");
    EXPECT_EQ(Text(statut.GetmessageAt(1).Gettexte()), kEuroMessage);  // byte for byte
    EXPECT_EQ(Text(statut.GetmessageAt(1).Getseverite()), "WAR");

    ASSERT_TRUE(reponse.Hasresultat_fiscalite());
    CresultatType resultat = reponse.Getresultat_fiscalite().Getresultat();
    EXPECT_EQ(Text(resultat.Getid()), "IR");
    ClettreType lettre = resultat.Getlettre();
    EXPECT_EQ(Text(lettre.Getcode()), "1AJ");
    EXPECT_EQ(static_cast<std::string>(lettre), "35000");

    // Writing through the loaded tree and saving again keeps everything else.
    statut.Removemessage();
    // The index counts from 0, so this replaces the first code, "ERR", in the loaded tree itself;
    // root sees the change because statut designates a node under it.
    statut.ReplacecodeAt(Cstatut_reponse_code("OK"), 0);
    auto again = Load(Save(root));
    Cstatut_reponse_type reread = again->root.Getservices().Getservice().Getreponse().Getstatut();
    EXPECT_EQ(Text(reread.Getcode()), "OK");
    // Two messages were counted before the one call to Removemessage, so that call takes out every
    // occurrence, not just the first.
    EXPECT_FALSE(reread.Hasmessage());
    EXPECT_TRUE(again->root.Getservices().Getservice().Getreponse().Hasresultat_fiscalite());
}

// The result of a study update has no generated class, so its content is written and read with the
// generic node operations, naming the node kind, namespace and name each time.
TEST(WholeDocument, EnvelopeSurvivesAFileAndTheUntypedStudyUpdateResult) {
    SwitchGuard validation(true);
    Cqmx_type root = BuildEnvelope();
    Creponse_type reponse = root.Getservices().Getservice().Getreponse();
    // The order is create, add, then fill: update still designates the element once it is in the
    // response, so what is appended below lands in the tree that is saved.
    altova::CAnyTypeNode update = reponse.Newresultat_mise_a_jour_etude();
    reponse.Addresultat_mise_a_jour_etude(update);
    update.InternalAppend(altova::CNode::Element, "", "etude", "");
    // Appended to update, not to the etude element made just before: the identifier belongs to the
    // result element, and is read back from there.
    update.InternalAppend(altova::CNode::Attribute, "", "id", "E-42");
    root.AdjustPrefix();

    // TempDir ends with a path separator, so the file name is simply appended.
    const std::string path = testing::TempDir() + "whole_document_envelope.xml";
    CQMX_mappingDoc out;
    out.SetEncoding("ISO-8859-1");
    out.SetRootElementName("", "qmx");
    out.Save(path, root, true, true);

    CQMX_mappingDoc in;
    in.EnableValidation(true);
    in.SetRootElementName("", "qmx");
    Cqmx_type loaded(in.LoadFromString(suite::test::ReadWholeFile(path)));
    // Removed as soon as its content is in memory, ahead of the assertions: a failing ASSERT
    // returns from the test and would leave the file behind.
    std::remove(path.c_str());
    Creponse_type reread = loaded.Getservices().Getservice().Getreponse();
    ASSERT_EQ(reread.Getresultat_mise_a_jour_etudeCount(), 1);
    altova::CAnyTypeNode untyped = reread.Getresultat_mise_a_jour_etude();
    EXPECT_EQ(untyped.ChildCountInternal(altova::CNode::Element, "", "etude"), 1);
    EXPECT_EQ(altova::CNode::GetNodeTextValue(untyped.InternalGetAt(altova::CNode::Attribute, "", "id", 0)),
              "E-42");
    EXPECT_EQ(Text(reread.Getstatut().GetmessageAt(1).Gettexte()), kEuroMessage);
}

TEST(WholeDocument, LoadingWithValidationRefusesAnotherRootElement) {
    // The expected root name has to be set before loading. The text is well-formed, so the refusal
    // comes from the check of its root, etudes where qmx is expected.
    CQMX_mappingDoc doc;
    doc.EnableValidation(true);
    doc.SetRootElementName("", "qmx");
    EXPECT_THROW(doc.LoadFromString("<etudes version=\"2.4\"/>"), altova::CAltovaException);
}

// ---- the product catalogue ---------------------------------------------------

void AddColumn(CcolsType& cols, const char* id, const char* value) {
    // Braces, not parentheses: with parentheses this line would declare a function taking a
    // parameter called value, and col would not be an object.
    Cproduit_carac_type col{altova::CSchemaString(value)};
    col.Addid(Cid_type(id));
    cols.Addcol(col);
}

// The lookup of the mapping manager: the first product with that identifier and
// columns; its three ceilings by column name, compared without regard to case.
std::vector<std::pair<std::string, std::string>> ProductColumns(Ccatalogue_produits_type produits,
                                                                const std::string& id) {
    // Stays empty in three cases: no product at all, no product with that identifier and a cols
    // element, or a matching product whose cols element is empty. Otherwise it holds the columns
    // in document order, names spelled as in the document.
    std::vector<std::pair<std::string, std::string>> columns;
    if (!produits.Hasproduit()) {
        return columns;
    }
    // The walk hands the current product back to GetNextproduit to get the following one, and ends
    // when the object returned has no DOM node.
    for (Cproduit_type produit = produits.Getproduit(); produit.GetDOMNode() != nullptr;
         produit = produits.GetNextproduit(produit)) {
        // Having no columns counts as no match, so the search goes on. With the products P1 (no
        // columns), P2, P1 (three columns), looking for "P1" passes over the first two and reads
        // the third.
        if (Text(produit.Getid()) != id || !produit.Hascols()) {
            continue;
        }
        CcolsType cols = produit.Getcols();
        // An empty cols element, unlike a missing one, ends the search: a later product with the
        // same identifier is not tried.
        if (!cols.Hascol()) {
            break;
        }
        for (Cproduit_carac_type col = cols.Getcol(); col.GetDOMNode() != nullptr; col = cols.GetNextcol(col)) {
            columns.emplace_back(Text(col.Getid()), Text(static_cast<altova::CSchemaString>(col)));
        }
        // The first match decides, so a later duplicate of the identifier adds no columns.
        break;
    }
    return columns;
}

// Gives `root` version 2.4 and a reference holding an empty catalogue.
Ccatalogue_type AddCatalogue(Cqmx_type& root) {
    // The returned catalogue is already attached under root, so what callers add to it lands in
    // root's tree, though the reference between them is local to this function.
    root.Addversion(CversionType("2.4"));
    Creference_type reference;
    root.Addreference(reference);
    Ccatalogue_type catalogue;
    reference.Addcatalogue(catalogue);
    return catalogue;
}

// Builds three products, two of them sharing the identifier P1, and checks after a reload that the
// lookup picks the right one.
TEST(WholeDocument, CatalogueProductsAndColumnsAreWalkedAfterReloading) {
    SwitchGuard validation(true);
    Cqmx_type root;
    Ccatalogue_type catalogue = AddCatalogue(root);
    Ccatalogue_produits_type produits;
    catalogue.Addproduits(produits);

    Cproduit_type withoutColumns;  // same identifier, no columns: passed over
    withoutColumns.Addid(Cid_type("P1"));
    produits.Addproduit(withoutColumns);
    Cproduit_type other;
    other.Addid(Cid_type("P2"));
    produits.Addproduit(other);
    CcolsType otherCols;
    other.Addcols(otherCols);
    AddColumn(otherCols, "PLAFOND_DEPOTS", "99");
    Cproduit_type target;
    target.Addid(Cid_type("P1"));
    produits.Addproduit(target);
    CcolsType cols;
    target.Addcols(cols);
    // In lower case on purpose: the name must come back as it was written, next to the upper-case
    // ones.
    AddColumn(cols, "plafond_depots", "1500.5");
    AddColumn(cols, "SOLDE_MIN", "10");
    AddColumn(cols, "PLAFOND_VERSEMENTS", "2000");

    CdevisesType devises;
    catalogue.Adddevises(devises);
    Cdevise_type usd;
    usd.Addid(Cdevises_toutes("XAU"));  // any code is a currency of the catalogue
    devises.Adddevise(usd);

    auto loaded = Load(Save(root));
    Ccatalogue_type reread = loaded->root.Getreference().Getcatalogue();
    Ccatalogue_produits_type rereadProducts = reread.Getproduits();
    EXPECT_EQ(rereadProducts.GetproduitCount(), 3);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"plafond_depots", "1500.5"}, {"SOLDE_MIN", "10"}, {"PLAFOND_VERSEMENTS", "2000"}};
    EXPECT_EQ(ProductColumns(rereadProducts, "P1"), expected);
    EXPECT_EQ(ProductColumns(rereadProducts, "P2").size(), 1u);
    // No product bears P3, so the walk runs through all three and stops on the object without a
    // node.
    EXPECT_TRUE(ProductColumns(rereadProducts, "P3").empty());
    EXPECT_EQ(Text(reread.Getdevises().Getdevise().Getid()), "XAU");

    // A column's value is the element's own text and can be replaced.
    Cproduit_carac_type first = rereadProducts.GetproduitAt(2).Getcols().Getcol();
    // Product 2 is the third one, whose first column held "1500.5". The conversion below reads the
    // element again and must show the new text.
    first.Assign(altova::CSchemaString("2000"));
    EXPECT_EQ(Text(static_cast<altova::CSchemaString>(first)), "2000");

    // One call empties the list of its three products.
    rereadProducts.Removeproduit();
    EXPECT_FALSE(rereadProducts.Hasproduit());
}

// ---- the version stamped on a loaded root -------------------------------------

TEST(WholeDocument, VersionIsReplacedOnALoadedRoot) {
    const std::string old = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                            "<qmx version=\"2.1.10\" build=\"12\"><services><service id=\"A\"/></services></qmx>";
    SwitchGuard validation(true);
    // Loading lets the old version through; it is reading the value, below, that refuses it.
    auto loaded = Load(old);
    Cqmx_type& root = loaded->root;
    // A try block instead of EXPECT_THROW, because the message is checked too. Should nothing be
    // thrown, ADD_FAILURE makes the test fail.
    try {
        root.Getversion();
        ADD_FAILURE() << "an older version read as valid";
    } catch (const altova::CXmlException& e) {
        EXPECT_EQ(e.GetInfo(), "Validation error");
    }
    {
        // Lasts for this block alone: with the check off, the same getter returns the old text,
        // and validation is on again for the stamp that follows.
        SwitchGuard off(false);
        EXPECT_EQ(Text(root.Getversion()), "2.1.10");
    }

    // The mapping manager's stamp: test, remove, add.
    ASSERT_TRUE(root.Hasversion());
    root.Removeversion();
    root.Addversion(CversionType("2.4"));
    // A count of 1 shows that the new version took the place of the old one instead of joining it.
    EXPECT_EQ(root.GetversionCount(), 1);
    EXPECT_EQ(Text(root.Getversion()), "2.4");

    auto reread = Load(Save(root));
    EXPECT_EQ(Text(reread->root.Getversion()), "2.4");
    EXPECT_EQ(Text(reread->root.Getbuild()), "12");
    EXPECT_EQ(Text(reread->root.Getservices().Getservice().Getid()), "A");
}

// ---- quotes and exchange rates -------------------------------------------------

TEST(WholeDocument, QuotesAndExchangeRatesKeepTheirMixedContent) {
    // Covers elements that mix text with child elements, a month of quotes held as plain CSV text,
    // and how many decimals each number type writes.
    SwitchGuard validation(true);
    Cqmx_type root;
    Ccatalogue_type catalogue = AddCatalogue(root);

    Ccatalogue_produits_type produits;
    catalogue.Addproduits(produits);
    Cproduit_type produit;
    produit.Addid(Cid_type("FR0000120271"));
    produits.Addproduit(produit);
    CcotationsType cotations;
    produit.Addcotations(cotations);
    cotations.Addformat(Cformat_cotation_code("COMPACT"));
    cotations.Adddevise(Cdevises_toutes("EUR"));
    cotations.Addcours_ajuste(Cbool_type("OUI"));
    Ccotation_compact_type cotation;
    cotations.Addcotation(cotation);
    cotation.Addmois(Cmois_type("2009-03"));
    for (int day : {5, 6}) {
        Ccours_compact_type co;
        co.Addj(Cjour_type(int64_t{day}));
        // Day 5 gives 12.3 * 5 / 5 = 12.3 and day 6 gives 12.3 * 6 / 5 = 14.76, so the two quotes
        // differ and a swapped order would show.
        co.Addv(Cquantite_type(12.3 * day / 5));
        co.Addp(Cquantite_type(0.05));
        cotation.Addco(co);
    }
    Ccours_etendu_type cours(altova::CSchemaString("cours ajusté"));
    cours.Addjour(Cjour_type(int64_t{9}));
    cours.Addvaleur(Cquantite_type(13.0));
    cours.Addperf(Ctaux_type(0.05));
    cotation.Addcours(cours);

    Cproduit_type csvProduit;
    csvProduit.Addid(Cid_type("CSV"));
    produits.Addproduit(csvProduit);
    CcotationsType csv;
    csvProduit.Addcotations(csv);
    csv.Addformat(Cformat_cotation_code("CSV"));
    // The whole month is one text with a line break inside, and no co or cours element. The break
    // has to survive saving and loading.
    Ccotation_compact_type csvMonth(altova::CSchemaString("1;12.3;0.1\n2;12.4;0.2"));
    csvMonth.Addmois(Cmois_type("2009-04"));
    csv.Addcotation(csvMonth);

    CdevisesType devises;
    catalogue.Adddevises(devises);
    Cdevise_type devise;
    devise.Addid(Cdevises_toutes("USD"));
    devises.Adddevise(devise);
    CchangesType changes;
    devise.Addchanges(changes);
    changes.Addformat(Cformat_cotation_code("COMPACT"));
    changes.Adddevise(Cdevises_principales("USD"));
    Cchange_compact_type change;
    changes.Addchange(change);
    change.Addmois(Cmois_type("2009-03"));
    // From here the change receives in turn a text node, an element, a CDATA section, a processing
    // instruction and another element.
    change.AddTextNode(altova::CSchemaString("taux BCE"));
    Ctaux_change_compact_type tx(altova::CSchemaString("provisoire"));
    tx.Addj(Cjour_type(int64_t{2}));
    tx.Addv(Cchange_type(1.2875));
    change.Addtx(tx);
    change.AddCDataNode(altova::CSchemaString("<source>"));
    change.AddProcessingInstruction(altova::CSchemaString("origine"), altova::CSchemaString("BCE"));
    Ctaux_change_etendu_type taux;
    taux.Addjour(Cjour_type(int64_t{3}));
    taux.Addvaleur(Cchange_type(1.3));
    change.Addtaux(taux);

    const std::string text = Save(root);
    EXPECT_NE(text.find("taux BCE"), std::string::npos);
    // The angle brackets stand unescaped, which shows that the node was saved as a CDATA section
    // and not turned into ordinary text.
    EXPECT_NE(text.find("<![CDATA[<source>]]>"), std::string::npos);
    EXPECT_NE(text.find("<?origine BCE?>"), std::string::npos);
    auto loaded = Load(text);
    Ccatalogue_type reread = loaded->root.Getreference().Getcatalogue();

    Ccotation_compact_type month = reread.Getproduits().Getproduit().Getcotations().Getcotation();
    EXPECT_EQ(Text(month.Getmois()), "2009-03");
    ASSERT_EQ(month.GetcoCount(), 2);
    EXPECT_EQ(Text(month.GetcoAt(0).Getj()), "5");
    // Numbers come back with the fixed decimals of their type: five for Cquantite_type (12.3 gives
    // 12.30000), eleven for Ctaux_type (0.05 gives 0.05000000000), eight for Cchange_type (1.2875
    // gives 1.28750000).
    EXPECT_EQ(Text(month.GetcoAt(0).Getv()), "12.30000");
    EXPECT_EQ(Text(month.GetcoAt(1).Getp()), "0.05000");
    Ccours_etendu_type rereadCours = month.Getcours();
    EXPECT_EQ(Text(rereadCours.Getperf()), "0.05000000000");
    EXPECT_EQ(Text(static_cast<altova::CSchemaString>(rereadCours)), "cours ajusté");

    Ccotation_compact_type csvRead = reread.Getproduits().GetproduitAt(1).Getcotations().Getcotation();
    // Counts are not negative, so a sum of 0 means that neither kind of element is present.
    EXPECT_EQ(csvRead.GetcoCount() + csvRead.GetcoursCount(), 0);
    EXPECT_EQ(Text(static_cast<altova::CSchemaString>(csvRead)), "1;12.3;0.1\n2;12.4;0.2");

    CchangesType rereadChanges = reread.Getdevises().Getdevise().Getchanges();
    EXPECT_EQ(Text(rereadChanges.Getdevise()), "USD");
    Cchange_compact_type rereadChange = rereadChanges.Getchange();
    ASSERT_EQ(rereadChange.GettxCount(), 1);
    ASSERT_EQ(rereadChange.GettauxCount(), 1);
    Ctaux_change_compact_type rereadTx = rereadChange.Gettx();
    EXPECT_EQ(Text(rereadTx.Getv()), "1.28750000");
    EXPECT_EQ(Text(static_cast<altova::CSchemaString>(rereadTx)), "provisoire");
    EXPECT_EQ(Text(rereadChange.Gettaux().Getvaleur()), "1.30000000");

    // A day outside 1 to 31 can only be written unchecked, and is refused when read.
    EXPECT_THROW(Cjour_type("32"), altova::CXmlException);
    {
        // The guard has to cover the construction as well as the read: with validation on,
        // building Cjour_type("32") throws before anything is written.
        SwitchGuard off(false);
        rereadTx.ReplacejAt(Cjour_type("32"), 0);
        EXPECT_EQ(Text(rereadTx.Getj()), "32");
    }
    // The same node, now that the guard is gone: the value is checked each time it is read, so one
    // written unchecked is still caught here.
    EXPECT_THROW(rereadTx.Getj(), altova::CXmlException);
}

}  // namespace

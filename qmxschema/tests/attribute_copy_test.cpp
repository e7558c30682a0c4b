// An element placed where it needs a copy (under another member name in its
// own document, or into another document) keeps every attribute, whether its
// document was read with or without namespaces: a service message moved or
// copied into a tax result's audit list, saved and read back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cmessage_type.h"
#include "QMX_mapping/Cqmx_type.h"
#include "QMX_mapping/Cresultat_fiscalite_type.h"
#include "description_facts.h"
#include "switch_guard.h"

namespace {

using namespace QMX_mapping;

constexpr const char* kXsiDeclaration = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// The attributes a message may carry, in the order they are written: the
// schema's four and one it does not declare.
const char* const kAttributes[][2] = {
    {"severite", "INF"}, {"idmsg", "M-12"}, {"idregle", "R7"}, {"controle", "plafond"}, {"origine", "moteur"},
};

struct Case {
    int attributes;     // the first of kAttributes
    bool declarations;  // the document declares a namespace (so it is read with namespaces)
    bool prefixed;      // the message also carries xsi:type
};

std::vector<std::string> Expected(const Case& c) {
    std::vector<std::string> expected;
    for (int i = 0; i < c.attributes; ++i) {
        expected.push_back(std::string(kAttributes[i][0]) + "=" + kAttributes[i][1]);
    }
    if (c.prefixed) {
        expected.push_back("xsi:type=message_type");
    }
    std::sort(expected.begin(), expected.end());
    return expected;
}

// A response whose status carries the message, and whose tax result already
// has one audit entry.
std::string Source(const Case& c) {
    std::string message = "<message";
    for (int i = 0; i < c.attributes; ++i) {
        message += std::string(" ") + kAttributes[i][0] + "=\"" + kAttributes[i][1] + "\"";
    }
    if (c.prefixed) {
        message += " xsi:type=\"message_type\"";
    }
    message += "><texte>Plafond dépassé</texte></message>";
    return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><qmx version=\"2.4\"") +
           (c.declarations ? kXsiDeclaration : "") +
           "><services><service id=\"S1\" code=\"DMQFisc_Calcul_IR\"><reponse><statut code=\"OK\">" + message +
           "</statut><resultat_fiscalite><audit severite=\"ERR\"><texte>ancien</texte></audit>"
           "</resultat_fiscalite></reponse></service></services></qmx>";
}

struct Document {
    CQMX_mappingDoc doc;
    Cqmx_type root;
};

std::unique_ptr<Document> Load(const std::string& text) {
    auto loaded = std::make_unique<Document>();
    loaded->root = Cqmx_type(qmxschema::test::Reload(loaded->doc, text, "qmx"));
    return loaded;
}

// The same response shape built bottom-up, as callers build a new document.
std::unique_ptr<Document> Built() {
    auto built = std::make_unique<Document>();
    built->root.Addversion(CversionType("2.4"));
    Cservices_type services;
    built->root.Addservices(services);
    Cservice_type service;
    services.Addservice(service);
    service.Addid(altova::CSchemaString("S2"));
    Creponse_type reponse;
    service.Addreponse(reponse);
    Cresultat_fiscalite_type fiscalite;
    reponse.Addresultat_fiscalite(fiscalite);
    Cmessage_type old;
    old.Addseverite(Cseverite_type_code("ERR"));
    old.Addtexte(altova::CSchemaString("ancien"));
    fiscalite.Addaudit(old);
    return built;
}

Creponse_type ResponseOf(const Document& d) { return d.root.Getservices().Getservice().Getreponse(); }

// "name=value" of each attribute, namespace declarations left out, sorted.
std::vector<std::string> AttributesOf(const altova::CNode& node) {
    std::vector<std::string> found;
    xercesc::DOMNamedNodeMap* attributes = node.GetDOMNode()->getAttributes();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
        std::string name = altova::text::FromUtf16(attributes->item(i)->getNodeName());
        if (name.rfind("xmlns", 0) != 0) {
            found.push_back(name + "=" + altova::text::FromUtf16(attributes->item(i)->getNodeValue()));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

enum class Operation { Add, Insert, Replace };
enum class Destination { SameDocument, BuiltDocument, LoadedDocument };

const char* NameOf(Operation o) { return o == Operation::Add ? "Add" : o == Operation::Insert ? "Insert" : "Replace"; }

const char* NameOf(Destination d) {
    return d == Destination::SameDocument ? "same document" : d == Destination::BuiltDocument ? "built document"
                                                                                              : "loaded document";
}

void Place(Cresultat_fiscalite_type& fiscalite, Cmessage_type& message, Operation operation) {
    switch (operation) {
        case Operation::Add:
            fiscalite.Addaudit(message);
            break;
        case Operation::Insert:
            fiscalite.InsertauditAt(message, 0);
            break;
        case Operation::Replace:
            fiscalite.ReplaceauditAt(message, 0);
            break;
    }
}

void CheckCopy(const Case& c, Operation operation, Destination destination) {
    auto source = Load(Source(c));
    std::unique_ptr<Document> other;
    if (destination == Destination::BuiltDocument) {
        other = Built();
    } else if (destination == Destination::LoadedDocument) {
        other = Load(Source(Case{0, false, false}));
    }
    Document& target = other != nullptr ? *other : *source;

    Cmessage_type message = ResponseOf(*source).Getstatut().Getmessage();
    Cresultat_fiscalite_type fiscalite = ResponseOf(target).Getresultat_fiscalite();
    Place(fiscalite, message, operation);
    // the object now designates the entry in the tree: writing through it lands there
    message.Addxpath_controle(altova::CSchemaString("/qmx"));

    const int index = operation == Operation::Add ? 1 : 0;
    const int count = operation == Operation::Replace ? 1 : 2;
    CQMX_mappingDoc writer;
    auto reread = Load(qmxschema::test::Save(writer, target.root, "qmx"));
    Cresultat_fiscalite_type result = ResponseOf(*reread).Getresultat_fiscalite();
    ASSERT_EQ(result.GetauditCount(), count);
    Cmessage_type copied = result.GetauditAt(index);
    EXPECT_EQ(AttributesOf(copied), Expected(c));
    EXPECT_EQ(copied.Gettexte().GetValue(), "Plafond dépassé");
    EXPECT_EQ(copied.Getxpath_controle().GetValue(), "/qmx");
    if (c.attributes >= 2) {  // read through the class as well
        EXPECT_EQ(static_cast<std::string>(copied.Getseverite()), "INF");
        EXPECT_EQ(copied.Getidmsg().GetValue(), "M-12");
    }
    if (operation != Operation::Replace) {
        EXPECT_EQ(result.GetauditAt(1 - index).Gettexte().GetValue(), "ancien");
    }
    // a move within a document takes the message out of the status; a copy leaves it there
    EXPECT_EQ(ResponseOf(*source).Getstatut().GetmessageCount(), destination == Destination::SameDocument ? 0 : 1);
}

}  // namespace

TEST(AttributeCopy, EveryAttributeIsKeptByEveryPlacingCopy) {
    SwitchGuard validation(true);
    std::vector<Case> cases;
    for (bool declarations : {false, true}) {
        for (int attributes : {0, 1, 2, 5}) {
            cases.push_back(Case{attributes, declarations, false});
        }
    }
    cases.push_back(Case{0, true, true});
    cases.push_back(Case{2, true, true});
    for (const Case& c : cases) {
        for (Operation operation : {Operation::Add, Operation::Insert, Operation::Replace}) {
            for (Destination destination :
                 {Destination::SameDocument, Destination::BuiltDocument, Destination::LoadedDocument}) {
                SCOPED_TRACE(std::to_string(c.attributes) + " attributes" +
                             (c.declarations ? ", namespaces declared" : "") + (c.prefixed ? ", xsi:type" : "") +
                             ", " + NameOf(operation) + " into the " + NameOf(destination));
                CheckCopy(c, operation, destination);
            }
        }
    }
}

// The case first seen: a service of a request read without namespaces, copied
// into a response document built bottom-up.
TEST(AttributeCopy, AServiceCopiedIntoAResponseKeepsItsCode) {
    SwitchGuard validation(true);
    auto request = Load("<qmx version=\"2.4\"><services><service id=\"S1\" code=\"DMQFisc_Calcul_IR\"/>"
                        "</services></qmx>");
    Cqmx_type response;
    response.Addversion(CversionType("2.4"));
    Cservices_type services;
    response.Addservices(services);
    Cservice_type service = request->root.Getservices().Getservice();
    services.Addservice(service);

    CQMX_mappingDoc writer;
    std::string text = qmxschema::test::Save(writer, response, "qmx");
    EXPECT_NE(text.find(" code=\"DMQFisc_Calcul_IR\""), std::string::npos) << text;
    EXPECT_NE(text.find(" id=\"S1\""), std::string::npos) << text;
    auto reread = Load(text);
    EXPECT_EQ(static_cast<std::string>(reread->root.Getservices().Getservice().Getcode()), "DMQFisc_Calcul_IR");
}

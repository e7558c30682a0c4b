// Hostile and large documents: every document is loaded, walked, saved and
// released, or refused with CXmlException; nothing crashes, the work grows
// no faster than the input, and output and scratch memory stay bounded.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMUserDataHandler.hpp>

#include "../src/document_holder.h"
#include "../src/prescan.h"
#include "altova/doc.h"
#include "altova/frame.h"
#include "altova/node.h"
#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "suite/xerces_work.h"

using namespace altova;
using suite::test::XmlOutcome;

namespace {

// Elements below node, counted without recursion.
int CountElements(xercesc::DOMNode* node) {
    int count = 0;
    std::vector<xercesc::DOMNode*> pending{node};
    while (!pending.empty()) {
        xercesc::DOMNode* current = pending.back();
        pending.pop_back();
        if (current->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            ++count;
        }
        for (xercesc::DOMNode* c = current->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            pending.push_back(c);
        }
    }
    return count;
}

XmlOutcome ClassOf(const std::string& message) {
    if (message.find("the DOCTYPE declares") != std::string::npos) {
        return XmlOutcome::RefusedDoctype;
    }
    if (message.find("is not accepted") != std::string::npos ||
        message.find("byte order mark") != std::string::npos) {
        return XmlOutcome::RefusedEncoding;
    }
    if (message.find("nested") != std::string::npos || message.find("attributes") != std::string::npos) {
        return XmlOutcome::RefusedLimit;
    }
    return XmlOutcome::Malformed;
}

// What became of a document, and the work Xerces-C was asked for on the way.
struct Handled {
    XmlOutcome outcome = XmlOutcome::Loads;
    std::string message;
    std::size_t work = 0;
};

// Loads the text, walks it, saves it with and without indentation, reloads
// each saved text and releases everything; or takes the refusal.
Handled LoadWalkSave(const std::string& text) {
    Handled handled;
    const std::size_t before = suite::test::XercesWork::Bytes();
    try {
        CDoc doc;
        doc.SetRootElementName("", "qmx");
        doc.EnableValidation(true);
        CNode root(doc.LoadFromString(text));
        int elements = CountElements(root.GetDOMNode());
        for (bool pretty : {false, true}) {
            std::string saved = doc.SaveToString(root, pretty, true);
            CDoc again;
            CNode reloaded(again.LoadFromString(saved));
            EXPECT_EQ(CountElements(reloaded.GetDOMNode()), elements);
        }
    } catch (const CXmlException& e) {
        handled.message = e.GetInfo();
        handled.outcome = ClassOf(handled.message);
    }
    handled.work = suite::test::XercesWork::Bytes() - before;
    return handled;
}

const bool kHostileWorkCounted = suite::test::XercesWork::Install();

}  // namespace

// Each document on its own: loaded, walked, saved and reloaded, or refused
// with CXmlException, a refusal of a limit or a declaration where it starts.
// The work grows no faster than the document: at twice its scale, at most
// twice as much; and the same at both scales for a document refused before
// it is parsed.
class KitHostileXml : public ::testing::TestWithParam<suite::test::HostileXml> {};

TEST_P(KitHostileXml, LoadedOrRefused) {
    ASSERT_TRUE(kHostileWorkCounted);
    const suite::test::HostileXml& entry = GetParam();
    const Handled once = LoadWalkSave(entry.text("qmx"));
    EXPECT_EQ(suite::test::OutcomeName(once.outcome),
              std::string(suite::test::OutcomeName(entry.outcome)))
        << once.message;
    const bool refusedBeforeParsing = once.outcome == XmlOutcome::RefusedDoctype ||
                                      once.outcome == XmlOutcome::RefusedLimit ||
                                      once.outcome == XmlOutcome::RefusedEncoding;
    if (refusedBeforeParsing) {
        EXPECT_NE(once.message.find("at line "), std::string::npos) << once.message;
    }
    const Handled twice = LoadWalkSave(entry.text("qmx", 2));
    EXPECT_EQ(suite::test::OutcomeName(twice.outcome),
              std::string(suite::test::OutcomeName(once.outcome)))
        << twice.message;
    if (refusedBeforeParsing) {
        EXPECT_EQ(twice.work, once.work);
    } else {
        EXPECT_TRUE(suite::test::GrowsLinearly(once.work, twice.work))
            << once.work << " then " << twice.work;
    }
}

INSTANTIATE_TEST_SUITE_P(Xml, KitHostileXml,
                         ::testing::ValuesIn(suite::test::HostileXmlDocuments()),
                         [](const ::testing::TestParamInfo<suite::test::HostileXml>& info) {
                             return std::string(info.param.name);
                         });

TEST(KitHostile, LimitsAndEntitiesAreReportedWhereTheyStart) {
    CDoc doc;
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"<qmx>\n  <!DOCTYPE x [<!ENTITY a 'b'>]>",
         "XML error at line 2, column 3: the DOCTYPE declares entities, which are not accepted"},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><qmx/>",
         "XML error at line 1, column 21: the encoding \"UTF-16\" is not accepted"},
        {suite::test::hostile::Nested("qmx", detail::kMaxDepth) + "",
         "XML error at line 1, column " + std::to_string(6 + 3 * (detail::kMaxDepth - 1)) +
             ": elements are nested deeper than " + std::to_string(detail::kMaxDepth) + " levels"},
        {suite::test::hostile::Attributes("qmx", detail::kMaxAttributesPerElement + 1),
         "XML error at line 1, column 6: an element has more than 1000 attributes"},
        // a byte order mark is no column; lines after it count as any other
        {"\xEF\xBB\xBF" + suite::test::hostile::Attributes("qmx", detail::kMaxAttributesPerElement + 1),
         "XML error at line 1, column 6: an element has more than 1000 attributes"},
        {"\xEF\xBB\xBF\n\r\n" + suite::test::hostile::Attributes("qmx", detail::kMaxAttributesPerElement + 1),
         "XML error at line 3, column 6: an element has more than 1000 attributes"},
    };
    for (const Case& c : cases) {
        try {
            doc.LoadFromString(c.text);
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const CXmlException& e) {
            EXPECT_EQ(e.GetInfo(), c.message);
        }
    }
    // At the limits themselves, documents load.
    EXPECT_NO_THROW(doc.LoadFromString(suite::test::hostile::Nested("qmx", detail::kMaxDepth - 1)));
    EXPECT_NO_THROW(doc.LoadFromString(suite::test::hostile::Attributes("qmx", detail::kMaxAttributesPerElement)));
    // A DOCTYPE that declares nothing (a comment mentioning a declaration is none).
    EXPECT_NO_THROW(doc.LoadFromString("<!DOCTYPE qmx [<!-- <!ENTITY x 'y'> ]> --><?p ]>?>]><qmx/>"));
    // Hiding a declaration behind a quoted bracket does not help.
    EXPECT_THROW(doc.LoadFromString("<!DOCTYPE qmx [<!ATTLIST qmx a CDATA ']>'><!ENTITY x 'y'>]><qmx>&x;</qmx>"),
                 CXmlException);
}

// Markup declared in the DOCTYPE is refused at the DOCTYPE, before the parser
// reads it: its attribute defaults never reach an element.
class KitDoctype : public ::testing::TestWithParam<suite::test::DoctypeXml> {};

TEST_P(KitDoctype, RefusedBeforeParsing) {
    const suite::test::DoctypeXml& document = GetParam();
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    doc.EnableValidation(true);
    try {
        CNode root(doc.LoadFromString(document.text("qmx")));
        EXPECT_STREQ(document.refusal, "") << "loaded";
        CDoc again;
        EXPECT_NO_THROW(again.LoadFromString(doc.SaveToString(root, true, true)));
    } catch (const CXmlException& e) {
        EXPECT_EQ(e.GetInfo(), document.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Xml, KitDoctype, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<suite::test::DoctypeXml>& info) {
                             return std::string(info.param.name);
                         });

TEST(KitHostile, VeryDeepTreesAreReleasedWithoutRecursion) {
    // depth elements in a chain under a new root
    auto chain = [](CNode& root, int depth) {
        CNode current(root.GetDOMNode());
        for (int level = 1; level < depth; ++level) {
            current.InternalAppend(CNode::Element, "", "a", "");
            current.InternalAttach(current.InternalGetAt(CNode::Element, "", "a", 0), current);
        }
        current.InternalSetElementValue("x");
    };
    CDoc doc;
    {
        CNode root;
        chain(root, 200000);
        // beyond what the loader takes: refused when saving, without recursion
        EXPECT_THROW(doc.SaveToString(root, true, false), CXmlException);
        // the scratch document goes with its last wrapper
    }
    const int depth = detail::kMaxDepth;
    CNode root;
    chain(root, depth);
    std::string saved = doc.SaveToString(root, true, false);
    // indentation stops growing: a few dozen tabs at most per line
    EXPECT_LT(saved.size(), static_cast<std::size_t>(depth) * 2 * (8 + 64 + 1));
    EXPECT_EQ(saved.find(std::string(65, '\t')), std::string::npos);
    EXPECT_NE(saved.find(std::string(64, '\t')), std::string::npos);
}

TEST(KitHostile, ControlCharactersAreWrittenAsSpacesWithAWarning) {
    CNode root;
    root.InternalAppend(CNode::Element, "", "memo", std::string("a\x01" "b\x0C" "c\td", 7));
    root.InternalAppend(CNode::Attribute, "", "note", std::string("x\x1Fy", 3));
    suite::test::LogCapture capture;
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    std::string saved = doc.SaveToString(root, false, false);
    EXPECT_EQ(saved, "<qmx note=\"x y\"><memo>a b c\td</memo></qmx>");
    EXPECT_TRUE(capture.Contains("altova.xml", "WARN",
                                 "Control characters in element <memo> were written as spaces"));
    EXPECT_TRUE(capture.Contains("altova.xml", "WARN",
                                 "Control characters in element <qmx> attribute note were written as spaces"));
    CDoc reader;
    CNode reloaded(reader.LoadFromString(saved));
    EXPECT_EQ(CNode::GetNodeTextValue(reloaded.InternalGetAt(CNode::Element, "", "memo", 0)), "a b c\td");
}

// A NUL inside a byte string, which the DOM's texts cannot hold (they end
// there), is a space like the other control characters: what follows it is
// kept, in texts and attribute values, written through the member families
// and saved; in a name it makes no name, and the write is refused.
TEST(KitHostile, NulInsideATextBecomesASpaceAndNothingAfterItIsLost) {
    const std::string text("a\0b", 3);
    CNode root;
    frame::AddValue(root, CNode::Element, "memo", CSchemaString(text));
    frame::AddValue(root, CNode::Attribute, "note", CSchemaString(text));
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "memo", 0)), "a b");
    EXPECT_EQ(CNode::GetNodeTextValue(root.InternalGetAt(CNode::Attribute, "", "note", 0)), "a b");
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    EXPECT_EQ(doc.SaveToString(root, false, false), "<qmx note=\"a b\"><memo>a b</memo></qmx>");

    EXPECT_THROW(root.InternalAppend(CNode::Element, "", std::string("me\0mo", 5), "x"), CAltovaException);
    EXPECT_THROW(root.InternalAppend(CNode::Attribute, "", std::string("no\0te", 5), "x"), CAltovaException);
    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "me"), 0);
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "", "no"), 0);
}

namespace {

// The scratch documents default-constructed objects were made in, and which
// of them have been released since (Xerces tells a document's user data).
class ScratchDocuments : public xercesc::DOMUserDataHandler {
public:
    ScratchDocuments() = default;
    ScratchDocuments(const ScratchDocuments&) = delete;
    ScratchDocuments& operator=(const ScratchDocuments&) = delete;
    ~ScratchDocuments() override {
        for (xercesc::DOMDocument* document : m_live) {
            document->setUserData(kKey, nullptr, nullptr);
        }
    }

    // Watches the document of a default-constructed object.
    void Note(const CNode& made) {
        xercesc::DOMDocument* document = made.GetDOMNode()->getOwnerDocument();
        if (m_live.insert(document).second) {
            document->setUserData(kKey, document, this);
            ++m_seen;
        }
    }
    std::size_t Seen() const { return m_seen; }
    std::size_t Live() const { return m_live.size(); }

    void handle(DOMOperationType operation, const XMLCh*, void* data, const xercesc::DOMNode*,
                xercesc::DOMNode*) override {
        if (operation == NODE_DELETED) {
            m_live.erase(static_cast<xercesc::DOMDocument*>(data));
        }
    }

private:
    static constexpr const XMLCh* kKey = u"scratch";
    std::set<xercesc::DOMDocument*> m_live;
    std::size_t m_seen = 0;
};

}  // namespace

// Originals left behind when default-constructed messages are copied into
// other documents: their scratch documents are released while an older
// default-constructed object lives on (it keeps only its own).
TEST(KitHostile, ScratchNodesCopiedOutAreFreedWhileAnOlderObjectLives) {
    ScratchDocuments scratch;
    CNode root;  // default-constructed and kept for the whole loop
    root.InternalAppend(CNode::Attribute, "", "version", "2.4");
    scratch.Note(root);
    constexpr int kPerDocument = 500;
    for (int batch = 0; batch < 120; ++batch) {
        // short-lived documents, each receiving a few hundred messages
        CDoc doc;
        CNode messages(doc.LoadFromString("<messages/>"));
        for (int i = 0; i < kPerDocument; ++i) {
            // a message built default-constructed, then placed
            CNode message;
            scratch.Note(message);
            message.InternalAppend(CNode::Attribute, "", "code", "E" + std::to_string(i));
            CNode text;
            text.InternalSetElementValue("Message " + std::to_string(i));
            message.InternalAppendNode("", "texte", text);
            messages.InternalAppendNode("", "message", message);
        }
        ASSERT_EQ(messages.ChildCountInternal(CNode::Element, "", "message"), kPerDocument);
    }
    // 60 000 messages leave about 600 000 nodes behind: several scratch
    // documents' worth, all released but the root's and the current one.
    EXPECT_GE(scratch.Seen(), 4u);
    EXPECT_LE(scratch.Live(), 2u);
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "", "version"), 1);
}

TEST(KitHostile, DroppedObjectsAreFreedWhileAnOlderObjectLives) {
    ScratchDocuments scratch;
    CNode root;  // default-constructed and kept for the whole loop
    root.InternalAppend(CNode::Attribute, "", "version", "2.4");
    scratch.Note(root);
    for (std::size_t i = 0; i < 8 * detail::DocumentHolder::kScratchDiscardLimit; ++i) {
        CNode dropped;  // made and never placed, bare or with an attribute
        scratch.Note(dropped);
        if (i % 2 == 1) {
            dropped.InternalAppend(CNode::Attribute, "", "code", "E");
        }
    }
    // About 1 000 000 nodes dropped: besides the root's document, only the
    // thread's current one is left.
    EXPECT_GE(scratch.Seen(), 8u);
    EXPECT_LE(scratch.Live(), 2u);
    EXPECT_EQ(root.ChildCountInternal(CNode::Attribute, "", "version"), 1);
}

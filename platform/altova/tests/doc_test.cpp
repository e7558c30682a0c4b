// The document: save and load round trips in ISO-8859-1, Windows-1252 bytes,
// and parsing that never reaches outside the text.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "suite/files.h"
#include "suite/link_targets.h"
#include "suite/shared_targets.h"

using namespace altova;

namespace {

// The start of every text saved in ISO-8859-1 below, line break included, since the tests compare
// whole texts.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// Saves through a document of its own, so settings of the document that root was loaded from play
// no part.
std::string SaveLatin1(CNode& root, bool pretty = false) {
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    return doc.SaveToString(root, pretty, true);
}

}  // namespace

TEST(KitDoc, Windows1252BytesSurviveSaveAndLoad) {
    // é (E9), euro (80), œ (9C), an undefined byte (81) and markup characters.
    const std::string text = "Caf\xE9 10\x80 c\x9Cur \x81 <&>\"'";
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "libelle", text);
    root.InternalAppend(CNode::Element, "", "texte", text);
    std::string saved = SaveLatin1(root);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(saved.rfind(kDeclaration, 0), 0u);
    EXPECT_NE(saved.find("Caf\xE9"), std::string::npos);      // Latin-1 byte as it is
    // ISO-8859-1 has no euro sign, so the byte 80 is written as a reference to its Unicode number,
    // 8364. The œ becomes 339 in the same way.
    EXPECT_NE(saved.find("10&#8364;"), std::string::npos);    // euro as a reference
    EXPECT_NE(saved.find("c&#339;ur"), std::string::npos);

    CDoc doc;
    CNode loaded(doc.LoadFromString(saved));
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Attribute, "", "libelle", 0)), text);
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Element, "", "texte", 0)), text);
    // Saving the loaded tree must give the same bytes again, so nothing drifts over repeated round
    // trips.
    EXPECT_EQ(SaveLatin1(loaded), saved);
}

TEST(KitDoc, WhitespaceInAttributesAndPrettyPrint) {
    CNode root;
    // A parser turns a plain tab or line break in an attribute into a space, so these characters
    // must be saved as references to come back unchanged.
    root.InternalAppend(CNode::Attribute, "", "a", "x\ty\nz\r");
    CNode child;
    root.InternalAppendNode("", "child", child);
    // Added after child was appended, yet expected inside it in the output: child must refer to
    // the element in root's tree, not to one left behind.
    child.InternalAppend(CNode::Element, "", "leaf", " padded ");
    std::string pretty = SaveLatin1(root, true);
    // Elements that hold elements are broken over lines and indented with tabs, but leaf stays on
    // one line, because added whitespace would become part of its value.
    EXPECT_EQ(pretty, kDeclaration +
                          "<qmx a=\"x&#9;y&#10;z&#13;\">\n\t<child>\n\t\t<leaf> padded </leaf>\n"
                          "\t</child>\n</qmx>\n");
    CDoc doc;
    CNode loaded(doc.LoadFromString(pretty));
    EXPECT_EQ(CNode::GetNodeTextValue(loaded.InternalGetAt(CNode::Attribute, "", "a", 0)), "x\ty\nz\r");
    CNode loadedChild(loaded.InternalGetAt(CNode::Element, "", "child", 0));
    EXPECT_EQ(CNode::GetNodeTextValue(loadedChild.InternalGetAt(CNode::Element, "", "leaf", 0)),
              " padded ");
}

TEST(KitDoc, MalformedTextAndUnsupportedEncodingThrow) {
    CDoc doc;
    // In turn: no text at all, a root never closed, a wrong end tag, no element, and two roots.
    // One document takes them all, so a failed load must not keep the next from being refused too.
    for (const char* bad : {"", "<qmx>", "<qmx></other>", "text", "<a/><b/>"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(doc.LoadFromString(bad), CXmlException);
    }
    CNode root;
    // Setting the name is not expected to throw; the unsupported encoding is reported when the
    // document is saved.
    doc.SetEncoding("EBCDIC-CP-US");
    EXPECT_THROW(doc.SaveToString(root, false, true), CXmlException);
    CNode none(nullptr);
    EXPECT_THROW(doc.SaveToString(none, false, true), CAltovaException);
}

TEST(KitDoc, ExternalEntitiesAreNeverFetched) {
    const std::string path = ::testing::TempDir() + "kit_secret.txt";
    {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the parse. With the file really there, the refusal cannot come from a missing
        // file.
        std::ofstream(path) << "secret";
    }
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE qmx [<!ENTITY e SYSTEM \"file://" + path +
                       "\">]><qmx>&e;</qmx>";
    CDoc doc;
    EXPECT_THROW(doc.LoadFromString(text), CXmlException);  // it declares an entity
    // An external DTD is not loaded either.
    CNode root(doc.LoadFromString("<!DOCTYPE qmx SYSTEM \"http://invalid.example/x.dtd\"><qmx/>"));
    // The document loads in spite of the external DTD it names, and its root is empty and can be
    // queried.
    EXPECT_EQ(root.ChildCountInternal(CNode::Element, "", "x"), 0);
    std::remove(path.c_str());
}

TEST(KitDoc, EntityExpansionIsBounded) {
    std::string text = "<!DOCTYPE qmx [<!ENTITY a \"aaaaaaaaaa\">";
    std::string previous = "a";
    // Each entity is ten references to the one before. The entity a is 10 characters, b is 100,
    // and j would be 10 to the power of 10, from a text of well under a thousand characters.
    for (char name = 'b'; name <= 'j'; ++name) {
        text += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i) {
            text += "&" + previous + ";";
        }
        text += "\">";
        previous = std::string(1, name);
    }
    text += "]><qmx>&j;</qmx>";
    CDoc doc;
    EXPECT_THROW(doc.LoadFromString(text), CXmlException);
}

TEST(KitDoc, ValidationChecksTheRootName) {
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    // The root name set above is not enforced on loading until validation is switched on.
    EXPECT_NO_THROW(doc.LoadFromString("<other/>"));
    doc.EnableValidation(true);
    EXPECT_THROW(doc.LoadFromString("<other/>"), CXmlException);
    // The right root name is enough: the schema named here is not created by the test, and the
    // load must still succeed.
    EXPECT_NO_THROW(doc.LoadFromString("<qmx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                       "xsi:noNamespaceSchemaLocation=\"nowhere.xsd\"/>"));
}

TEST(KitDoc, SaveWritesTheFileAndContext) {
    const std::string path = ::testing::TempDir() + "kit_saved.xml";
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "version", "2.4");
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    doc.Save(path, root, true, true);
    // Binary mode keeps line ends as they were written, so the comparison is of the exact bytes.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, kDeclaration + "<qmx version=\"2.4\"/>\n");
    std::remove(path.c_str());
    // The folder does not exist, so the file cannot be created and the save must report it.
    EXPECT_THROW(doc.Save("/nonexistent-dir/x.xml", root, true, true), CXmlException);

    CDoc::SetContext(42);
    EXPECT_EQ(CDoc::GetContext(), 42);
    // The context belongs to the class and not to one document, so it is put back to 0 for tests
    // that run later in the process.
    CDoc::SetContext(0);
}

// Saving to a symbolic link writes the file the link names (created where a
// dangling link points) and keeps the link; a FIFO or a folder is refused
// with the kit's exception and left as it is.
TEST(KitDoc, SaveThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "version", "2.4");
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    suite::test::LinkTargets targets(".xml");
    for (const auto& w : targets.Writable()) {
        doc.Save(w.path, root, true, true);
        // Written through path but read back through named, which shows the content reached the
        // file the link points to.
        EXPECT_EQ(suite::test::ReadWholeFile(w.named), kDeclaration + "<qmx version=\"2.4\"/>\n") << w.path;
    }
    for (const std::string& refused : targets.Refused()) {
        EXPECT_THROW(doc.Save(refused, root, true, true), CXmlException) << refused;
    }
    // Checked after all the saves, so it covers both the links written through and the targets
    // that refused.
    EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// Saved by a second user over files of another that he may write, a
// document replaces them, keeping who may read and write them; over one he
// may not write, the save throws.
TEST(KitDoc, SaveOverAnotherUsersFilesKeepsWhoMayUseThem) {
    if (!suite::test::MayBecomeOtherUsers())
        GTEST_SKIP() << "only root may become the test users";
    CNode root;
    root.InternalAppend(CNode::Attribute, "", "version", "2.4");
    CDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    // Turns the kit's exception into false, so a refused save can be told from a successful one.
    // Other exceptions are not caught.
    const auto save = [&](const std::string& path) {
        try {
            doc.Save(path, root, true, true);
            return true;
        } catch (const CXmlException&) {
            return false;
        }
    };
    const auto saved = [](const std::string& content) {
        return content == kDeclaration + "<qmx version=\"2.4\"/>\n";
    };
    suite::test::SharedTargets targets(".xml");
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print each
    // fault found.
    EXPECT_EQ(std::vector<std::string>{}, targets.Faults(save, saved));
}

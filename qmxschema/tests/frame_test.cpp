// The member families and class-level operations of the generated classes,
// on the test-only shapes schema.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_shapes/all.h"
#include "QMX_shapes/meta.h"
#include "altova/text_codec.h"
#include "switch_guard.h"

using namespace QMX_shapes;
using QMX_mapping::Cage_type;
using QMX_mapping::Cbool_type;
using QMX_mapping::Cmontant_type;

namespace {

std::string Xml(altova::CNode& root) {
    QMX_mapping::CQMX_mappingDoc doc;
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", "qmx");
    return doc.SaveToString(root, false, false);
}

}  // namespace

TEST(Frame, ClassLevelConstants) {
    EXPECT_EQ(Cshape_root_type::GetGroupType(), 0);
    EXPECT_EQ(Cshape_item_type::GetGroupType(), 1);
    EXPECT_EQ(Cshape_derived_type::GetGroupType(), 1);
    EXPECT_EQ(Cshape_root_type::GetmontantMinCount(), 0);
    EXPECT_EQ(Cshape_root_type::GetmontantMaxCount(), 3);
    EXPECT_EQ(Cshape_root_type::GetlibelleMinCount(), 1);
    EXPECT_EQ(Cshape_root_type::GetlibelleMaxCount(), 2147483647);

    Cshape_derived_type derived;
    derived.SetXsiType();
    CshapeLetterType letter;
    letter.SetXsiType();
    EXPECT_EQ(Xml(derived), "<qmx xsi:type=\"shape_derived_type\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
    EXPECT_EQ(Xml(letter), "<qmx xsi:type=\"shapeLetter\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
}

TEST(Frame, ValueMembers) {
    SwitchGuard on(true);
    Cshape_root_type root;
    root.Addmontant(root.Newmontant());  // a null value adds nothing
    EXPECT_EQ(root.GetmontantCount(), 0);
    root.Addmontant(Cmontant_type(1234.5));
    root.Addmontant(Cmontant_type(3.0));
    root.InsertmontantAt(Cmontant_type(2.0), 1);
    root.InsertmontantAt(root.Newmontant(), 0);
    EXPECT_EQ(root.GetmontantCount(), 3);
    EXPECT_DOUBLE_EQ(root.GetmontantAt(1).GetValue(), 2.0);
    root.ReplacemontantAt(root.Newmontant(), 2);  // a null value empties the text
    EXPECT_TRUE(root.GetmontantAt(2).IsEmpty());
    root.Addsystem2(altova::CSchemaString("S1"));  // renamed accessor, XML name "system"
    root.Addage(Cage_type(int64_t{42}));
    root.Addage(Cage_type(int64_t{43}));  // an attribute occurs once: replaced
    root.Addwhen(altova::CSchemaDate("2007-03-05"));
    root.Addflag(altova::CSchemaBoolean(true));
    EXPECT_EQ(Xml(root), "<qmx age=\"43\" system=\"S1\" when=\"2007-03-05\"><montant>1234.50</montant>"
                         "<montant>2.00</montant><montant></montant><flag>true</flag></qmx>");
    EXPECT_EQ(root.Getage().GetValue(), 43);
    EXPECT_TRUE(root.Hassystem2());
    EXPECT_EQ(root.Getsystem2().GetValue(), "S1");

    root.Removeage();
    root.Removeage();
    EXPECT_FALSE(root.Hasage());
    root.Removemontant();  // maximum above 1: every occurrence
    EXPECT_EQ(root.GetmontantCount(), 0);
    root.Addlibelle(altova::CSchemaString("a"));
    root.Addlibelle(altova::CSchemaString("b"));
    root.RemovelibelleAt(0);
    root.RemovelibelleAt(5);  // no such occurrence: nothing
    EXPECT_EQ(root.Getlibelle().GetValue(), "b");
    EXPECT_THROW(root.GetlibelleAt(1), altova::CAltovaException);
}

TEST(Frame, ReadingChecksWhatWritingStored) {
    Cshape_root_type root;
    {
        SwitchGuard off(false);
        root.Addage(Cage_type(int64_t{200}));
        root.Addversion(QMX_mapping::CversionType("9.9"));
    }
    {
        SwitchGuard on(true);
        EXPECT_THROW(root.Getage(), altova::CXmlException);
        EXPECT_THROW(root.Getversion(), altova::CXmlException);
    }
    SwitchGuard off(false);
    EXPECT_EQ(root.Getage().GetValue(), 200);
    root.Removeage();
    root.InternalAppend(altova::CNode::Attribute, "", "age", "12a");
    EXPECT_THROW(root.Getage(), altova::CAltovaException);
}

// Bottom-up building, writing through children after Add, walking.
TEST(Frame, ComplexMembers) {
    SwitchGuard on(true);
    Cshape_root_type root;
    Cshape_item_type first;
    root.Additem(first);
    first.Addcode(Cbool_type("OUI"));  // written after Add: lands in the tree
    Cshape_item_type second;
    second.Addcode(Cbool_type("NON"));
    root.Additem(second);
    Cshape_item_type zero = root.Newitem();
    zero.Addquantity(altova::CSchemaLong(int64_t{7}));
    root.InsertitemAt(zero, 0);
    EXPECT_EQ(root.GetitemCount(), 3);

    // Walk with GetNext until the wrapper designates no node.
    std::string codes;
    for (Cshape_item_type it = root.Getitem(); it.GetDOMNode() != nullptr; it = root.GetNextitem(it)) {
        codes += it.Hascode() ? it.Getcode().GetValue() : std::string("-");
        codes += ",";
    }
    EXPECT_EQ(codes, "-,OUI,NON,");
    EXPECT_EQ(root.GetNextitem(root.GetitemAt(2)).GetDOMNode(), nullptr);

    Cshape_item_type replacement;
    replacement.Addcode(Cbool_type("OUI"));
    root.ReplaceitemAt(replacement, 1);
    root.Removeitem(second);
    EXPECT_EQ(root.GetitemCount(), 2);
    EXPECT_EQ(root.GetitemAt(1).Getcode().GetValue(), "OUI");
    root.Removeitem();  // maximum above 1: every occurrence
    EXPECT_FALSE(root.Hasitem());

    // The any-type member, and a member left out of the description.
    altova::CAnyTypeNode any;
    any.InternalAppend(altova::CNode::Element, "", "free", "form");
    root.Addextra(any);
    EXPECT_EQ(root.Getextra().InternalGetElementValue(), "");
    EXPECT_EQ(Xml(root), "<qmx><extra><free>form</free></extra></qmx>");
}

TEST(Frame, SimpleContentClasses) {
    SwitchGuard on(true);
    Cshape_root_type root;
    CshapeLetterType letter(std::string("texte"));
    letter.Addcode(altova::CSchemaString("A"));
    root.Addletter(letter);
    Cshape_amount_type amount(Cmontant_type(12.5));
    amount.Addcurrency(QMX_mapping::Cdevises_principales("EUR"));
    root.Addamount(amount);
    EXPECT_EQ(Xml(root), "<qmx><letter code=\"A\">texte</letter>"
                         "<amount currency=\"EUR\">12.50</amount></qmx>");

    Cshape_amount_type read = root.Getamount();
    EXPECT_DOUBLE_EQ(static_cast<Cmontant_type>(read).GetValue(), 12.5);
    read = Cmontant_type(3.0);
    EXPECT_EQ(static_cast<std::string>(read), "3.00");
    read.Assign(altova::CSchemaDecimal(4.0));
    EXPECT_EQ(static_cast<std::string>(read), "4.00");
    read.Parse("not a number");  // stored as it is, checked by nobody
    EXPECT_EQ(static_cast<std::string>(read), "not a number");
    EXPECT_DOUBLE_EQ(static_cast<Cmontant_type>(read).GetValue(), 0.0);
    CshapeLetterType readLetter = root.Getletter();
    EXPECT_EQ(static_cast<altova::CSchemaString>(readLetter).GetValue(), "texte");
}

TEST(Frame, MixedContentClasses) {
    Cshape_note_type note(altova::CSchemaString("lead"));
    Cshape_item_type item;
    note.Additem(item);
    note.AddTextNode(altova::CSchemaString("tail"));
    note.AddTextNode(altova::CSchemaString());  // null: a text node all the same
    note.AddCDataNode(altova::CSchemaString("<x>"));
    note.AddProcessingInstruction(altova::CSchemaString("t"), altova::CSchemaString("d"));
    EXPECT_EQ(static_cast<altova::CSchemaString>(note).GetValue(), "leadtail<x>");
    EXPECT_EQ(note.ChildCountInternal(altova::CNode::Text, "", "#text"), 3);
    EXPECT_EQ(Xml(note), "<qmx>lead<item/>tail<![CDATA[<x>]]><?t d?></qmx>");
    note = altova::CSchemaString("new");
    EXPECT_EQ(Xml(note), "<qmx>new<item/><?t d?></qmx>");
}

TEST(Frame, DerivedChain) {
    Cshape_derived_type derived;
    derived.Addid(altova::CSchemaString("D"));                 // from the root base
    derived.Addlevel(altova::CSchemaInt(3));                   // from the middle base
    derived.Addflag(Cbool_type("OUI"));                        // its own
    EXPECT_EQ(derived.Getlevel().GetValue(), 3);
    Cshape_base_type asBase = derived;  // a derived object is a base wrapper of the same node
    EXPECT_EQ(asBase.Getid().GetValue(), "D");
    EXPECT_NO_THROW(derived.AdjustPrefix());
    EXPECT_EQ(Xml(derived), "<qmx flag=\"OUI\" id=\"D\"><level>3</level></qmx>");
}

// A deeply self-nested tree: built top-down, adjusted, walked, saved, loaded
// and imported into another document without recursion through the stack.
TEST(Frame, SelfNestingWalkedWithoutStackOverflow) {
    const int depth = 30000;
    Cshape_root_type root;
    Cshape_nest_type current;
    root.Addnest(current);
    for (int i = 1; i < depth; ++i) {
        Cshape_nest_type child;
        current.Addnest(child);
        current = child;
    }
    current.Adddepth(altova::CSchemaLong(int64_t{depth}));
    EXPECT_NO_THROW(root.AdjustPrefix());
    int levels = 0;
    Cshape_nest_type walk = root.Getnest();
    for (; walk.Hasnest(); walk = walk.Getnest()) {
        ++levels;
    }
    EXPECT_EQ(levels, depth - 1);
    EXPECT_EQ(walk.Getdepth().GetValue(), depth);

    std::string text = Xml(root);
    QMX_mapping::CQMX_mappingDoc doc;
    Cshape_root_type loaded(doc.LoadFromString(text));
    Cshape_root_type other;
    Cshape_nest_type imported = loaded.Getnest();
    other.Addnest(imported);  // another document: copied in
    EXPECT_EQ(Xml(other), text);
}

TEST(Frame, PrefixAdjustmentReachesEveryShape) {
    Cshape_root_type root;
    Cshape_unqualified_type plain;
    plain.Addb(altova::CSchemaString("b"));
    root.Addplain(plain);
    Cshape_note_type note;
    root.Addnote(note);
    Cshape_derived_type derived;
    root.Addderived(derived);
    Cshape_item_type inner;
    derived.Additem(inner);
    std::string before = Xml(root);
    EXPECT_NO_THROW(root.AdjustPrefix());
    EXPECT_EQ(Xml(root), before);  // nothing to change in a document without namespaces
    Cshape_root_type none(nullptr);
    EXPECT_THROW(none.AdjustPrefix(), altova::CAltovaException);
    EXPECT_THROW(none.GetitemCount(), altova::CAltovaException);
}

namespace {

// Where a node lies under the root: element names with their position among
// the siblings of that name, "@" before an attribute's.
std::string PathOf(xercesc::DOMNode* node) {
    std::string path;
    while (node != nullptr && node->getNodeType() != xercesc::DOMNode::DOCUMENT_NODE &&
           node->getOwnerDocument()->getDocumentElement() != node) {
        std::string step;
        xercesc::DOMNode* up = node->getParentNode();
        if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE) {
            step = "@" + altova::text::FromUtf16(node->getNodeName());
            up = static_cast<xercesc::DOMAttr*>(node)->getOwnerElement();
        } else {
            int position = 0;
            for (xercesc::DOMNode* s = node->getPreviousSibling(); s != nullptr; s = s->getPreviousSibling()) {
                position += xercesc::XMLString::equals(s->getNodeName(), node->getNodeName()) ? 1 : 0;
            }
            step = altova::text::FromUtf16(node->getNodeName()) + "[" + std::to_string(position) + "]";
        }
        path = path.empty() ? step : step + "/" + path;
        node = up;
    }
    return path;
}

// The nodes AdjustPrefix hands to the kit, in order, with their flags.
template <class C>
std::vector<std::string> AdjustOrder(C& root) {
    std::vector<altova::CNode::AdjustedNode> adjusted;
    altova::CNode::RecordAdjustedNodes(&adjusted);
    root.AdjustPrefix();
    altova::CNode::RecordAdjustedNodes(nullptr);
    std::vector<std::string> order;
    for (const auto& a : adjusted) {
        order.push_back(PathOf(a.node) + (a.qualified ? "" : " (false)"));
    }
    return order;
}

}  // namespace

// Depth first, as a recursion would go: each occurrence, then everything
// below it, before the next occurrence or member; attributes before elements,
// a class's own members before its base's; nothing below the any type.
TEST(Frame, PrefixAdjustmentOrder) {
    const std::string text =
        "<qmx id='R' age='40'><montant>1</montant><montant>2</montant><libelle>L</libelle>"
        "<item code='OUI'><quantity>3</quantity></item><item code='NON'/>"
        "<letter code='A'>texte</letter>"
        "<derived id='D' flag='OUI'><name>N</name><level>2</level><item code='OUI'/></derived>"
        "<nest depth='1'><nest depth='2'/></nest>"
        "<plain a='x'><b>y</b></plain><extra><free><deep/></free></extra></qmx>";
    QMX_mapping::CQMX_mappingDoc doc;
    Cshape_root_type root(doc.LoadFromString(text));
    EXPECT_EQ(AdjustOrder(root), (std::vector<std::string>{
                                     "@id (false)",
                                     "@age (false)",
                                     "montant[0]",
                                     "montant[1]",
                                     "libelle[0]",
                                     "item[0]",
                                     "item[0]/@code (false)",
                                     "item[0]/quantity[0]",
                                     "item[1]",
                                     "item[1]/@code (false)",
                                     "letter[0]",
                                     "letter[0]/@code (false)",
                                     "derived[0]",
                                     "derived[0]/@flag (false)",
                                     "derived[0]/item[0]",
                                     "derived[0]/item[0]/@code (false)",
                                     "derived[0]/level[0]",
                                     "derived[0]/@id (false)",
                                     "derived[0]/name[0]",
                                     "nest[0]",
                                     "nest[0]/@depth (false)",
                                     "nest[0]/nest[0]",
                                     "nest[0]/nest[0]/@depth (false)",
                                     "plain[0]",
                                     "plain[0]/@a (false)",
                                     "plain[0]/b[0] (false)",
                                     "extra[0]",
                                 }));
    // A node none of whose members is present hands nothing over.
    Cshape_item_type bare;
    EXPECT_TRUE(AdjustOrder(bare).empty());
}

TEST(Frame, ShapesMetadata) {
    using namespace QMX_shapes::meta;
    EXPECT_EQ(SkippedMemberCount(), 1);
    EXPECT_STREQ(SkippedMembers()[0].type, "Cshape_not_described");
    EXPECT_EQ(SkippedClassCount(), 1);
    EXPECT_EQ(FindClass("Cshape_orphan_type"), nullptr);
    const ClassInfo* root = FindClass("Cshape_root_type");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->memberCount, 17);
    EXPECT_STREQ(root->members[3].stem, "system2");
    EXPECT_STREQ(root->members[3].xmlName, "system");
    const ClassInfo* letter = FindClass("CshapeLetterType");
    EXPECT_TRUE(letter->anonymous);
    EXPECT_EQ(letter->kind, ClassKind::Simple);
    EXPECT_EQ(letter->group, -1);
    EXPECT_STREQ(FindClass("Cshape_derived_type")->base, "Cshape_middle_type");
    EXPECT_TRUE(FindClass("Cshape_unqualified_type")->unqualified);
    EXPECT_EQ(FindClass("Cshape_note_type")->kind, ClassKind::Mixed);
}

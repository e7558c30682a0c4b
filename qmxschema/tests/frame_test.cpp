// The member families and class-level operations of the generated classes,
// on the test-only shapes schema.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_shapes/all.h"
#include "QMX_shapes/meta.h"
#include "switch_guard.h"
#include "work_in_proportion.h"

using namespace QMX_shapes;
using QMX_mapping::Cage_type;
using QMX_mapping::Cbool_type;
using QMX_mapping::Cmontant_type;

namespace {

// Saves the tree under a qmx element with both flags off, which leaves out the XML declaration and
// the indentation, so expectations fit on one line. Attributes come out in name order, not in the
// order they were added: a system added before an age is still written after it.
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
    // 2147483647 is the largest 32-bit int, so a loop up to this maximum must not compute maximum
    // + 1.
    EXPECT_EQ(Cshape_root_type::GetlibelleMaxCount(), 2147483647);

    Cshape_derived_type derived;
    // The type written is the schema's name, not the C++ class name: CshapeLetterType gives
    // shapeLetter. The xsi declaration comes along with it on an element that had none.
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
    // The list goes from 1234.5, 3.0 to 1234.5, 2.0, 3.0. The null insertion at index 0 that
    // follows adds nothing, so nothing shifts and index 1 still reads 2.0.
    root.InsertmontantAt(Cmontant_type(2.0), 1);
    root.InsertmontantAt(root.Newmontant(), 0);
    EXPECT_EQ(root.GetmontantCount(), 3);
    EXPECT_DOUBLE_EQ(root.GetmontantAt(1).GetValue(), 2.0);
    // Unlike adding or inserting a null, replacing with one keeps the element: the count stays 3
    // and the saved text shows an empty montant in third place.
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
    // Removing an attribute that is already gone does nothing and does not throw.
    root.Removeage();
    EXPECT_FALSE(root.Hasage());
    root.Removemontant();  // maximum above 1: every occurrence
    EXPECT_EQ(root.GetmontantCount(), 0);
    root.Addlibelle(altova::CSchemaString("a"));
    root.Addlibelle(altova::CSchemaString("b"));
    root.RemovelibelleAt(0);
    root.RemovelibelleAt(5);  // no such occurrence: nothing
    EXPECT_EQ(root.Getlibelle().GetValue(), "b");
    // After the removal one label is left, at index 0. Reading past the end throws, while
    // RemovelibelleAt past the end is silently ignored, so a caller who reads by index has to
    // check the count first.
    EXPECT_THROW(root.GetlibelleAt(1), altova::CAltovaException);
}

TEST(Frame, ReadingChecksWhatWritingStored) {
    Cshape_root_type root;
    {
        SwitchGuard off(false);
        // With the switch off, 200 and 9.9 are stored without complaint. With it on, reading the
        // very same nodes throws, so a value written in one state can be refused later in the
        // other.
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
    // InternalAppend puts raw text in the attribute, past the typed setter. Text that is no
    // integer makes Getage throw even with the switch off: this is a failed conversion, not a
    // failed schema check.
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
    // Inserting at 0 moves the two placed items up, so the order becomes zero, first, second. Item
    // zero has a quantity but no code, hence the leading dash in the expected string.
    root.InsertitemAt(zero, 0);
    EXPECT_EQ(root.GetitemCount(), 3);

    // Walk with GetNext until the wrapper designates no node.
    std::string codes;
    // The end of the walk is a wrapper whose node is null, not an exception, so the node has to be
    // tested before any member of the item is read.
    for (Cshape_item_type it = root.Getitem(); it.GetDOMNode() != nullptr; it = root.GetNextitem(it)) {
        codes += it.Hascode() ? it.Getcode().GetValue() : std::string("-");
        codes += ",";
    }
    EXPECT_EQ(codes, "-,OUI,NON,");
    Cshape_item_type last = root.GetitemAt(2);
    EXPECT_EQ(root.GetNextitem(last).GetDOMNode(), nullptr);

    Cshape_item_type replacement;
    replacement.Addcode(Cbool_type("OUI"));
    root.ReplaceitemAt(replacement, 1);
    // Removal by object needs no index. The list was zero, first, second; index 1 has just been
    // replaced and second now goes, which leaves zero and the replacement, whose code is the OUI
    // read at index 1.
    root.Removeitem(second);
    EXPECT_EQ(root.GetitemCount(), 2);
    EXPECT_EQ(root.GetitemAt(1).Getcode().GetValue(), "OUI");
    root.Removeitem();  // maximum above 1: every occurrence
    EXPECT_FALSE(root.Hasitem());

    // The any-type member, and a member left out of the description.
    altova::CAnyTypeNode any;
    any.InternalAppend(altova::CNode::Element, "", "free", "form");
    root.Addextra(any);
    // The value read is the element's own text. The word form belongs to the child named free, so
    // extra itself gives an empty string.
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
    // Assigning a value writes the element's text through the wrapper, whereas assigning another
    // wrapper, as the self-nesting test does with current = child, makes it designate another
    // node. The amount is stored with two decimals, so 3.0 reads back as 3.00.
    read = Cmontant_type(3.0);
    EXPECT_EQ(static_cast<std::string>(read), "3.00");
    read.Assign(altova::CSchemaDecimal(4.0));
    EXPECT_EQ(static_cast<std::string>(read), "4.00");
    read.Parse("not a number");  // stored as it is, checked by nobody
    EXPECT_EQ(static_cast<std::string>(read), "not a number");
    // Text that is no decimal converts to 0.0 without an exception, even with the switch on. The
    // integer age behaves differently and throws on 12a, so a zero amount alone does not prove
    // that a zero was stored.
    EXPECT_DOUBLE_EQ(static_cast<Cmontant_type>(read).GetValue(), 0.0);
    CshapeLetterType readLetter = root.Getletter();
    EXPECT_EQ(static_cast<altova::CSchemaString>(readLetter).GetValue(), "texte");
}

// Editing patterns on an indented document of n items and n labels, each
// preceded by blanks: the nodes the kit visits grow as n does (at 2n, at most
// 2.2 times those at n), however many blanks the removals leave behind, and
// the outcome is the one a plain list gives.
namespace {

// Each child comes after a newline and two spaces, and one more newline precedes the end tag, so n
// items and n labels bring 2n + 1 blank text nodes. The quantity and the label both carry the
// original index, which lets a pattern tell which nodes survived its edits.
std::string IndentedItemsAndLabels(int count) {
    std::string text = "<qmx>";
    for (int i = 0; i < count; ++i) {
        text += "\n  <item code=\"OUI\"><quantity>" + std::to_string(i) + "</quantity></item>";
        text += "\n  <libelle>l" + std::to_string(i) + "</libelle>";
    }
    return text + "\n</qmx>";
}

std::vector<std::string> Labels(Cshape_root_type& root) {
    std::vector<std::string> labels;
    // The count is asked again on each pass and the label is then fetched by index. If either call
    // scanned from the first child each time, this loop would cost the square of the number of
    // labels.
    for (int i = 0; i < root.GetlibelleCount(); ++i) {
        labels.push_back(root.GetlibelleAt(i).GetValue());
    }
    return labels;
}

// The range is half open: LabelsFrom(2, 4) gives l2 and l3.
std::vector<std::string> LabelsFrom(int first, int end) {
    std::vector<std::string> labels;
    for (int i = first; i < end; ++i) {
        labels.push_back("l" + std::to_string(i));
    }
    return labels;
}

// Each pattern runs on a root of n items and n labels, and checks its outcome.
const SizedRun kEditPatterns[] = {
    {"replace every label and item by index, counting each time",
     [](Cshape_root_type& root, int n) {
         for (int i = 0; i < root.GetlibelleCount(); ++i) {
             // A replacement keeps the count unchanged, so the loop ends although its bound is
             // read again each time.
             root.ReplacelibelleAt(altova::CSchemaString("r" + std::to_string(i)), i);
         }
         for (int i = 0; i < root.GetitemCount(); ++i) {
             Cshape_item_type item;
             item.Addcode(Cbool_type("NON"));
             root.ReplaceitemAt(item, i);
         }
         EXPECT_EQ(root.GetlibelleAt(n - 1).GetValue(), "r" + std::to_string(n - 1));
         EXPECT_EQ(root.GetitemAt(n / 2).Getcode().GetValue(), "NON");
     }},
    {"add a member to each item while reading them by index",
     [](Cshape_root_type& root, int n) {
         for (int i = 0; i < n; ++i) {
             Cshape_item_type item = root.GetitemAt(i);
             // The item's children change while the walk over its siblings goes on, which must not
             // disturb GetitemAt for the next index. Item i ends with quantity 2i, so at n = 1000
             // the last one reads 1998.
             item.Removequantity();
             item.Addquantity(altova::CSchemaLong(int64_t{2} * i));
         }
         for (int i : {0, n / 2, n - 1}) {
             EXPECT_EQ(root.GetitemAt(i).Getquantity().GetValue(), 2 * i);
         }
     }},
    {"has, get and remove the child until none is left",
     [](Cshape_root_type& root, int n) {
         int removed = 0;
         while (root.Hasitem()) {
             Cshape_item_type item = root.Getitem();
             // Quantities were numbered from 0, so the first item left carries the number of items
             // already removed. A skipped item or a stale node returned by Getitem would break the
             // equality.
             EXPECT_EQ(item.Getquantity().GetValue(), removed);
             root.Removeitem(item);
             ++removed;
         }
         EXPECT_EQ(removed, n);
     }},
    {"remove the first item and the first label, alternately",
     [](Cshape_root_type& root, int n) {
         for (int i = 0; i < n / 2; ++i) {
             // Items and labels alternate in the document, so each removal at index 0 touches a
             // different member from the one before. At n = 1000, 500 of each go, leaving l500 to
             // l999 and a first item of quantity 500.
             root.RemoveitemAt(0);
             root.RemovelibelleAt(0);
         }
         EXPECT_EQ(Labels(root), LabelsFrom(n / 2, n));
         EXPECT_EQ(root.Getitem().Getquantity().GetValue(), n / 2);
     }},
    {"remove the label at the middle index, counting each time",
     [](Cshape_root_type& root, int n) {
         std::vector<std::string> model = LabelsFrom(0, n);
         // The count is taken once per pass and serves both the document and the plain vector, so
         // the two erase the same position. At n = 1000 the first removal is at index 500, and the
         // loop stops with 250 labels left.
         for (int count; (count = root.GetlibelleCount()) > n / 4;) {
             root.RemovelibelleAt(count / 2);
             model.erase(model.begin() + count / 2);
         }
         EXPECT_EQ(Labels(root), model);
     }},
    {"insert a quarter as many labels and items at index 0",
     [](Cshape_root_type& root, int n) {
         for (int i = 0; i < n / 4; ++i) {
             // Each new label goes in front of the previous one, so they end up in reverse. At n =
             // 1000, new249 is first, new0 is at index 249 and l0 has moved to index 250.
             root.InsertlibelleAt(altova::CSchemaString("new" + std::to_string(i)), 0);
             Cshape_item_type item;
             item.Addcode(Cbool_type("NON"));
             root.InsertitemAt(item, 0);
         }
         EXPECT_EQ(root.GetlibelleAt(0).GetValue(), "new" + std::to_string(n / 4 - 1));
         EXPECT_EQ(root.GetlibelleAt(n / 4).GetValue(), "l0");
         EXPECT_EQ(root.GetitemCount(), n + n / 4);
     }},
    {"remove every item",
     [](Cshape_root_type& root, int) {
         root.Removeitem();
         EXPECT_FALSE(root.Hasitem());
     }},
    {"remove the items one at a time from the first",
     [](Cshape_root_type& root, int n) {
         for (int left = n; left > 0; --left) {
             root.RemoveitemAt(0);
         }
         EXPECT_FALSE(root.Hasitem());
     }},
    {"remove the labels one at a time from the last",
     [](Cshape_root_type& root, int n) {
         for (int left = n; left > 0; --left) {
             // Index left - 1 is the last label at each step, the opposite end from the pattern
             // above. The item count checked afterwards shows that the items lying between the
             // labels were left alone.
             root.RemovelibelleAt(left - 1);
         }
         EXPECT_FALSE(root.Haslibelle());
         EXPECT_EQ(root.GetitemCount(), n);
     }},
};

}  // namespace

TEST(Frame, EditsVisitNodesInProportionToTheirCount) {
    SwitchGuard on(true);
    // Patterns run at more than one size, so an entry added to the table should state its outcome
    // in terms of n, not as fixed numbers.
    ExpectWorkInProportion(kEditPatterns, IndentedItemsAndLabels, 1000);
}

TEST(Frame, MixedContentClasses) {
    Cshape_note_type note(altova::CSchemaString("lead"));
    Cshape_item_type item;
    note.Additem(item);
    note.AddTextNode(altova::CSchemaString("tail"));
    note.AddTextNode(altova::CSchemaString());  // null: a text node all the same
    note.AddCDataNode(altova::CSchemaString("<x>"));
    note.AddProcessingInstruction(altova::CSchemaString("t"), altova::CSchemaString("d"));
    // The value joins the text and CDATA children in document order and passes over the item and
    // the processing instruction. The text count on the next line is 3 (lead, tail and the empty
    // node), since the CDATA section is not counted as text.
    EXPECT_EQ(static_cast<altova::CSchemaString>(note).GetValue(), "leadtail<x>");
    EXPECT_EQ(note.ChildCountInternal(altova::CNode::Text, "", "#text"), 3);
    EXPECT_EQ(Xml(note), "<qmx>lead<item/>tail<![CDATA[<x>]]><?t d?></qmx>");
    // Assigning a string drops the text and CDATA nodes, puts the new text first, and keeps the
    // item and the processing instruction in their order.
    note = altova::CSchemaString("new");
    EXPECT_EQ(Xml(note), "<qmx>new<item/><?t d?></qmx>");
}

TEST(Frame, DerivedChain) {
    Cshape_derived_type derived;
    derived.Addid(altova::CSchemaString("D"));                 // from the root base
    derived.Addlevel(altova::CSchemaInt(3));                   // from the middle base
    derived.Addflag(Cbool_type("OUI"));                        // its own
    EXPECT_EQ(derived.Getlevel().GetValue(), 3);
    // The copy takes the base part of the wrapper, but what it designates is the same element, so
    // the id set through derived is read here.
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
        // This moves current to the child just placed, so the next pass nests one level deeper.
        // The child wrapper ends with the pass, but its node stays in the tree.
        current = child;
    }
    current.Adddepth(altova::CSchemaLong(int64_t{depth}));
    EXPECT_NO_THROW(root.AdjustPrefix());
    int levels = 0;
    Cshape_nest_type walk = root.Getnest();
    for (; walk.Hasnest(); walk = walk.Getnest()) {
        ++levels;
    }
    // The walk counts steps from one nest to the next, so 30000 nested elements give 29999. It
    // stops on the innermost, the one that carries the depth attribute or element read next.
    EXPECT_EQ(levels, depth - 1);
    EXPECT_EQ(walk.Getdepth().GetValue(), depth);

    std::string text = Xml(root);
    QMX_mapping::CQMX_mappingDoc doc;
    Cshape_root_type loaded(doc.LoadFromString(text));
    Cshape_root_type other;
    Cshape_nest_type imported = loaded.Getnest();
    other.Addnest(imported);  // another document: copied in
    // The source root held nothing but the nest, so equal text shows that loading and copying kept
    // all 30000 levels and the innermost value.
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
    // The item is added after derived was placed, so the adjustment has a member two levels below
    // the root to reach.
    derived.Additem(inner);
    std::string before = Xml(root);
    EXPECT_NO_THROW(root.AdjustPrefix());
    EXPECT_EQ(Xml(root), before);  // nothing to change in a document without namespaces
    Cshape_root_type none(nullptr);
    // A wrapper built on a null pointer can be made and asked for its node, but operations that
    // need an element throw instead of treating it as empty.
    EXPECT_THROW(none.AdjustPrefix(), altova::CAltovaException);
    EXPECT_THROW(none.GetitemCount(), altova::CAltovaException);
}

// In a document with namespaces, the members are the nodes of no namespace:
// nodes of a namespace that bear a member's name are neither read nor
// adjusted, not even one without a prefix under a declaration of its
// namespace, and the members themselves stay as they are.
TEST(Frame, PrefixAdjustmentInADocumentWithNamespaces) {
    // The p: nodes share their local names with real members and hold other values: p:age is 1
    // where age is 40, and p:item has code NON where item has OUI. A lookup by local name alone
    // would show up in the checks at the end.
    const std::string text =
        "<qmx xmlns:p=\"urn:p\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:type=\"shape_root_type\" p:age=\"1\" age=\"40\"><p:item code=\"NON\"/>"
        "<item code=\"OUI\" p:code=\"x\"><quantity>3</quantity><p:quantity>4</p:quantity></item>"
        "<derived xmlns:q=\"urn:p\" id=\"D\"><level>2</level></derived></qmx>";
    QMX_mapping::CQMX_mappingDoc doc;
    Cshape_root_type root(doc.LoadFromString(text));
    xercesc::DOMNode* element = root.GetDOMNode();
    xercesc::DOMDocument* document = element->getOwnerDocument();
    // This element has a namespace but no prefix, so its qualified name is exactly that of the
    // member item. The id attribute set next on derived is the same kind of trap.
    element->appendChild(document->createElementNS(u"urn:p", u"item"));
    static_cast<xercesc::DOMElement*>(root.Getderived().GetDOMNode())
        ->setAttributeNS(u"urn:p", u"id", u"ns");
    const std::string before = Xml(root);
    // Without this check the test could pass for the wrong reason: the added element must really
    // be in the saved text, with its own declaration and no prefix, before the texts are compared.
    ASSERT_NE(before.find("<item xmlns=\"urn:p\"/>"), std::string::npos) << before;
    root.AdjustPrefix();
    EXPECT_EQ(Xml(root), before);
    EXPECT_EQ(root.Getage().GetValue(), 40);
    // Three children have the local name item: p:item, the plain one and the one appended through
    // the DOM. The plain one alone counts as a member.
    EXPECT_EQ(root.GetitemCount(), 1);
    EXPECT_EQ(root.Getitem().Getcode().GetValue(), "OUI");
    EXPECT_EQ(root.Getitem().Getquantity().GetValue(), 3);
    EXPECT_EQ(root.Getderived().Getid().GetValue(), "D");
}

TEST(Frame, ShapesMetadata) {
    using namespace QMX_shapes::meta;
    EXPECT_EQ(SkippedMemberCount(), 1);
    EXPECT_STREQ(SkippedMembers()[0].type, "Cshape_not_described");
    EXPECT_EQ(SkippedClassCount(), 1);
    EXPECT_EQ(FindClass("Cshape_orphan_type"), nullptr);
    const ClassInfo* root = FindClass("Cshape_root_type");
    // FindClass gives null for a name it does not hold, as the line above shows with the orphan
    // class, so the test has to stop here before root is dereferenced.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->memberCount, 17);
    // The stem is the part used in accessor names, as in Addsystem2, and xmlName is what goes in
    // the document. Code that looks nodes up must use the second.
    EXPECT_STREQ(root->members[3].stem, "system2");
    EXPECT_STREQ(root->members[3].xmlName, "system");
    const ClassInfo* letter = FindClass("CshapeLetterType");
    EXPECT_TRUE(letter->anonymous);
    EXPECT_EQ(letter->kind, ClassKind::Simple);
    EXPECT_EQ(letter->group, -1);
    // The field names the nearest base. Cshape_base_type, to which a derived object also converts,
    // does not appear here.
    EXPECT_STREQ(FindClass("Cshape_derived_type")->base, "Cshape_middle_type");
    EXPECT_TRUE(FindClass("Cshape_unqualified_type")->unqualified);
    EXPECT_EQ(FindClass("Cshape_note_type")->kind, ClassKind::Mixed);
}

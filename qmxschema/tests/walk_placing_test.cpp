// The walk hosts use over a list (Has, Get, then GetNext with the current
// object) while each current object is placed into another list: once
// placed, the object designates the placed node, which is no occurrence of
// the list walked, so GetNext refuses it with the kit's error and the host
// learns that its walk went wrong, instead of a part of the list copied
// without a word. Taking the next object before placing the current one
// places the whole list. What the walk left in the host's hands reads its
// own node after the target document was released.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cmodeles_stock_type.h"
#include "switch_guard.h"

using namespace QMX_mapping;

namespace {

// Two lists in one document: the one walked, then an empty one.
const char kSource[] =
    "<x><modeles_stock><modele_financier code=\"ACTIONS\"/><modele_financier code=\"CEL\"/>"
    "<modele_financier code=\"LEP\"/></modeles_stock><modeles_stock/></x>";
const char kTarget[] = "<modeles_stock><modele_financier code=\"LIVRET_A\"/></modeles_stock>";

Cmodeles_stock_type List(const altova::CNode& top, int index) {
    return Cmodeles_stock_type(top.InternalGetAt(altova::CNode::Element, "", "modeles_stock", index));
}

std::string Codes(Cmodeles_stock_type& list) {
    std::string codes;
    for (int i = 0; i < list.Getmodele_financierCount(); ++i) {
        codes += list.Getmodele_financierAt(i).Getcode().GetValue() + ",";
    }
    return codes;
}

struct Placing {
    const char* name;
    const char* target;  // the target document; null: the source's empty list
    std::function<void(Cmodeles_stock_type&, Cmodele_financier_type&)> place;
    // What the host's walk leaves when it places the current object first,
    // then when it takes the next object first: the source's codes, the
    // target's.
    const char* refusedSource;
    const char* refusedTarget;
    const char* wholeSource;
    const char* wholeTarget;
};

const Placing kPlacings[] = {
    {"added into another document", kTarget,
     [](Cmodeles_stock_type& list, Cmodele_financier_type& item) { list.Addmodele_financier(item); },
     "ACTIONS,CEL,LEP,", "LIVRET_A,ACTIONS,", "ACTIONS,CEL,LEP,", "LIVRET_A,ACTIONS,CEL,LEP,"},
    {"inserted at 0 into another document", kTarget,
     [](Cmodeles_stock_type& list, Cmodele_financier_type& item) { list.Insertmodele_financierAt(item, 0); },
     "ACTIONS,CEL,LEP,", "ACTIONS,LIVRET_A,", "ACTIONS,CEL,LEP,", "LEP,CEL,ACTIONS,LIVRET_A,"},
    {"added under another list of the same document", nullptr,
     [](Cmodeles_stock_type& list, Cmodele_financier_type& item) { list.Addmodele_financier(item); },
     "CEL,LEP,", "ACTIONS,", "", "ACTIONS,CEL,LEP,"},
};

struct Outcome {
    std::string refusal;
    int placed = 0;
    std::string source;
    std::string target;
    std::string held;  // the code of the object the walk left, read once the target document went
};

// The host's walk, placing each current object into the target; nextFirst:
// the next object is taken before the current one is placed.
Outcome Walk(const Placing& how, bool nextFirst) {
    Outcome out;
    CQMX_mappingDoc sourceDoc;
    const altova::CNode top(sourceDoc.LoadFromString(kSource));
    Cmodeles_stock_type source = List(top, 0);
    Cmodele_financier_type held(static_cast<xercesc::DOMNode*>(nullptr));
    {
        CQMX_mappingDoc targetDoc;
        Cmodeles_stock_type target =
            how.target == nullptr ? List(top, 1) : Cmodeles_stock_type(targetDoc.LoadFromString(how.target));
        try {
            if (source.Hasmodele_financier()) {
                Cmodele_financier_type current = source.Getmodele_financier();
                // bounded: a walk that wanders into the target could go round it
                while (current.GetDOMNode() != nullptr && out.placed < 10) {
                    Cmodele_financier_type next(static_cast<xercesc::DOMNode*>(nullptr));
                    if (nextFirst) next = source.GetNextmodele_financier(current);
                    held = current;
                    how.place(target, current);
                    ++out.placed;
                    current = nextFirst ? next : source.GetNextmodele_financier(current);
                    held = current;
                }
            }
        } catch (const altova::CAltovaException& e) {
            out.refusal = e.GetInfo();
        }
        out.target = Codes(target);
    }
    out.source = Codes(source);
    out.held = held.GetDOMNode() == nullptr ? "(no node)" : held.Getcode().GetValue();
    return out;
}

}  // namespace

TEST(WalkPlacing, GetNextRefusesAnObjectPlacedIntoAnotherList) {
    SwitchGuard on(true);
    for (const Placing& how : kPlacings) {
        SCOPED_TRACE(how.name);
        const Outcome refused = Walk(how, false);
        EXPECT_EQ(refused.refusal, altova::messages::kNotAnOccurrence);
        EXPECT_EQ(refused.placed, 1);
        EXPECT_EQ(refused.source, how.refusedSource);
        EXPECT_EQ(refused.target, how.refusedTarget);
        EXPECT_EQ(refused.held, "ACTIONS");  // the placed object, in the target

        const Outcome whole = Walk(how, true);
        EXPECT_EQ(whole.refusal, "");
        EXPECT_EQ(whole.placed, 3);
        EXPECT_EQ(whole.source, how.wholeSource);
        EXPECT_EQ(whole.target, how.wholeTarget);
        EXPECT_EQ(whole.held, "(no node)");
    }
}

// What the tests of the schema classes share: reading the generated metadata
// (classes of a description file, their shape, class and member facts), the
// xsi:type a class writes, and saving and reloading a document as callers do.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <xercesc/dom/DOMElement.hpp>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/meta.h"
#include "altova/node.h"

namespace qmxschema::test {

using qmxschema::metadata::ClassInfo;
using qmxschema::metadata::ClassKind;
using qmxschema::metadata::MemberInfo;
using qmxschema::metadata::MemberRole;

constexpr int kUnbounded = 2147483647;
constexpr int kNoGroup = -1;
constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// ---- attributes of a node -----------------------------------------------

inline std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

// The attribute's text (ASCII in these tests), "<absent>" when there is none.
inline std::string AttributeOf(const altova::CNode& node, const char* name, const char* ns = "") {
    auto* element = static_cast<xercesc::DOMElement*>(node.GetDOMNode());
    std::u16string wideNs = Wide(ns), wideName = Wide(name);
    const XMLCh* uri = wideNs.empty() ? nullptr : wideNs.c_str();
    if (!element->hasAttributeNS(uri, wideName.c_str())) {
        return "<absent>";
    }
    const XMLCh* value = element->getAttributeNS(uri, wideName.c_str());
    return std::string(value, value + std::char_traits<XMLCh>::length(value));
}

inline std::string XsiTypeOf(const altova::CNode& node) { return AttributeOf(node, "type", kXsiNamespace); }

inline void WriteAttribute(altova::CNode& node, const char* name, const char* text) {
    static_cast<xercesc::DOMElement*>(node.GetDOMNode())->setAttribute(Wide(name).c_str(), Wide(text).c_str());
}

// What SetXsiType writes on a fresh element wrapped in C.
template <class C>
std::string XsiOf() {
    altova::CNode scratch;
    C object(scratch.GetDOMNode());
    object.SetXsiType();
    return XsiTypeOf(object);
}

// ---- the classes of a description file ------------------------------------

inline std::vector<const ClassInfo*> ClassesOf(const char* file) {
    std::vector<const ClassInfo*> found;
    for (int i = 0; i < QMX_mapping::meta::ClassCount(); ++i) {
        if (std::strcmp(QMX_mapping::meta::Classes()[i].file, file) == 0) {
            found.push_back(&QMX_mapping::meta::Classes()[i]);
        }
    }
    return found;
}

struct Shape {
    int classes = 0;
    int complex = 0;
    int simple = 0;
    int mixed = 0;
    int members = 0;
    int attributes = 0;
    int elements = 0;  // members of simple content
    int nodes = 0;     // members that are classes of their own
    int groups[3] = {0, 0, 0};
    int complexMaxOne = 0;    // complex elements occurring at most once
    int complexRepeated = 0;  // complex elements that may occur more than once
    std::vector<std::string> unqualified;
};

inline Shape ShapeOf(const char* file) {
    Shape shape;
    for (const ClassInfo* c : ClassesOf(file)) {
        ++shape.classes;
        shape.complex += c->kind == ClassKind::Complex ? 1 : 0;
        shape.simple += c->kind == ClassKind::Simple ? 1 : 0;
        shape.mixed += c->kind == ClassKind::Mixed ? 1 : 0;
        shape.members += c->memberCount;
        if (c->group >= 0) {
            ++shape.groups[c->group];
        }
        if (c->unqualified) {
            shape.unqualified.push_back(c->name);
        }
        for (int m = 0; m < c->memberCount; ++m) {
            shape.attributes += c->members[m].role == MemberRole::Attr ? 1 : 0;
            shape.elements += c->members[m].role == MemberRole::Elem ? 1 : 0;
            shape.nodes += c->members[m].role == MemberRole::Node ? 1 : 0;
            if (c->members[m].role == MemberRole::Node) {
                ++(c->members[m].maxCount > 1 ? shape.complexRepeated : shape.complexMaxOne);
            }
        }
    }
    return shape;
}

// ---- facts checked one by one, each named -----------------------------------

struct IntFact {
    const char* what;
    int actual;
    int expected;
};

struct TextFact {
    const char* what;
    std::string actual;
    const char* expected;
};

inline void ExpectFacts(const std::vector<IntFact>& ints, const std::vector<TextFact>& texts) {
    for (const IntFact& f : ints) {
        EXPECT_EQ(f.actual, f.expected) << f.what;
    }
    for (const TextFact& f : texts) {
        EXPECT_EQ(f.actual, f.expected) << f.what;
    }
}

// ---- what the description says of a class and of a member --------------------

// A class line. A class is anonymous exactly when its name is "C" + xsi + "Type".
struct ClassFact {
    const char* name;
    const char* xsi;
    ClassKind kind;
    int group;  // kNoGroup: no GetGroupType
    const char* base;
    const char* simpleType;
    int ownMembers;
    bool unqualified = false;
};

// A member line.
struct MemberFact {
    const char* className;
    const char* stem;
    const char* xmlName;
    MemberRole role;
    const char* type;
    int minCount;
    int maxCount;
};

inline const MemberInfo* FindMember(const ClassInfo& info, const char* stem) {
    for (int i = 0; i < info.memberCount; ++i) {
        if (std::strcmp(info.members[i].stem, stem) == 0) {
            return &info.members[i];
        }
    }
    return nullptr;
}

inline void ExpectClass(const ClassFact& fact) {
    SCOPED_TRACE(fact.name);
    const ClassInfo* info = QMX_mapping::meta::FindClass(fact.name);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->xsiName, fact.xsi);
    EXPECT_EQ(info->kind, fact.kind);
    EXPECT_EQ(info->group, fact.group);
    EXPECT_STREQ(info->base, fact.base);
    EXPECT_EQ(info->unqualified, fact.unqualified);
    EXPECT_STREQ(info->simpleType, fact.simpleType);
    EXPECT_EQ(info->memberCount, fact.ownMembers);
    EXPECT_EQ(info->anonymous, std::string(fact.name) == std::string("C") + fact.xsi + "Type");
}

inline void ExpectMember(const MemberFact& fact) {
    SCOPED_TRACE(std::string(fact.className) + "::" + fact.stem);
    const ClassInfo* info = QMX_mapping::meta::FindClass(fact.className);
    ASSERT_NE(info, nullptr);
    const MemberInfo* member = FindMember(*info, fact.stem);
    ASSERT_NE(member, nullptr);
    EXPECT_STREQ(member->xmlName, fact.xmlName);
    EXPECT_EQ(member->role, fact.role);
    EXPECT_STREQ(member->type, fact.type);
    EXPECT_EQ(member->minCount, fact.minCount);
    EXPECT_EQ(member->maxCount, fact.maxCount);
}

inline void ExpectClasses(const std::vector<ClassFact>& facts) {
    for (const ClassFact& fact : facts) {
        ExpectClass(fact);
    }
}

inline void ExpectMembers(const std::vector<MemberFact>& facts) {
    for (const MemberFact& fact : facts) {
        ExpectMember(fact);
    }
}

// ---- documents saved and read back ------------------------------------------

// The tree under `root` as callers save it: Latin-1, with the declaration, as
// element `rootName`.
inline std::string Save(QMX_mapping::CQMX_mappingDoc& doc, altova::CNode& root, const char* rootName,
                        bool prettyPrint = false) {
    doc.SetEncoding("ISO-8859-1");
    doc.SetRootElementName("", rootName);
    return doc.SaveToString(root, prettyPrint, true);
}

// `text` loaded again with validation on, its root expected to be `rootName`.
inline xercesc::DOMNode* Reload(QMX_mapping::CQMX_mappingDoc& doc, const std::string& text, const char* rootName) {
    doc.EnableValidation(true);
    doc.SetRootElementName("", rootName);
    return doc.LoadFromString(text);
}

}  // namespace qmxschema::test

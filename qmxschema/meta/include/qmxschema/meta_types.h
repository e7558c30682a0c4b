// The shape of the metadata table that the generator writes for every run
// (QMX_mapping::meta for the schema): what the description said, per class
// and per value type.
#pragma once

#include <string>

namespace qmxschema::metadata {

enum class ClassKind { Complex, Mixed, Simple };
enum class MemberRole { Attr, Elem, Node };
enum class ValueKind { Simple, Enumeration };

struct MemberInfo {
    MemberRole role;
    const char* stem;     // accessor stem (system2)
    const char* xmlName;  // XML local name (system)
    const char* type;     // value type word or class name, frame class name, or "any"
    int minCount;
    int maxCount;         // 2147483647 when unbounded
};

struct ClassInfo {
    const char* name;     // Cmessage_type
    const char* xsiName;  // what SetXsiType writes
    ClassKind kind;
    bool anonymous;       // name == "C" + xsiName + "Type"
    const char* base;     // "" when the class derives from altova::CNode
    int group;            // GetGroupType constant, -1 when the class has none
    bool unqualified;     // element members adjusted with false
    const char* simpleType;  // content value type of a simple-content class, else ""
    const MemberInfo* members;
    int memberCount;
    const char* file;     // description file
};

struct SkippedMember {
    const char* className;
    const char* stem;
    const char* type;     // the class that is not described
};

struct ValueTypeInfo {
    const char* name;
    ValueKind kind;
    const char* base;     // kit word, base simple type or base enumeration ("string" for plain ones)
    const char* kit;      // the kit word the type rests on
    const char* const* values;  // enumerations: values in table order
    int valueCount;
    // Builds a value of the class from the text with its C-string constructor
    // (which validates while the switch is on) and gives its text form.
    std::string (*fromText)(const char* text);
};

}  // namespace qmxschema::metadata

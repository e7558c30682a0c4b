// Documents whose DOCTYPE declares markup in its internal subset, for the
// readers built on the binding kit (the kit itself, the mapping manager, the
// study exchange): every declaration is refused before parsing, with the
// kit's message at the DOCTYPE; a bare DOCTYPE, or a subset of comments and
// processing instructions only, loads.
//
// The attribute defaults are the costly ones: declared once, they are added
// to every element of that name, so that a small text makes millions of
// attributes, beyond the limits the kit counts in the text.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "suite/hostile_xml.h"

namespace suite::test {

struct DoctypeXml {
    const char* name;
    std::string (*text)(const std::string& root);
    // The kit's whole message, "" for a document that loads.
    const char* refusal;
};

inline void PrintTo(const DoctypeXml& document, std::ostream* out) { *out << document.name; }

namespace doctype {

// <!ATTLIST element p:x0 CDATA "v" ... > with count defaults, prefix p: when given.
inline std::string AttributeDefaults(const std::string& element, int count, const std::string& prefix = "") {
    std::string list = "<!ATTLIST " + element;
    for (int i = 0; i < count; ++i) {
        list += " " + prefix + "x" + std::to_string(i) + " CDATA \"v\"";
    }
    return list + ">";
}

inline std::string Doctype(const std::string& root, const std::string& subset) {
    return "<!DOCTYPE " + root + " [" + subset + "]>";
}

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

}  // namespace doctype

inline const std::vector<DoctypeXml>& DoctypeXmlDocuments() {
    using doctype::AttributeDefaults;
    using doctype::Doctype;
    using hostile::Repeat;
    static const std::vector<DoctypeXml> documents = {
        // 23 KB: 1 000 defaults on each of 2 000 elements make 2 000 000 attributes
        {"defaults_on_2000_elements",
         [](const std::string& r) {
             return Doctype(r, AttributeDefaults("a", 1000)) + "<" + r + ">" + Repeat("<a/>", 2000) + "</" + r + ">";
         },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        // prefixed defaults under a namespace declaration, on a chain 2 000 deep:
        // namespace work the text does not show
        {"prefixed_defaults_on_a_chain",
         [](const std::string& r) {
             return Doctype(r, AttributeDefaults("a", 1000, "xsi:")) + "<" + r + " xmlns:xsi=\"" + doctype::kXsi +
                    "\">" + Repeat("<a>", 2000) + Repeat("</a>", 2000) + "</" + r + ">";
         },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        // one beyond the attributes an element may have, all of them defaults
        {"defaults_beyond_the_limit",
         [](const std::string& r) { return Doctype(r, AttributeDefaults(r, 1001)) + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        {"attribute_without_default",
         [](const std::string& r) { return Doctype(r, "<!ATTLIST " + r + " a CDATA #IMPLIED>") + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        {"after_declaration_and_comment",
         [](const std::string& r) {
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                    Doctype(r, "<!-- ]> --><?pi ]>?>" + AttributeDefaults(r, 1)) + "<" + r + "/>";
         },
         "XML error at line 2, column 1: the DOCTYPE declares attributes, which are not accepted"},
        {"element_declaration",
         [](const std::string& r) { return Doctype(r, "<!ELEMENT " + r + " ANY>") + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares elements, which are not accepted"},
        {"notation_declaration",
         [](const std::string& r) { return Doctype(r, "<!NOTATION n SYSTEM \"n\">") + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares notations, which are not accepted"},
        {"entity_after_comment",
         [](const std::string& r) { return Doctype(r, "\n  <!-- x -->\n  <!ENTITY e 'v'>") + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"parameter_entity_reference",
         [](const std::string& r) { return Doctype(r, "%p;") + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares markup, which is not accepted"},
        // ---- these load ----
        {"bare", [](const std::string& r) { return "<!DOCTYPE " + r + ">\n<" + r + "/>"; }, ""},
        {"comments_only",
         [](const std::string& r) { return Doctype(r, " <!-- <!ATTLIST a x CDATA 'v'> --> <?pi d?>\n") + "<" + r + "/>"; },
         ""},
    };
    return documents;
}

}  // namespace suite::test

// Hostile and large XML documents, one table for every XML reader of the
// suite (the binding kit, the mapping manager, the transformer, the study
// exchange). Each entry makes its text around a root element whose name the
// reader chooses, so that a reader that checks its root sees the one it wants.
//
// Sizes stay modest (at most about 1.5 MB) so that a table test runs quickly
// under the sanitizers; a reader is expected to finish every document in a
// time and memory linear in its size.
#pragma once

#include <string>
#include <vector>

namespace suite::test {

enum class XmlOutcome {
    Loads,            // well formed and within the limits: parsed (the reader may still
                      // refuse its content by its own rules)
    RefusedEntities,  // the DOCTYPE declares entities: refused before any expansion
    RefusedLimit,     // beyond a documented limit (depth, attributes per element)
    Malformed,        // not well formed, or bytes the declared encoding cannot carry
};

inline bool IsRefused(XmlOutcome outcome) { return outcome != XmlOutcome::Loads; }

inline const char* OutcomeName(XmlOutcome outcome) {
    switch (outcome) {
        case XmlOutcome::Loads: return "loads";
        case XmlOutcome::RefusedEntities: return "refused (entities)";
        case XmlOutcome::RefusedLimit: return "refused (limit)";
        case XmlOutcome::Malformed: return "malformed";
    }
    return "?";
}

struct HostileXml {
    const char* name;
    std::string (*text)(const std::string& root);
    XmlOutcome outcome;
};

namespace hostile {

inline std::string Repeat(const std::string& piece, int count) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

// <root> then depth nested <a>, closed or not.
inline std::string Nested(const std::string& root, int depth, bool closed = true) {
    return "<" + root + ">" + Repeat("<a>", depth) + (closed ? Repeat("</a>", depth) : "") +
           (closed ? "</" + root + ">" : "");
}

// <root><e a0="0" a1="1" .../></root>
inline std::string Attributes(const std::string& root, int count) {
    std::string element = "<e";
    for (int i = 0; i < count; ++i) {
        element += " a" + std::to_string(i) + "=\"" + std::to_string(i % 10) + "\"";
    }
    return "<" + root + ">" + element + "/></" + root + ">";
}

inline std::string Wrapped(const std::string& root, const std::string& content) {
    return "<" + root + ">" + content + "</" + root + ">";
}

}  // namespace hostile

// The documents, in a fixed order.
inline const std::vector<HostileXml>& HostileXmlDocuments() {
    using hostile::Repeat;
    using hostile::Wrapped;
    static const std::vector<HostileXml> documents = {
        // ---- depth ----
        {"deep_5000", [](const std::string& r) { return hostile::Nested(r, 5000); },
         XmlOutcome::Loads},
        {"deep_200000", [](const std::string& r) { return hostile::Nested(r, 200000); },
         XmlOutcome::RefusedLimit},
        {"deep_200000_unclosed",
         [](const std::string& r) { return hostile::Nested(r, 200000, false); },
         XmlOutcome::RefusedLimit},
        // nested 15 000 deep, then 100 000 empty elements at the bottom
        {"deep_then_wide",
         [](const std::string& r) {
             return "<" + r + ">" + Repeat("<a>", 15000) + Repeat("<b/>", 100000) +
                    Repeat("</a>", 15000) + "</" + r + ">";
         },
         XmlOutcome::Loads},
        // the same with namespaces, which parsers resolve through every open element
        {"deep_then_wide_with_namespaces",
         [](const std::string& r) {
             return "<" + r + " xmlns:n=\"urn:n\">" + Repeat("<n:a>", 15000) +
                    Repeat("<n:b/>", 100000) + Repeat("</n:a>", 15000) + "</" + r + ">";
         },
         XmlOutcome::RefusedLimit},
        // ---- width ----
        {"attributes_500", [](const std::string& r) { return hostile::Attributes(r, 500); },
         XmlOutcome::Loads},
        {"attributes_50000", [](const std::string& r) { return hostile::Attributes(r, 50000); },
         XmlOutcome::RefusedLimit},
        {"siblings_20000", [](const std::string& r) { return Wrapped(r, Repeat("<s v=\"1\"/>", 20000)); },
         XmlOutcome::Loads},
        {"long_attribute_256k",
         [](const std::string& r) {
             return "<" + r + " v=\"" + std::string(256 * 1024, 'x') + "\"/>";
         },
         XmlOutcome::Loads},
        {"long_text_256k",
         [](const std::string& r) { return Wrapped(r, std::string(256 * 1024, 'y')); },
         XmlOutcome::Loads},
        // ---- DOCTYPE ----
        {"doctype_bare", [](const std::string& r) { return "<!DOCTYPE " + r + ">" + Wrapped(r, ""); },
         XmlOutcome::Loads},
        {"doctype_external_id_never_fetched",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " SYSTEM \"http://127.0.0.1:9/none.dtd\">" + Wrapped(r, "");
         },
         XmlOutcome::Loads},
        {"doctype_subset_without_entities",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " [<!ELEMENT " + r + " ANY>]>" + Wrapped(r, "");
         },
         XmlOutcome::Loads},
        // a 10 KB entity used 1 000 times: 10 MB once expanded
        {"entity_amplification",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " [<!ENTITY big \"" + std::string(10 * 1024, 'z') + "\">]>" +
                    Wrapped(r, Repeat("&big;", 1000));
         },
         XmlOutcome::RefusedEntities},
        {"entity_billion_laughs",
         [](const std::string& r) {
             std::string subset = "<!ENTITY l0 \"lol\">";
             for (int i = 1; i < 10; ++i) {
                 subset += "<!ENTITY l" + std::to_string(i) + " \"" +
                           Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
             }
             return "<!DOCTYPE " + r + " [" + subset + "]>" + Wrapped(r, "&l9;");
         },
         XmlOutcome::RefusedEntities},
        {"entity_small_internal",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " [<!ENTITY n \"nom\">]>" + Wrapped(r, "&n;");
         },
         XmlOutcome::RefusedEntities},
        {"entity_external_file",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
                    Wrapped(r, "&x;");
         },
         XmlOutcome::RefusedEntities},
        {"entity_parameter_external",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + " [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>" +
                    Wrapped(r, "");
         },
         XmlOutcome::RefusedEntities},
        {"entity_declared_across_lines",
         [](const std::string& r) {
             return "<!DOCTYPE " + r + "\n[\n  <!ENTITY\tv 'x'>\n]>" + Wrapped(r, "&v;");
         },
         XmlOutcome::RefusedEntities},
        // ---- references and bytes ----
        {"predefined_and_character_references",
         [](const std::string& r) { return Wrapped(r, "&amp;&lt;&gt;&quot;&apos;&#233;&#x20AC;"); },
         XmlOutcome::Loads},
        {"comment_and_processing_instruction",
         [](const std::string& r) { return "<!-- c --><?pi data?>" + Wrapped(r, "<!-- x --><?p d?>"); },
         XmlOutcome::Loads},
        {"latin1_declared",
         [](const std::string& r) {
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Wrapped(r, "été");
         },
         XmlOutcome::Loads},
        {"undeclared_entity", [](const std::string& r) { return Wrapped(r, "&nope;"); },
         XmlOutcome::Malformed},
        {"control_byte_in_text", [](const std::string& r) { return Wrapped(r, "a\x01" "b"); },
         XmlOutcome::Malformed},
        {"control_character_reference", [](const std::string& r) { return Wrapped(r, "a&#1;b"); },
         XmlOutcome::Malformed},
        {"nul_byte", [](const std::string& r) { return Wrapped(r, std::string("a\0b", 3)); },
         XmlOutcome::Malformed},
        {"invalid_utf8", [](const std::string& r) { return Wrapped(r, "\xC3\x28\xFF"); },
         XmlOutcome::Malformed},
        {"latin1_byte_undeclared", [](const std::string& r) { return Wrapped(r, "\xE9"); },
         XmlOutcome::Malformed},
        {"duplicate_attribute", [](const std::string& r) { return "<" + r + " a=\"1\" a=\"2\"/>"; },
         XmlOutcome::Malformed},
        {"truncated", [](const std::string& r) { return "<" + r + "><a x=\"1\""; },
         XmlOutcome::Malformed},
        {"two_roots", [](const std::string& r) { return Wrapped(r, "") + Wrapped(r, ""); },
         XmlOutcome::Malformed},
        {"empty", [](const std::string&) { return std::string(); }, XmlOutcome::Malformed},
        {"not_xml", [](const std::string&) { return std::string("{\"json\": true}"); },
         XmlOutcome::Malformed},
    };
    return documents;
}

}  // namespace suite::test

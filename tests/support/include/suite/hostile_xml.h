// Hostile and large XML documents, one table for every XML reader of the
// suite (the binding kit, the mapping manager, the transformer, the study
// exchange). Each entry makes its text around a root element whose name the
// reader chooses, so that a reader that checks its root sees the one it wants.
//
// Sizes stay modest (at most about 1.5 MB) so that a table test runs quickly
// under the sanitizers; a reader is expected to finish every document in a
// time and memory linear in its size. Each document also comes at a scale: at
// scale 2 its repeated parts repeat twice as often (the others stay as they
// are), so that a test can compare the work a reader does at two sizes.
//
// The documents with a DOCTYPE are also a table of their own, with the
// binding kit's whole message for each (DoctypeXmlDocuments), for the readers
// that report it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace suite::test {

enum class XmlOutcome {
    Loads,            // well formed and within the limits: parsed (the reader may still
                      // refuse its content by its own rules)
    RefusedDoctype,   // the DOCTYPE's internal subset declares something (entities, attribute
                      // defaults, elements, notations, a parameter entity reference): refused
                      // before parsing, so that nothing is expanded and no default added
    RefusedLimit,     // beyond a documented limit (depth, attributes per element)
    Malformed,        // not well formed, or bytes the declared encoding cannot carry
    RefusedEncoding,  // written in or declaring an encoding outside UTF-8, US-ASCII,
                      // ISO-8859-1 and Windows-1252: refused before any parsing
};

inline bool IsRefused(XmlOutcome outcome) { return outcome != XmlOutcome::Loads; }

inline const char* OutcomeName(XmlOutcome outcome) {
    switch (outcome) {
        case XmlOutcome::Loads: return "loads";
        case XmlOutcome::RefusedDoctype: return "refused (DOCTYPE)";
        case XmlOutcome::RefusedLimit: return "refused (limit)";
        case XmlOutcome::Malformed: return "malformed";
        case XmlOutcome::RefusedEncoding: return "refused (encoding)";
    }
    return "?";
}

struct HostileXml {
    const char* name;
    std::string (*make)(const std::string& root, int scale);
    XmlOutcome outcome;
    std::string text(const std::string& root, int scale = 1) const { return make(root, scale); }
};

// GoogleTest shows a document by its name (in --gtest_list_tests and in
// failures), never by the bytes of the entry, which hold addresses.
inline void PrintTo(const HostileXml& document, std::ostream* out) { *out << document.name; }

// A document with a DOCTYPE, and how the binding kit answers it.
struct DoctypeXml {
    const char* name;  // at most 30 characters: it names the tests of every reader
    std::string (*make)(const std::string& root, int scale);
    // The kit's whole message, "" for a document that loads.
    const char* refusal;
    std::string text(const std::string& root, int scale = 1) const { return make(root, scale); }
};

inline void PrintTo(const DoctypeXml& document, std::ostream* out) { *out << document.name; }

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

// A root holding count empty <a/>: after 2 000 defaults of <a>, about 150 KB
// that a parser reading the defaults takes minutes over.
inline std::string ManyDefaulted(const std::string& root, int count) {
    return Wrapped(root, Repeat("<a/>", count));
}

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";

// ---- hostile shapes in encodings the readers do not accept ----

// What a reader that misread the encoding would let through.
enum class Shape {
    Entity,      // a DOCTYPE declaring an entity that 200 references expand to 200 KB
    Deep,        // 60 000 nested elements
    Attributes,  // 1 500 attributes on one element
};

enum class Form {
    Utf16Le,                 // no byte order mark: 3C 00 3F 00
    Utf16Be,                 // 00 3C 00 3F
    Utf16LeUndeclared,       // no mark and no declaration: 3C 00 xx 00
    Utf16BeUndeclared,       // 00 3C 00 xx
    Utf16LeMark,             // FF FE
    Utf16BeMark,             // FE FF
    Ucs4Le,                  // 3C 00 00 00
    Ucs4Be,                  // 00 00 00 3C
    Ebcdic,                  // 4C 6F A7 94
    Utf7Declared,            // ASCII bytes declaring UTF-7
    Utf8MarkDeclaresLatin1,  // a UTF-8 byte order mark, then a declaration of ISO-8859-1
};

inline std::string DeclaredName(Form form) {
    switch (form) {
        case Form::Ucs4Le:
        case Form::Ucs4Be: return "ISO-10646-UCS-4";
        case Form::Ebcdic: return "IBM037";
        case Form::Utf7Declared: return "UTF-7";
        case Form::Utf8MarkDeclaresLatin1: return "ISO-8859-1";
        case Form::Utf16LeUndeclared:
        case Form::Utf16BeUndeclared: return "";
        default: return "UTF-16";
    }
}

// The shape as ASCII text at a scale, starting with its XML declaration
// (none when declared is empty).
inline std::string ShapeText(Shape shape, const std::string& root, const std::string& declared, int scale) {
    std::string text = declared.empty() ? "" : "<?xml version=\"1.0\" encoding=\"" + declared + "\"?>";
    switch (shape) {
        case Shape::Entity:
            return text + "<!DOCTYPE " + root + " [<!ENTITY big \"" + std::string(1024, 'z') + "\">]>" +
                   Wrapped(root, Repeat("&big;", 200 * scale));
        case Shape::Deep: return text + Nested(root, 60000 * scale);
        case Shape::Attributes: return text + Attributes(root, 1500 * scale);
    }
    return text;
}

// One ASCII character in EBCDIC (code page 037); '?' for those the shapes do not use.
inline char Ebcdic(char c) {
    if (c >= 'a' && c <= 'i') return static_cast<char>(0x81 + (c - 'a'));
    if (c >= 'j' && c <= 'r') return static_cast<char>(0x91 + (c - 'j'));
    if (c >= 's' && c <= 'z') return static_cast<char>(0xA2 + (c - 's'));
    if (c >= 'A' && c <= 'I') return static_cast<char>(0xC1 + (c - 'A'));
    if (c >= 'J' && c <= 'R') return static_cast<char>(0xD1 + (c - 'J'));
    if (c >= 'S' && c <= 'Z') return static_cast<char>(0xE2 + (c - 'S'));
    if (c >= '0' && c <= '9') return static_cast<char>(0xF0 + (c - '0'));
    static const char kFrom[] = " .<&!;-/%_>?:'=\"[]";
    static const unsigned char kTo[] = {0x40, 0x4B, 0x4C, 0x50, 0x5A, 0x5E, 0x60, 0x61, 0x6C,
                                        0x6D, 0x6E, 0x6F, 0x7A, 0x7D, 0x7E, 0x7F, 0xBA, 0xBB};
    for (std::size_t i = 0; i + 1 < sizeof kFrom; ++i) {
        if (kFrom[i] == c) return static_cast<char>(kTo[i]);
    }
    return static_cast<char>(0x6F);
}

// ASCII text written in the form.
inline std::string InForm(Form form, const std::string& ascii) {
    std::string out;
    auto wide = [&](int width, bool bigEndian) {
        for (char c : ascii) {
            std::string unit(static_cast<std::size_t>(width), '\0');
            unit[bigEndian ? unit.size() - 1 : 0] = c;
            out += unit;
        }
    };
    switch (form) {
        case Form::Utf16LeMark: out = "\xFF\xFE"; [[fallthrough]];
        case Form::Utf16Le:
        case Form::Utf16LeUndeclared: wide(2, false); break;
        case Form::Utf16BeMark: out = "\xFE\xFF"; [[fallthrough]];
        case Form::Utf16Be:
        case Form::Utf16BeUndeclared: wide(2, true); break;
        case Form::Ucs4Le: wide(4, false); break;
        case Form::Ucs4Be: wide(4, true); break;
        case Form::Ebcdic:
            for (char c : ascii) out += Ebcdic(c);
            break;
        case Form::Utf8MarkDeclaresLatin1: out = "\xEF\xBB\xBF" + ascii; break;
        case Form::Utf7Declared: out = ascii; break;
    }
    return out;
}

template <Form F, Shape S>
std::string EncodedShape(const std::string& root, int scale) {
    return InForm(F, ShapeText(S, root, DeclaredName(F), scale));
}

}  // namespace hostile

// The documents with a DOCTYPE, in a fixed order. Every declaration is
// refused before parsing, at the DOCTYPE; a bare DOCTYPE, one with an
// external identifier (never fetched), or a subset of comments and
// processing instructions only, loads. The attribute defaults are the costly
// ones: declared once, they are added to every element of that name, so that
// a small text makes millions of attributes, beyond the limits a reader counts
// in the text.
inline const std::vector<DoctypeXml>& DoctypeXmlDocuments() {
    using hostile::AttributeDefaults;
    using hostile::Doctype;
    using hostile::Repeat;
    using hostile::Wrapped;
    static const std::vector<DoctypeXml> documents = {
        // ---- these load ----
        {"doctype_bare",
         [](const std::string& r, int s) { return "<!DOCTYPE " + r + ">\n" + Wrapped(r, Repeat("<a/>", s - 1)); }, ""},
        {"doctype_external_id",
         [](const std::string& r, int s) {
             return "<!DOCTYPE " + r + " SYSTEM \"http://127.0.0.1:9/none.dtd\">" + Wrapped(r, Repeat("<a/>", s - 1));
         },
         ""},
        {"doctype_subset_comment_only",
         [](const std::string& r, int s) {
             return Doctype(r, Repeat("<!-- no declaration -->", s)) + Wrapped(r, "");
         },
         ""},
        {"doctype_comments_and_pi",
         [](const std::string& r, int s) {
             return Doctype(r, Repeat(" <!-- <!ATTLIST a x CDATA 'v'> --> <?pi d?>\n", s)) + "<" + r + "/>";
         },
         ""},
        // ---- attribute defaults ----
        // 23 KB: 1 000 defaults on each of 2 000 elements make 2 000 000 attributes
        {"defaults_on_2000_elements",
         [](const std::string& r, int s) {
             return Doctype(r, AttributeDefaults("a", 1000 * s)) + Wrapped(r, Repeat("<a/>", 2000 * s));
         },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        // prefixed defaults under a namespace declaration, on a chain 2 000 deep:
        // namespace work the text does not show
        {"prefixed_defaults_on_a_chain",
         [](const std::string& r, int s) {
             return Doctype(r, AttributeDefaults("a", 1000 * s, "xsi:")) + "<" + r + " xmlns:xsi=\"" +
                    hostile::kXsi + "\">" + Repeat("<a>", 2000 * s) + Repeat("</a>", 2000 * s) + "</" + r + ">";
         },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        // one beyond the attributes an element may have, all of them defaults
        {"defaults_beyond_the_limit",
         [](const std::string& r, int s) { return Doctype(r, AttributeDefaults(r, 1001 * s)) + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        {"attribute_without_default",
         [](const std::string& r, int s) {
             return Doctype(r, Repeat("<!ATTLIST " + r + " a CDATA #IMPLIED>", s)) + "<" + r + "/>";
         },
         "XML error at line 1, column 1: the DOCTYPE declares attributes, which are not accepted"},
        {"after_declaration_and_comment",
         [](const std::string& r, int s) {
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" +
                    Doctype(r, Repeat("<!-- ]> --><?pi ]>?>", s) + AttributeDefaults(r, s)) + "<" + r + "/>";
         },
         "XML error at line 2, column 1: the DOCTYPE declares attributes, which are not accepted"},
        // ---- other declarations ----
        {"subset_without_entities",
         [](const std::string& r, int s) { return Doctype(r, "<!ELEMENT " + r + " ANY>") + Wrapped(r, Repeat("<a/>", s - 1)); },
         "XML error at line 1, column 1: the DOCTYPE declares elements, which are not accepted"},
        {"notation_declaration",
         [](const std::string& r, int s) {
             return Doctype(r, Repeat("<!NOTATION n SYSTEM \"n\">", s)) + "<" + r + "/>";
         },
         "XML error at line 1, column 1: the DOCTYPE declares notations, which are not accepted"},
        {"parameter_entity_reference",
         [](const std::string& r, int s) { return Doctype(r, Repeat("%p;", s)) + "<" + r + "/>"; },
         "XML error at line 1, column 1: the DOCTYPE declares markup, which is not accepted"},
        // ---- entities ----
        // a 10 KB entity used 1 000 times: 10 MB once expanded
        {"entity_amplification",
         [](const std::string& r, int s) {
             return Doctype(r, "<!ENTITY big \"" + std::string(10 * 1024, 'z') + "\">") +
                    Wrapped(r, Repeat("&big;", 1000 * s));
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_billion_laughs",
         [](const std::string& r, int s) {
             std::string subset = "<!ENTITY l0 \"lol\">";
             for (int i = 1; i < 10; ++i) {
                 subset += "<!ENTITY l" + std::to_string(i) + " \"" +
                           Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
             }
             return Doctype(r, subset) + Wrapped(r, Repeat("&l9;", s));
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_small_internal",
         [](const std::string& r, int s) { return Doctype(r, "<!ENTITY n \"nom\">") + Wrapped(r, Repeat("&n;", s)); },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_external_file",
         [](const std::string& r, int s) {
             return Doctype(r, "<!ENTITY x SYSTEM \"file:///etc/passwd\">") + Wrapped(r, Repeat("&x;", s));
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_parameter_external",
         [](const std::string& r, int s) {
             return Doctype(r, "<!ENTITY % p SYSTEM \"file:///etc/passwd\"> " + Repeat("%p;", s)) + Wrapped(r, "");
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_declared_across_lines",
         [](const std::string& r, int s) {
             return "<!DOCTYPE " + r + "\n[\n  <!ENTITY\tv 'x'>\n]>" + Wrapped(r, Repeat("&v;", s));
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
        {"entity_after_comment",
         [](const std::string& r, int s) {
             return Doctype(r, Repeat("\n  <!-- x -->", s) + "\n  <!ENTITY e 'v'>") + "<" + r + "/>";
         },
         "XML error at line 1, column 1: the DOCTYPE declares entities, which are not accepted"},
    };
    return documents;
}

// The words of the XSL transformer for a DOCTYPE the kit refuses with
// refusal: the same declaration named in its own message.
inline std::string TransformerDoctypeRefusal(const std::string& refusal) {
    static const std::pair<const char*, const char*> kWords[] = {
        {"declares entities", "des entités"},   {"declares attributes", "des attributs"},
        {"declares elements", "des éléments"},  {"declares notations", "des notations"},
        {"declares markup", "du balisage"},
    };
    for (const auto& [kit, transformer] : kWords) {
        if (refusal.find(kit) != std::string::npos) {
            return std::string("Le flux d'entrée déclare ") + transformer + " dans son DOCTYPE : il est refusé.";
        }
    }
    return "(no DOCTYPE refusal in \"" + refusal + "\")";
}

// The rows before, one for each document with a DOCTYPE, then the rows after.
inline std::vector<HostileXml> AroundDoctypes(std::initializer_list<HostileXml> before,
                                              std::initializer_list<HostileXml> after) {
    std::vector<HostileXml> rows(before);
    for (const DoctypeXml& document : DoctypeXmlDocuments()) {
        rows.push_back({document.name, document.make,
                        *document.refusal == '\0' ? XmlOutcome::Loads : XmlOutcome::RefusedDoctype});
    }
    rows.insert(rows.end(), after);
    return rows;
}

// The documents, in a fixed order.
inline const std::vector<HostileXml>& HostileXmlDocuments() {
    using hostile::EncodedShape;
    using hostile::Form;
    using hostile::Repeat;
    using hostile::Shape;
    using hostile::Wrapped;
    static const std::vector<HostileXml> documents = AroundDoctypes({
        // ---- depth ----
        {"deep_5000", [](const std::string& r, int s) { return hostile::Nested(r, 5000 * s); },
         XmlOutcome::Loads},
        {"deep_200000", [](const std::string& r, int s) { return hostile::Nested(r, 200000 * s); },
         XmlOutcome::RefusedLimit},
        {"deep_200000_unclosed",
         [](const std::string& r, int s) { return hostile::Nested(r, 200000 * s, false); },
         XmlOutcome::RefusedLimit},
        // nested 15 000 deep, then 100 000 empty elements at the bottom
        {"deep_then_wide",
         [](const std::string& r, int s) {
             return "<" + r + ">" + Repeat("<a>", 15000 * s) + Repeat("<b/>", 100000 * s) +
                    Repeat("</a>", 15000 * s) + "</" + r + ">";
         },
         XmlOutcome::Loads},
        // the same with namespaces, which parsers resolve through every open element
        {"deep_then_wide_with_namespaces",
         [](const std::string& r, int s) {
             return "<" + r + " xmlns:n=\"urn:n\">" + Repeat("<n:a>", 15000 * s) +
                    Repeat("<n:b/>", 100000 * s) + Repeat("</n:a>", 15000 * s) + "</" + r + ">";
         },
         XmlOutcome::RefusedLimit},
        // ---- width ----
        // 1 000 at scale 2: the most an element may have
        {"attributes_500", [](const std::string& r, int s) { return hostile::Attributes(r, 500 * s); },
         XmlOutcome::Loads},
        {"attributes_50000", [](const std::string& r, int s) { return hostile::Attributes(r, 50000 * s); },
         XmlOutcome::RefusedLimit},
        {"siblings_20000",
         [](const std::string& r, int s) { return Wrapped(r, Repeat("<s v=\"1\"/>", 20000 * s)); },
         XmlOutcome::Loads},
        {"long_attribute_256k",
         [](const std::string& r, int s) {
             return "<" + r + " v=\"" + std::string(256 * 1024 * static_cast<std::size_t>(s), 'x') + "\"/>";
         },
         XmlOutcome::Loads},
        {"long_text_256k",
         [](const std::string& r, int s) {
             return Wrapped(r, std::string(256 * 1024 * static_cast<std::size_t>(s), 'y'));
         },
         XmlOutcome::Loads},
    }, {
        // ---- DOCTYPE: the documents of DoctypeXmlDocuments come here ----
        // Declarations behind a fault where a reader's look before parsing,
        // reading on as the grammar does, sees the inside of an instruction
        // or of a literal: a parser that went on after its first fault would
        // read them, and add 2 000 defaults to 30 000 elements.
        {"doctype_behind_a_broken_instruction",
         [](const std::string& r, int s) {
             return "<? " + hostile::Doctype(r, hostile::AttributeDefaults("a", 2000 * s)) +
                    hostile::ManyDefaulted(r, 30000 * s) + "<!--?>-->";
         },
         XmlOutcome::Malformed},
        {"doctype_subset_behind_a_quote",
         [](const std::string& r, int s) {
             return "<!DOCTYPE " + r + " \"[" + hostile::AttributeDefaults("a", 2000 * s) + "]>" +
                    hostile::ManyDefaulted(r, 30000 * s);
         },
         XmlOutcome::Malformed},
        // ---- references and bytes ----
        {"predefined_and_character_references",
         [](const std::string& r, int s) { return Wrapped(r, Repeat("&amp;&lt;&gt;&quot;&apos;&#233;&#x20AC;", s)); },
         XmlOutcome::Loads},
        {"comment_and_processing_instruction",
         [](const std::string& r, int s) { return "<!-- c --><?pi data?>" + Wrapped(r, Repeat("<!-- x --><?p d?>", s)); },
         XmlOutcome::Loads},
        {"latin1_declared",
         [](const std::string& r, int s) {
             return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Wrapped(r, Repeat("été", s));
         },
         XmlOutcome::Loads},
        // (the faults of a few bytes are the same at every scale)
        {"undeclared_entity", [](const std::string& r, int) { return Wrapped(r, "&nope;"); },
         XmlOutcome::Malformed},
        {"control_byte_in_text", [](const std::string& r, int) { return Wrapped(r, "a\x01" "b"); },
         XmlOutcome::Malformed},
        {"control_character_reference", [](const std::string& r, int) { return Wrapped(r, "a&#1;b"); },
         XmlOutcome::Malformed},
        {"nul_byte", [](const std::string& r, int) { return Wrapped(r, std::string("a\0b", 3)); },
         XmlOutcome::Malformed},
        {"invalid_utf8", [](const std::string& r, int) { return Wrapped(r, "\xC3\x28\xFF"); },
         XmlOutcome::Malformed},
        {"latin1_byte_undeclared", [](const std::string& r, int) { return Wrapped(r, "\xE9"); },
         XmlOutcome::Malformed},
        {"duplicate_attribute", [](const std::string& r, int) { return "<" + r + " a=\"1\" a=\"2\"/>"; },
         XmlOutcome::Malformed},
        {"truncated", [](const std::string& r, int) { return "<" + r + "><a x=\"1\""; },
         XmlOutcome::Malformed},
        {"two_roots", [](const std::string& r, int) { return Wrapped(r, "") + Wrapped(r, ""); },
         XmlOutcome::Malformed},
        {"empty", [](const std::string&, int) { return std::string(); }, XmlOutcome::Malformed},
        {"not_xml", [](const std::string&, int) { return std::string("{\"json\": true}"); },
         XmlOutcome::Malformed},
        // ---- encodings: the accepted ones ----
        {"utf8_bom",
         [](const std::string& r, int s) { return "\xEF\xBB\xBF" + Wrapped(r, Repeat("\xC3\xA9t\xC3\xA9", s)); },
         XmlOutcome::Loads},
        {"utf8_bom_declared",
         [](const std::string& r, int s) {
             return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
                    Wrapped(r, Repeat("\xC3\xA9t\xC3\xA9", s));
         },
         XmlOutcome::Loads},
        {"windows1252_declared",
         [](const std::string& r, int s) {
             return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + Wrapped(r, Repeat("€ été", s));
         },
         XmlOutcome::Loads},
        {"us_ascii_declared",
         [](const std::string& r, int s) {
             return "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + Wrapped(r, Repeat("ete", s));
         },
         XmlOutcome::Loads},
        // ---- encodings: hostile shapes in encodings that are refused ----
        {"utf16le_entity", &EncodedShape<Form::Utf16Le, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"utf16le_deep", &EncodedShape<Form::Utf16Le, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16le_attributes", &EncodedShape<Form::Utf16Le, Shape::Attributes>, XmlOutcome::RefusedEncoding},
        {"utf16be_entity", &EncodedShape<Form::Utf16Be, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"utf16be_deep", &EncodedShape<Form::Utf16Be, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16be_attributes", &EncodedShape<Form::Utf16Be, Shape::Attributes>, XmlOutcome::RefusedEncoding},
        {"utf16le_nodecl_entity", &EncodedShape<Form::Utf16LeUndeclared, Shape::Entity>,
         XmlOutcome::RefusedEncoding},
        {"utf16le_nodecl_deep", &EncodedShape<Form::Utf16LeUndeclared, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16le_nodecl_attributes", &EncodedShape<Form::Utf16LeUndeclared, Shape::Attributes>,
         XmlOutcome::RefusedEncoding},
        {"utf16be_nodecl_entity", &EncodedShape<Form::Utf16BeUndeclared, Shape::Entity>,
         XmlOutcome::RefusedEncoding},
        {"utf16be_nodecl_deep", &EncodedShape<Form::Utf16BeUndeclared, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16be_nodecl_attributes", &EncodedShape<Form::Utf16BeUndeclared, Shape::Attributes>,
         XmlOutcome::RefusedEncoding},
        {"utf16le_bom_entity", &EncodedShape<Form::Utf16LeMark, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"utf16le_bom_deep", &EncodedShape<Form::Utf16LeMark, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16le_bom_attributes", &EncodedShape<Form::Utf16LeMark, Shape::Attributes>,
         XmlOutcome::RefusedEncoding},
        {"utf16be_bom_entity", &EncodedShape<Form::Utf16BeMark, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"utf16be_bom_deep", &EncodedShape<Form::Utf16BeMark, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf16be_bom_attributes", &EncodedShape<Form::Utf16BeMark, Shape::Attributes>,
         XmlOutcome::RefusedEncoding},
        {"ucs4le_entity", &EncodedShape<Form::Ucs4Le, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"ucs4le_deep", &EncodedShape<Form::Ucs4Le, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"ucs4le_attributes", &EncodedShape<Form::Ucs4Le, Shape::Attributes>, XmlOutcome::RefusedEncoding},
        {"ucs4be_entity", &EncodedShape<Form::Ucs4Be, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"ucs4be_deep", &EncodedShape<Form::Ucs4Be, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"ucs4be_attributes", &EncodedShape<Form::Ucs4Be, Shape::Attributes>, XmlOutcome::RefusedEncoding},
        {"ebcdic_entity", &EncodedShape<Form::Ebcdic, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"ebcdic_deep", &EncodedShape<Form::Ebcdic, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"ebcdic_attributes", &EncodedShape<Form::Ebcdic, Shape::Attributes>, XmlOutcome::RefusedEncoding},
        {"utf7_entity", &EncodedShape<Form::Utf7Declared, Shape::Entity>, XmlOutcome::RefusedEncoding},
        {"utf7_deep", &EncodedShape<Form::Utf7Declared, Shape::Deep>, XmlOutcome::RefusedEncoding},
        {"utf7_attributes", &EncodedShape<Form::Utf7Declared, Shape::Attributes>,
         XmlOutcome::RefusedEncoding},
        {"bom_latin1_entity", &EncodedShape<Form::Utf8MarkDeclaresLatin1, Shape::Entity>,
         XmlOutcome::RefusedEncoding},
        {"bom_latin1_deep", &EncodedShape<Form::Utf8MarkDeclaresLatin1, Shape::Deep>,
         XmlOutcome::RefusedEncoding},
        {"bom_latin1_attributes",
         &EncodedShape<Form::Utf8MarkDeclaresLatin1, Shape::Attributes>, XmlOutcome::RefusedEncoding},
    });
    return documents;
}

// The hostile shapes in refused encodings alone (each reader's entry points
// check that they are refused before any parsing).
inline std::vector<HostileXml> EncodingShapeDocuments() {
    std::vector<HostileXml> shapes;
    for (const HostileXml& document : HostileXmlDocuments()) {
        if (document.outcome == XmlOutcome::RefusedEncoding) {
            shapes.push_back(document);
        }
    }
    return shapes;
}

}  // namespace suite::test

#include "xml_writer.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLChar.hpp>

#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <wyq/log.h>

#include "altova/exception.h"
#include "altova/text_codec.h"
#include "character_data.h"
#include "document_limits.h"
#include "namespace_scopes.h"
#include "wyqxmlin/encoding.h"

using xercesc::DOMNode;

namespace altova::detail {
namespace {

using View = std::u16string_view;

constexpr View kXmlnsUri = u"http://www.w3.org/2000/xmlns/";

// The DOM's names and texts are read in place: the tree outlives the writing
// (texts through character_data.h, as readers on other threads may read them).
View Str(const XMLCh* text) { return text == nullptr ? View() : View(text); }

// Characters written as they stand in text and in attribute values.
bool Plain(char32_t c) {
    return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"';
}

// Indentation stops growing at this depth (readers ignore it).
constexpr int kMaxIndent = 64;

// What the loader would refuse is refused here, before anything is written.
[[noreturn]] void CannotSave(const std::string& why) {
    throw CXmlException(0, "Cannot save the document: " + why);
}

std::string Quoted(View text) { return "\"" + text::FromUtf16(std::u16string(text).c_str()) + "\""; }

class Writer {
public:
    // highest: the highest character written as itself (others become
    // character references); 0x10FFFF for UTF-8.
    Writer(bool latin1, char32_t highest, bool prettyPrint)
        : m_latin1(latin1), m_highest(highest), m_pretty(prettyPrint) {}

    // Writes the element and everything below it, walking with an explicit
    // stack so that deeply nested trees cannot exhaust the call stack.
    // An empty rootName writes the root under its own name and namespace.
    void Tree(const DOMNode* root, View rootName, View rootNs) {
        struct Open {
            const DOMNode* next;  // next child to write
            View name;
            int depth;            // -1 inside mixed content
            bool indented;
        };
        std::vector<Open> open;
        auto start = [&](const DOMNode* element, View name, int depth, bool isRoot) {
            // Indented: content of elements (with comments and processing
            // instructions among them), never text, and never comments alone:
            // the indentation would read back as the element's text.
            bool hasElement = false;
            bool hasText = false;
            for (const DOMNode* c = element->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
                short type = c->getNodeType();
                hasElement = hasElement || type == DOMNode::ELEMENT_NODE;
                hasText = hasText || type == DOMNode::TEXT_NODE || type == DOMNode::CDATA_SECTION_NODE;
            }
            bool empty = StartTag(element, name, depth, isRoot, rootNs);
            if (empty) {
                return;
            }
            bool indented = m_pretty && hasElement && !hasText && depth >= 0;
            if (indented) {
                m_out += '\n';
            }
            open.push_back(Open{element->getFirstChild(), name, depth, indented});
        };
        m_rootRenamed = !rootName.empty();
        start(root, m_rootRenamed ? rootName : Str(root->getNodeName()), 0, true);
        while (!open.empty()) {
            Open& top = open.back();
            const DOMNode* child = top.next;
            if (child == nullptr) {
                if (top.indented) {
                    Indent(top.depth);
                }
                m_out += "</";
                Raw(top.name);
                m_out += '>';
                m_count.End();
                Newline(top.depth);
                m_ns.Close();
                open.pop_back();
                continue;
            }
            top.next = child->getNextSibling();
            int childDepth = top.indented ? top.depth + 1 : -1;
            if (child->getNodeType() == DOMNode::ELEMENT_NODE) {
                start(child, Str(child->getNodeName()), childDepth, false);
            } else {
                Leaf(child, childDepth);
            }
        }
    }

    // Writes <name attributes...> (or <name .../> for an element without
    // children, then true) and opens its namespace scope.
    bool StartTag(const DOMNode* element, View name, int depth, bool isRoot, View rootNs) {
        Indent(depth);
        m_out += '<';
        Name(name);
        xercesc::DOMNamedNodeMap* attributes = element->getAttributes();
        const XMLSize_t count = attributes->getLength();
        // Declarations already present as attributes are in scope for this element.
        m_ns.Open();
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* attr = attributes->item(i);
            if (Str(attr->getNamespaceURI()) == kXmlnsUri) {
                m_ns.Declared(DeclaredPrefix(attr), AttributeValue(attr, m_attributeValue));
            }
        }
        if (isRoot && m_rootRenamed) {
            m_ns.Element(u"", rootNs);
        } else {
            m_ns.Element(Str(element->getPrefix()), Str(element->getNamespaceURI()));
        }
        // The prefix of each attribute in a namespace, chosen before anything
        // is counted or written.
        m_prefixes.assign(count, nullptr);
        int written = 0;
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* attr = attributes->item(i);
            View uri = Str(attr->getNamespaceURI());
            if (uri == kXmlnsUri) {
                written += m_ns.Overridden(DeclaredPrefix(attr)) ? 0 : 1;
                continue;
            }
            if (!uri.empty()) {
                m_prefixes[i] = &m_ns.Attribute(Str(attr->getPrefix()), uri);
            }
            ++written;
        }
        bool empty = element->getFirstChild() == nullptr;
        std::string beyond = m_count.Element(empty, written + static_cast<int>(m_ns.Pending().size()));
        if (!beyond.empty()) {
            CannotSave(beyond);
        }
        for (XMLSize_t i = 0; i < count; ++i) {
            const DOMNode* attr = attributes->item(i);
            if (m_prefixes[i] != nullptr) {
                m_out += ' ';
                Name(*m_prefixes[i]);
                m_count.UsesNamespaces();
                m_out += ':';
                Name(Str(attr->getLocalName()));
            } else if (Str(attr->getNamespaceURI()) != kXmlnsUri || !m_ns.Overridden(DeclaredPrefix(attr))) {
                m_out += ' ';
                Name(Str(attr->getNodeName()));
            } else {
                continue;  // gives way to the element's own namespace
            }
            m_out += "=\"";
            Escaped(Carried(AttributeValue(attr, m_attributeValue),
                            [&] {
                                return u"element <" + std::u16string(name) + u"> attribute " +
                                       std::u16string(Str(attr->getNodeName()));
                            }),
                    true);
            m_out += '"';
        }
        for (const auto& [prefix, uri] : m_ns.Pending()) {
            m_count.UsesNamespaces();
            m_out += prefix.empty() ? " xmlns" : " xmlns:";
            Name(prefix);
            m_out += "=\"";
            Escaped(uri, true);
            m_out += '"';
        }
        m_ns.Written();
        if (empty) {
            m_out += "/>";
            Newline(depth);
            m_ns.Close();
            return true;
        }
        m_out += '>';
        return false;
    }

    // The text written, once it is known that the loader takes it whole.
    std::string Take() {
        std::string beyond = m_count.Work(m_out.size());
        if (!beyond.empty()) {
            CannotSave(beyond);
        }
        if (m_count.Namespaces() && !m_colonTarget.empty()) {
            CannotSave("the processing instruction target " + Quoted(m_colonTarget) +
                       " has a colon, which a document with namespaces cannot hold");
        }
        return std::move(m_out);
    }

    void Declaration(const std::string& encoding) {
        m_out += "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>";
        m_out += '\n';
    }

private:
    // depth -1: inside mixed content, no indentation.
    void Leaf(const DOMNode* node, int depth) {
        switch (node->getNodeType()) {
            case DOMNode::TEXT_NODE:
                Escaped(Carried(CharacterData(node), [node] { return Where(node); }), false);
                break;
            case DOMNode::CDATA_SECTION_NODE:
                CData(Carried(CharacterData(node), [node] { return Where(node); }));
                break;
            case DOMNode::COMMENT_NODE: {
                View comment = Carried(CharacterData(node), [node] { return Where(node); }, true);
                if (comment.find(u"--") != View::npos ||
                    (!comment.empty() && comment.back() == u'-')) {
                    CannotSave("a comment holds \"--\" or ends with \"-\"");
                }
                Indent(depth);
                m_out += "<!--";
                CommentText(comment, node);
                m_out += "-->";
                Newline(depth);
                break;
            }
            case DOMNode::PROCESSING_INSTRUCTION_NODE:
                ProcessingInstruction(node, depth);
                break;
            default:
                break;
        }
    }

    // <?target data?>, which the loader reads back as it stands: a target
    // other than xml, data that neither holds "?>" nor starts with white
    // space, no carriage return (line ends are read back as line feeds).
    void ProcessingInstruction(const DOMNode* node, int depth) {
        View target = Str(node->getNodeName());
        View data = Carried(CharacterData(node), [node] { return Where(node); });
        std::string what = "processing instruction <?" + text::FromUtf16(std::u16string(target).c_str()) + "?>";
        if (target.size() == 3 && (target[0] | 0x20) == u'x' && (target[1] | 0x20) == u'm' &&
            (target[2] | 0x20) == u'l') {
            CannotSave("the processing instruction target " + Quoted(target) + " is reserved");
        }
        if (data.find(u"?>") != View::npos) {
            CannotSave("the data of " + what + " holds \"?>\"");
        }
        if (!data.empty() && (data[0] == u' ' || data[0] == u'\t' || data[0] == u'\n')) {
            CannotSave("the data of " + what + " starts with white space");
        }
        if (data.find(u'\r') != View::npos) {
            CannotSave("the data of " + what + " holds a carriage return");
        }
        if (m_colonTarget.empty() && target.find(u':') != View::npos) {
            m_colonTarget = target;  // refused if the document turns out to use namespaces
        }
        Indent(depth);
        m_out += "<?";
        if (!Fits(target)) {
            Unfit("the name " + Quoted(target));
        }
        Raw(target);  // a target counts for no namespace
        if (!data.empty()) {
            m_out += ' ';
            Literal(data, what);
        }
        m_out += "?>";
        Newline(depth);
    }

    // The prefix an xmlns attribute declares; empty for the default namespace.
    static View DeclaredPrefix(const DOMNode* attr) {
        return Str(attr->getPrefix()).empty() ? View() : Str(attr->getLocalName());
    }

    void Indent(int depth) {
        if (m_pretty && depth >= 0) {
            m_out.append(static_cast<std::size_t>(depth < kMaxIndent ? depth : kMaxIndent), '\t');
        }
    }

    // "element <name>" for the element that holds node.
    static std::u16string Where(const DOMNode* node) {
        const DOMNode* parent = node->getParentNode();
        return u"element <" + std::u16string(parent != nullptr ? Str(parent->getNodeName()) : View()) + u">";
    }
    void Newline(int depth = 0) {
        if (m_pretty && depth >= 0) {
            m_out += '\n';
        }
    }

    static char32_t Next(View text, std::size_t& i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            char32_t low = text[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return c;
    }

    void Reference(char32_t c) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "&#%u;", static_cast<unsigned>(c));
        m_out += buffer;
    }

    void Encoded(char32_t c) {
        if (m_latin1) {
            if (c <= m_highest) {
                m_out += static_cast<char>(c);
            } else {
                Reference(c);
            }
            return;
        }
        if (c < 0x80) {
            m_out += static_cast<char>(c);
        } else if (c < 0x800) {
            m_out += static_cast<char>(0xC0 | (c >> 6));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            m_out += static_cast<char>(0xE0 | (c >> 12));
            m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            m_out += static_cast<char>(0xF0 | (c >> 18));
            m_out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // Whether XML can carry c (as Next gives it): not a C0 control other than
    // tab, LF and CR, a surrogate outside a pair, U+FFFE or U+FFFF.
    static bool Carries(char32_t c) {
        if (c < 0x20) {
            return c == '\t' || c == '\n' || c == '\r';
        }
        return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
    }

    // The position, from i on, of the first character XML cannot carry; the
    // size of the text when there is none.
    static std::size_t FirstUncarried(View text, std::size_t i) {
        for (; i < text.size(); ++i) {
            if (text[i] >= 0x20 && text[i] < 0xD800) {
                continue;  // the common case
            }
            const std::size_t at = i;
            if (!Carries(Next(text, i))) {
                return at;
            }
        }
        return i;
    }

    static const log4cxx::LoggerPtr& Logger() {
        static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("altova.xml");
        return logger;
    }

    // Control characters (which XML cannot carry) are written as spaces,
    // with one warning naming the element (and attribute) whose text held
    // them (where() gives that name, made only then). Other characters XML
    // cannot carry come from no byte string of the system: they refuse the
    // save, unless left for a comment to write (comment). The text given back
    // lasts until the next call.
    template <typename Where>
    View Carried(View text, const Where& where, bool comment = false) {
        std::size_t first = FirstUncarried(text, 0);
        if (first == text.size()) {
            return text;
        }
        m_carried.assign(text);
        bool controls = false;
        for (std::size_t i = first; i < m_carried.size(); i = FirstUncarried(m_carried, i + 1)) {
            if (m_carried[i] < 0x20) {
                m_carried[i] = u' ';
                controls = true;
            } else if (!comment) {
                char code[8];
                std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(m_carried[i]));
                CannotSave(text::FromUtf16(where().c_str()) + " holds a character XML cannot carry (U+" + code + ")");
            }
        }
        if (!controls) {
            return text;
        }
        WYQ_LOG(Logger(), log4cxx::Level::getWarn(),
                "Control characters in " + text::FromUtf16(where().c_str()) + " were written as spaces");
        return m_carried;
    }

    // A comment is no data: a character that cannot be written in it (one
    // the encoding lacks, where no character reference can stand, or one XML
    // cannot carry) is written as "?", with one warning.
    void CommentText(View text, const DOMNode* node) {
        bool replaced = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 0x80) {
                m_out += static_cast<char>(text[i]);
                continue;
            }
            char32_t c = Next(text, i);
            if (c > m_highest || !Carries(c)) {
                m_out += '?';
                replaced = true;
            } else {
                Encoded(c);
            }
        }
        if (replaced) {
            WYQ_LOG(Logger(), log4cxx::Level::getWarn(),
                    "Characters that cannot be written in a comment in " + text::FromUtf16(Where(node).c_str()) +
                        " were written as \"?\"");
        }
    }

    void Raw(View text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 0x80) {
                m_out += static_cast<char>(text[i]);
            } else {
                Encoded(Next(text, i));
            }
        }
    }

    // Text where a character reference would be read as it stands (the data
    // of a processing instruction): every character must be one the encoding
    // carries.
    void Literal(View text, const std::string& what) {
        if (!Fits(text)) {
            Unfit(what);
        }
        Raw(text);
    }

    // An element or attribute name, or a prefix.
    void Name(View name) {
        if (UsesNamespaces(name)) {
            m_count.UsesNamespaces();
        }
        if (!Fits(name)) {
            Unfit("the name " + Quoted(name));
        }
        Raw(name);
    }

    // Whether every character is written as itself.
    bool Fits(View text) const {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] < 0x80) {
                continue;
            }
            if (Next(text, i) > m_highest) {
                return false;
            }
        }
        return true;
    }

    [[noreturn]] static void Unfit(const std::string& what) {
        CannotSave(what + " has a character the encoding of the document cannot carry");
    }

    void Escaped(View text, bool attribute) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // runs of plain characters go in at once
            std::size_t run = i;
            while (run < text.size() && Plain(text[run])) {
                ++run;
            }
            if (run > i) {
                std::size_t at = m_out.size();
                m_out.resize(at + (run - i));
                for (std::size_t k = i; k < run; ++k) {
                    m_out[at + (k - i)] = static_cast<char>(text[k]);
                }
                i = run;
                if (i == text.size()) {
                    break;
                }
            }
            char32_t c = Next(text, i);
            if (c == '&') {
                m_out += "&amp;";
            } else if (c == '<') {
                m_out += "&lt;";
            } else if (c == '>') {
                m_out += "&gt;";
            } else if (attribute && c == '"') {
                m_out += "&quot;";
            } else if ((attribute && (c == '\t' || c == '\n')) || c == '\r') {
                Reference(c);  // kept through attribute and line-end normalisation
            } else {
                Encoded(c);
            }
        }
    }

    void CData(View text) {
        bool representable = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = Next(text, i);
            if (c > m_highest || c == '\r') {
                representable = false;
            }
        }
        if (!representable) {
            Escaped(text, false);  // a reference cannot stand inside a CDATA section
            return;
        }
        m_out += "<![CDATA[";
        std::size_t start = 0;
        std::size_t end;
        while ((end = text.find(u"]]>", start)) != View::npos) {
            Raw(text.substr(start, end + 2 - start));
            m_out += "]]><![CDATA[";
            start = end + 2;
        }
        Raw(text.substr(start));
        m_out += "]]>";
    }

    bool m_latin1;
    char32_t m_highest;
    bool m_pretty;
    bool m_rootRenamed = false;  // written under the caller's name, not its own
    std::string m_out;
    LimitCount m_count;  // what the loader counts
    std::u16string m_carried;  // a text whose control characters became spaces
    std::u16string m_attributeValue;  // the value of an attribute of several texts
    std::u16string m_colonTarget;  // the first processing instruction target with a colon
    NamespaceScopes m_ns;
    std::vector<const std::u16string*> m_prefixes;  // per attribute of the start tag: its prefix, if in a namespace
};

}  // namespace

std::string WriteXml(const xercesc::DOMElement* root, const std::u16string& rootName,
                     const std::u16string& rootNamespace, const std::string& encoding,
                     bool prettyPrint, bool writeDeclaration) {
    // The names the loader reads: the writer's declaration must name one.
    wyq::xmlin::Encoding named = wyq::xmlin::Encoding::Utf8;
    if (!wyq::xmlin::EncodingNamed(encoding, named) ||
        (named != wyq::xmlin::Encoding::Latin1 && named != wyq::xmlin::Encoding::Utf8)) {
        throw CXmlException(0, "Unsupported encoding: " + encoding);
    }
    // The caller names the root by a local name in a namespace, declared as
    // the default one: a name with a prefix would need that prefix declared
    // for a namespace, which the caller has not given (a text that does not
    // load), and the namespaces reserved to xml and xmlns cannot be the
    // default one.
    if (!rootName.empty() && !xercesc::XMLChar1_0::isValidNCName(rootName.c_str(), rootName.size())) {
        CannotSave("the root name " + Quoted(rootName) + " is not an XML name without a prefix");
    }
    if (!rootName.empty() && (rootNamespace == kXmlnsUri || rootNamespace == kXmlUri)) {
        CannotSave("the root namespace " + Quoted(rootNamespace) + " cannot be declared as the default one");
    }
    bool latin1 = named == wyq::xmlin::Encoding::Latin1;
    // Without a declaration the loader reads UTF-8: ISO-8859-1 text then
    // keeps to ASCII, with references for the rest.
    char32_t highest = !latin1 ? 0x10FFFF : writeDeclaration ? 0xFF : 0x7F;
    Writer writer(latin1, highest, prettyPrint);
    if (writeDeclaration) {
        writer.Declaration(encoding);
    }
    writer.Tree(root, rootName, rootNamespace);
    return writer.Take();
}

}  // namespace altova::detail

#include "prescan.h"

#include <cstring>
#include <sstream>

#include "altova/exception.h"

namespace altova::detail {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    bool Run() {
        if (StartsWith("\xEF\xBB\xBF")) {
            Advance(3);
        }
        if (m_pos < m_text.size() && m_text[m_pos] != '<' && !Blank(m_text[m_pos])) {
            Fail("the text does not start as an XML document in an accepted encoding");
        }
        if (StartsWith("<?xml") && m_pos + 5 < m_text.size() && Blank(m_text[m_pos + 5])) {
            Declaration();
        }
        unsigned long long budget =
            kNestingWorkBase + kNestingWorkPerByte * static_cast<unsigned long long>(m_text.size());
        int depth = 0;
        unsigned long long work = 0;
        while (m_pos < m_text.size()) {
            std::size_t lt = m_text.find('<', m_pos);
            if (lt == std::string::npos) {
                break;
            }
            Advance(lt - m_pos);
            if (StartsWith("<!--")) {
                SkipPast("-->", 4);
            } else if (StartsWith("<?")) {
                SkipPast("?>", 2);
            } else if (StartsWith("<![CDATA[")) {
                SkipPast("]]>", 9);
            } else if (StartsWith("<!DOCTYPE")) {
                Doctype();
            } else if (StartsWith("</")) {
                --depth;
                std::size_t end = m_text.find('>', m_pos);
                end = end == std::string::npos ? m_text.size() : end;
                m_namespaces = m_namespaces ||
                               std::memchr(m_text.data() + m_pos, ':', end - m_pos) != nullptr;
                SkipPast(">", 2);
            } else {
                std::size_t line = m_line;
                std::size_t column = Column();
                Advance(1);
                int attributes = 0;
                bool empty = Tag(attributes);
                if (!empty && ++depth > kMaxDepth) {
                    Fail("elements are nested deeper than " + std::to_string(kMaxDepth) + " levels",
                         line, column);
                }
                if (attributes > kMaxAttributesPerElement) {
                    Fail("an element has more than " + std::to_string(kMaxAttributesPerElement) +
                             " attributes",
                         line, column);
                }
                work += static_cast<unsigned long long>(depth < 1 ? 1 : depth) *
                        static_cast<unsigned long long>(1 + attributes);
                if (m_namespaces && work > budget) {
                    Fail("elements are nested too deeply for the size of the document", line,
                         column);
                }
            }
        }
        return m_namespaces;
    }

private:
    bool StartsWith(const char* prefix) const {
        return m_text.compare(m_pos, std::strlen(prefix), prefix) == 0;
    }

    std::size_t Column() const { return m_pos - m_lineStart + 1; }

    void Advance(std::size_t count) {
        std::size_t end = m_pos + count < m_text.size() ? m_pos + count : m_text.size();
        for (; m_pos < end; ++m_pos) {
            if (m_text[m_pos] == '\n') {
                ++m_line;
                m_lineStart = m_pos + 1;
            }
        }
    }

    // Moves past the next occurrence of end, looking from `from` bytes on.
    void SkipPast(const char* end, std::size_t from) {
        std::size_t found = m_text.find(end, m_pos + from);
        Advance(found == std::string::npos ? m_text.size() - m_pos
                                           : found + std::strlen(end) - m_pos);
    }

    // After '<' of a start tag: to the end of the tag, counting the quoted
    // values; true for an empty-element tag.
    bool Tag(int& attributes) {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '"' || c == '\'') {
                ++attributes;
                std::size_t close = m_text.find(c, m_pos + 1);
                Advance(close == std::string::npos ? m_text.size() - m_pos : close + 1 - m_pos);
                continue;
            }
            if (c == ':' || (c == 'x' && StartsWith("xmlns"))) {
                m_namespaces = true;
            }
            if (c == '>') {
                bool empty = m_pos > 0 && m_text[m_pos - 1] == '/';
                Advance(1);
                return empty;
            }
            if (c == '<') {
                return false;  // not well formed: the parser says where
            }
            Advance(1);
        }
        return false;
    }

    // <?xml ... encoding="..."?>: only ASCII-compatible encodings, so that
    // this scan reads the same characters as the parser.
    void Declaration() {
        std::size_t end = m_text.find("?>", m_pos);
        std::string declaration = m_text.substr(m_pos, end == std::string::npos ? 200 : end - m_pos);
        std::size_t at = declaration.find("encoding");
        if (at != std::string::npos) {
            std::size_t quote = declaration.find_first_of("\"'", at);
            if (quote != std::string::npos) {
                std::size_t close = declaration.find(declaration[quote], quote + 1);
                std::string name = Upper(declaration.substr(
                    quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1));
                static const char* const kAccepted[] = {
                    "UTF-8",      "UTF8",         "US-ASCII", "ASCII", "ISO-8859-1", "ISO8859-1",
                    "ISO_8859-1", "LATIN1",       "L1",       "WINDOWS-1252", "CP1252"};
                bool accepted = false;
                for (const char* candidate : kAccepted) {
                    accepted = accepted || name == candidate;
                }
                if (!accepted) {
                    Advance(at);
                    Fail("the encoding \"" + name + "\" is not accepted");
                }
            }
        }
        SkipPast("?>", 2);
    }

    // <!DOCTYPE name [external id] [internal subset]>: the internal subset
    // may hold comments, processing instructions and quoted literals; an
    // entity declaration anywhere in it refuses the document.
    void Doctype() {
        std::size_t line = m_line;
        std::size_t column = Column();
        Advance(9);
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == '"' || c == '\'') {
                SkipQuoted(c);
            } else if (c == '[') {
                Advance(1);
                Subset(line, column);
            } else if (c == '>') {
                Advance(1);
                return;
            } else {
                Advance(1);
            }
        }
    }

    void Subset(std::size_t line, std::size_t column) {
        while (m_pos < m_text.size()) {
            char c = m_text[m_pos];
            if (c == ']') {
                Advance(1);
                return;
            }
            if (c == '"' || c == '\'') {
                SkipQuoted(c);
            } else if (StartsWith("<!--")) {
                SkipPast("-->", 4);
            } else if (StartsWith("<?")) {
                SkipPast("?>", 2);
            } else if (StartsWith("<!ENTITY")) {
                Fail("the DOCTYPE declares entities, which are not accepted", line, column);
            } else {
                Advance(1);
            }
        }
    }

    void SkipQuoted(char quote) {
        std::size_t close = m_text.find(quote, m_pos + 1);
        Advance(close == std::string::npos ? m_text.size() - m_pos : close + 1 - m_pos);
    }

    [[noreturn]] void Fail(const std::string& what) const { Fail(what, m_line, Column()); }

    [[noreturn]] static void Fail(const std::string& what, std::size_t line, std::size_t column) {
        std::ostringstream message;
        message << "XML error at line " << line << ", column " << column << ": " << what;
        throw CXmlException(0, message.str());
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 1;
    std::size_t m_lineStart = 0;
    bool m_namespaces = false;
};

}  // namespace

bool Prescan(const std::string& text) { return Scanner(text).Run(); }

}  // namespace altova::detail

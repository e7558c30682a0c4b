#include "prescan.h"

#include <cstring>
#include <sstream>

#include "altova/exception.h"

namespace altova::detail {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    PrescanResult Run() {
        PrescanResult result;
        result.encoding = wyq::xmlin::DecideEncoding(m_text);
        if (!result.encoding.Accepted()) {
            Advance(result.encoding.at);
            Fail(wyq::xmlin::Why(result.encoding));
        }
        Advance(result.encoding.byteOrderMark);
        m_lineStart = m_pos;  // the mark is no character
        if (m_pos < m_text.size() && m_text[m_pos] != '<' && !Blank(m_text[m_pos])) {
            Fail("the text does not start as an XML document in an accepted encoding");
        }
        while (m_pos < m_text.size()) {
            std::size_t lt = m_text.find('<', m_pos);
            if (lt == std::string::npos) {
                break;
            }
            Advance(lt - m_pos);
            if (StartsWith("<!--")) {
                SkipPast("-->", 4);
            } else if (StartsWith("<?")) {
                SkipPast("?>", 2);  // the XML declaration too
            } else if (StartsWith("<![CDATA[")) {
                SkipPast("]]>", 9);
            } else if (StartsWith("<!DOCTYPE")) {
                Doctype();
            } else if (StartsWith("</")) {
                m_count.End();
                std::size_t end = m_text.find('>', m_pos);
                end = end == std::string::npos ? m_text.size() : end;
                if (std::memchr(m_text.data() + m_pos, ':', end - m_pos) != nullptr) {
                    m_count.UsesNamespaces();
                }
                SkipPast(">", 2);
            } else {
                std::size_t line = m_line;
                std::size_t column = Column();
                Advance(1);
                int attributes = 0;
                bool empty = Tag(attributes);
                std::string beyond = m_count.Element(empty, attributes);
                if (beyond.empty() && m_count.Namespaces()) {
                    beyond = m_count.Work(m_text.size());
                }
                if (!beyond.empty()) {
                    Fail(beyond, line, column);
                }
            }
        }
        // Namespaces first seen in an end tag count as well.
        std::string beyond = m_count.Work(m_text.size());
        if (!beyond.empty()) {
            Fail(beyond);
        }
        result.namespaces = m_count.Namespaces();
        return result;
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
            // the rule of UsesNamespaces, over the tag's text
            if (c == ':' || (c == 'x' && StartsWith("xmlns"))) {
                m_count.UsesNamespaces();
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
    LimitCount m_count;
};

}  // namespace

PrescanResult Prescan(const std::string& text) { return Scanner(text).Run(); }

}  // namespace altova::detail

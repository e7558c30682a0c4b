#include "prescan.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>

#include "altova/exception.h"
#include "wyqxmlin/doctype.h"

namespace altova::detail {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text), m_end(text.data() + text.size()) {}

    PrescanResult Run() {
        PrescanResult result;
        result.encoding = wyq::xmlin::DecideEncoding(m_text);
        if (!result.encoding.Accepted()) {
            Fail(wyq::xmlin::Why(result.encoding), At(result.encoding.at));
        }
        m_firstLine = At(result.encoding.byteOrderMark);  // the mark is no character
        const char* p = m_firstLine;
        if (p < m_end && *p != '<' && !Blank(*p)) {
            Fail("the text does not start as an XML document in an accepted encoding", p);
        }
        // Text between tags is skipped at memchr's speed; lines are counted
        // only for a message.
        for (const char* lt = Find(p, '<'); lt != m_end; lt = Find(p, '<')) {
            p = lt;
            if (StartsWith(p, "<!--")) {
                p = Past(p + 4, "-->");
            } else if (StartsWith(p, "<?")) {
                p = Past(p + 2, "?>");  // the XML declaration too
            } else if (StartsWith(p, "<![CDATA[")) {
                p = Past(p + 9, "]]>");
            } else if (wyq::xmlin::StartsDoctype(m_text, static_cast<std::size_t>(p - m_text.data()))) {
                p = Doctype(p);
            } else if (StartsWith(p, "</")) {
                m_count.End();
                const char* close = Find(p, '>');
                if (std::memchr(p, ':', static_cast<std::size_t>(close - p)) != nullptr) {
                    m_count.UsesNamespaces();
                }
                p = close == m_end ? m_end : close + 1;
            } else {
                const char* tag = p;
                int attributes = 0;
                bool empty = false;
                p = Tag(p + 1, attributes, empty);
                std::string beyond = m_count.Element(empty, attributes);
                if (beyond.empty() && m_count.Namespaces()) {
                    beyond = m_count.Work(m_text.size());
                }
                if (!beyond.empty()) {
                    Fail(beyond, tag);
                }
            }
        }
        // Namespaces first seen in an end tag count as well.
        std::string beyond = m_count.Work(m_text.size());
        if (!beyond.empty()) {
            Fail(beyond, p);
        }
        result.namespaces = m_count.Namespaces();
        return result;
    }

private:
    const char* At(std::size_t offset) const { return m_text.data() + std::min(offset, m_text.size()); }

    const char* Find(const char* from, char c) const {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(m_end - from));
        return found == nullptr ? m_end : static_cast<const char*>(found);
    }

    bool StartsWith(const char* p, std::string_view prefix) const {
        return static_cast<std::size_t>(m_end - p) >= prefix.size() &&
               std::memcmp(p, prefix.data(), prefix.size()) == 0;
    }

    // Just past the next occurrence of end at or after from (the end of the
    // text when there is none).
    const char* Past(const char* from, std::string_view end) const {
        if (from >= m_end) {
            return m_end;
        }
        std::string_view rest(from, static_cast<std::size_t>(m_end - from));
        std::size_t found = rest.find(end);
        return found == std::string_view::npos ? m_end : from + found + end.size();
    }

    const char* PastQuoted(const char* quote) const {
        const char* close = Find(quote + 1, *quote);
        return close == m_end ? m_end : close + 1;
    }

    // From after '<' of a start tag to just past its end, counting the quoted
    // values; empty for an empty-element tag.
    const char* Tag(const char* p, int& attributes, bool& empty) {
        while (p < m_end) {
            char c = *p;
            if (c == '"' || c == '\'') {
                ++attributes;
                p = PastQuoted(p);
                continue;
            }
            // the rule of UsesNamespaces, over the tag's text
            if (c == ':' || (c == 'x' && StartsWith(p, "xmlns"))) {
                m_count.UsesNamespaces();
            }
            if (c == '>') {
                empty = p > m_text.data() && p[-1] == '/';
                return p + 1;
            }
            if (c == '<') {
                return p;  // not well formed: the parser says where
            }
            ++p;
        }
        return p;
    }

    // <!DOCTYPE ...>: refused at its start when its internal subset declares
    // anything; else the text goes on after it.
    const char* Doctype(const char* doctype) const {
        const wyq::xmlin::DoctypeLook look =
            wyq::xmlin::LookAtDoctype(m_text, static_cast<std::size_t>(doctype - m_text.data()));
        if (look.declared != wyq::xmlin::Declared::Nothing) {
            Fail(Refusal(look.declared), doctype);
        }
        return At(look.end);
    }

    static std::string Refusal(wyq::xmlin::Declared declared) {
        switch (declared) {
            case wyq::xmlin::Declared::Entities: return "the DOCTYPE declares entities, which are not accepted";
            case wyq::xmlin::Declared::Attributes: return "the DOCTYPE declares attributes, which are not accepted";
            case wyq::xmlin::Declared::Elements: return "the DOCTYPE declares elements, which are not accepted";
            case wyq::xmlin::Declared::Notations: return "the DOCTYPE declares notations, which are not accepted";
            case wyq::xmlin::Declared::Markup:
            case wyq::xmlin::Declared::Nothing: break;
        }
        return "the DOCTYPE declares markup, which is not accepted";
    }

    // "XML error at line L, column C: what", the place worked out from the
    // start of the text (the byte order mark counting for no column).
    [[noreturn]] void Fail(const std::string& what, const char* where) const {
        const char* begin = m_text.data();
        std::size_t line = 1 + static_cast<std::size_t>(std::count(begin, where, '\n'));
        const char* lineStart = m_firstLine;
        for (const char* q = where; q > begin; --q) {
            if (q[-1] == '\n') {
                lineStart = q;
                break;
            }
        }
        if (lineStart > where) {
            lineStart = begin;
        }
        std::ostringstream message;
        message << "XML error at line " << line << ", column " << (where - lineStart + 1) << ": " << what;
        throw CXmlException(0, message.str());
    }

    const std::string& m_text;
    const char* const m_end;
    const char* m_firstLine = m_text.data();
    LimitCount m_count;
};

}  // namespace

PrescanResult Prescan(const std::string& text) { return Scanner(text).Run(); }

}  // namespace altova::detail

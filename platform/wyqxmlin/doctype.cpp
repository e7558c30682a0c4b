/*
 * Scans a DOCTYPE in one forward pass and reports the first declaration of its internal subset, or
 * where the DOCTYPE ends. LookAtDoctype walks the outer part and hands over to Subset at each '[';
 * Subset hands back either a declaration, which ends the look, or the offset after its ']', where
 * the outer walk resumes. Offsets count from the start of the whole text.
 */
#include "wyqxmlin/doctype.h"

#include "xml_blank.h"

#include <utility>

namespace wyq::xmlin {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kDoctype = "<!DOCTYPE"sv;

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    // The size test comes first because substr throws when its offset lies past the end; an offset
    // equal to the size gives an empty piece.
    return text.size() >= at && text.substr(at, prefix.size()) == prefix;
}

// Just past the next occurrence of close at or after from (the end of the
// text when there is none).
std::size_t Past(std::string_view text, std::size_t from, std::string_view close) {
    const std::size_t found = from >= text.size() ? std::string_view::npos : text.find(close, from);
    return found == std::string_view::npos ? text.size() : found + close.size();
}

Declared Declaration(std::string_view text, std::size_t at) {
    static constexpr std::pair<std::string_view, Declared> kKinds[] = {
        {"<!ENTITY"sv, Declared::Entities},
        {"<!ATTLIST"sv, Declared::Attributes},
        {"<!ELEMENT"sv, Declared::Elements},
        {"<!NOTATION"sv, Declared::Notations},
    };
    for (const auto& [keyword, kind] : kKinds) {
        if (StartsWith(text, at, keyword)) {
            return kind;
        }
    }
    return Declared::Markup;
}

// From just after the subset's '[': just past its ']', or what it declares.
DoctypeLook Subset(std::string_view text, std::size_t p) {
    while (p < text.size()) {
        const char c = text[p];
        if (c == ']') {
            return {Declared::Nothing, p + 1};
        }
        if (Blank(c)) {
            ++p;
        } else if (StartsWith(text, p, "<!--"sv)) {
            // The search starts after the opening four characters, so that the dashes of "<!-->"
            // are not taken for the closing ones.
            p = Past(text, p + 4, "-->"sv);
        } else if (StartsWith(text, p, "<?"sv)) {
            p = Past(text, p + 2, "?>"sv);
        } else {
            // The offset is that of the '<' or stray character itself: 13 in "<!DOCTYPE r
            // [<!ENTITY e 'v'>]>".
            return {Declaration(text, p), p};
        }
    }
    return {Declared::Nothing, p};
}

}  // namespace

bool StartsDoctype(std::string_view text, std::size_t at) { return StartsWith(text, at, kDoctype); }

DoctypeLook LookAtDoctype(std::string_view text, std::size_t at) {
    std::size_t p = at + kDoctype.size();
    while (p < text.size()) {
        const char c = text[p];
        if (c == '"' || c == '\'') {
            // The closing mark is the same quote character that opened the literal, so the other
            // kind of quote may stand inside it.
            p = Past(text, p + 1, std::string_view(&text[p], 1));
        } else if (c == '[') {
            const DoctypeLook subset = Subset(text, p + 1);
            if (subset.declared != Declared::Nothing) {
                return subset;
            }
            // The walk goes on after the ']' and not to the end, so in "[] [<!ENTITY" the second
            // bracket is searched too.
            p = subset.end;
        } else if (c == '>') {
            return {Declared::Nothing, p + 1};
        } else {
            ++p;
        }
    }
    return {Declared::Nothing, text.size()};
}

}  // namespace wyq::xmlin

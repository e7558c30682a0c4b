#include "wyqxmlin/encoding.h"

#include "xml_blank.h"

namespace wyq::xmlin {
namespace {

using namespace std::string_view_literals;

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

struct Listed {
    std::string_view name;  // upper case
    Encoding encoding;
};

constexpr Listed kListed[] = {
    {"UTF-8"sv, Encoding::Utf8},          {"UTF8"sv, Encoding::Utf8},
    {"US-ASCII"sv, Encoding::UsAscii},    {"ASCII"sv, Encoding::UsAscii},
    {"ISO-8859-1"sv, Encoding::Latin1},   {"ISO8859-1"sv, Encoding::Latin1},
    {"ISO_8859-1"sv, Encoding::Latin1},   {"LATIN1"sv, Encoding::Latin1},
    {"L1"sv, Encoding::Latin1},           {"WINDOWS-1252"sv, Encoding::Windows1252},
    {"CP1252"sv, Encoding::Windows1252},
};

struct Signature {
    std::string_view bytes;
    const char* encoding;
};

// Byte order marks of encodings the kit does not read, the four-byte ones
// first (FF FE 00 00 also starts with the mark of UTF-16LE).
constexpr Signature kForeignMarks[] = {
    {"\x00\x00\xFE\xFF"sv, "UCS-4BE"}, {"\xFF\xFE\x00\x00"sv, "UCS-4LE"},
    {"\x00\x00\xFF\xFE"sv, "UCS-4"},   {"\xFE\xFF\x00\x00"sv, "UCS-4"},
    {"\xFE\xFF"sv, "UTF-16BE"},        {"\xFF\xFE"sv, "UTF-16LE"},
};

// Without a mark, "<" or "<?" in encodings that are not ASCII-compatible.
constexpr Signature kForeignStarts[] = {
    {"\x00\x00\x00\x3C"sv, "UCS-4BE"},  {"\x3C\x00\x00\x00"sv, "UCS-4LE"},
    {"\x00\x00\x3C\x00"sv, "UCS-4"},    {"\x00\x3C\x00\x00"sv, "UCS-4"},
    {"\x00\x3C\x00\x3F"sv, "UTF-16BE"}, {"\x3C\x00\x3F\x00"sv, "UTF-16LE"},
    {"\x4C\x6F\xA7\x94"sv, "EBCDIC"},
};

// Without a mark or a signature above (text that starts with something
// other than "<?"), a wide encoding still shows a NUL among the first two
// bytes, which no accepted text holds: XML has no NUL character.
const char* WideWithoutSignature(std::string_view text) {
    if (text.size() < 2 || (text[0] != '\0' && text[1] != '\0')) {
        return nullptr;
    }
    const bool fourByteUnits = text.size() >= 4 && text[2] == '\0' && text[3] == '\0';
    if (text[0] != '\0') {
        return fourByteUnits ? "UCS-4LE" : "UTF-16LE";
    }
    if (text[1] != '\0') {
        return fourByteUnits ? "UCS-4" : "UTF-16BE";
    }
    return "UCS-4";
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF"sv;
constexpr std::size_t kQuotedLength = 40;

template <std::size_t N>
const char* Match(std::string_view text, const Signature (&signatures)[N]) {
    for (const Signature& signature : signatures) {
        if (text.substr(0, signature.bytes.size()) == signature.bytes) {
            return signature.encoding;
        }
    }
    return nullptr;
}

// The encoding declaration of the XML declaration that starts text, as the
// grammar has it: '<?xml' S 'version' Eq literal S 'encoding' Eq literal.
// Gives false when there is none (no declaration, or one without an
// encoding, or one too malformed to name one: the parser then refuses it).
bool DeclaredEncoding(std::string_view text, std::size_t& keyword, std::string_view& name) {
    if (text.substr(0, 5) != "<?xml"sv || text.size() < 6 || !Blank(text[5])) {
        return false;
    }
    std::size_t i = 5;
    auto blanks = [&] {
        std::size_t from = i;
        while (i < text.size() && Blank(text[i])) {
            ++i;
        }
        return i > from;
    };
    auto word = [&](std::string_view expected) {
        if (text.substr(i, expected.size()) != expected) {
            return false;
        }
        i += expected.size();
        return true;
    };
    // Eq, then a literal in single or double quotes (to the end of the text
    // when it is not closed).
    auto literal = [&](std::string_view& value) {
        blanks();
        if (!word("="sv)) {
            return false;
        }
        blanks();
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
            return false;
        }
        char quote = text[i++];
        std::size_t close = text.find(quote, i);
        close = close == std::string_view::npos ? text.size() : close;
        value = text.substr(i, close - i);
        i = close + 1;
        return true;
    };
    std::string_view version;
    blanks();
    if (!word("version"sv) || !literal(version) || !blanks()) {
        return false;
    }
    keyword = i;
    return word("encoding"sv) && literal(name);
}

}  // namespace

EncodingDecision DecideEncoding(std::string_view text) {
    EncodingDecision decision;
    if (const char* foreign = Match(text, kForeignMarks)) {
        decision.refused = foreign;
        return decision;
    }
    if (text.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
        decision.byteOrderMark = kUtf8Mark.size();
    } else if (const char* foreign = Match(text, kForeignStarts)) {
        decision.refused = foreign;
        return decision;
    } else if (const char* wide = WideWithoutSignature(text)) {
        decision.refused = wide;
        return decision;
    }
    std::size_t keyword = 0;
    std::string_view name;
    if (!DeclaredEncoding(text.substr(decision.byteOrderMark), keyword, name)) {
        return decision;  // UTF-8, with or without its mark
    }
    decision.declared = std::string(name);
    decision.at = decision.byteOrderMark + keyword;
    Encoding named = Encoding::Utf8;
    const bool listed = EncodingNamed(name, named);
    if (listed && (decision.byteOrderMark == 0 || named == Encoding::Utf8)) {
        decision.encoding = named;
        decision.at = 0;
        return decision;
    }
    decision.contradicted = listed;
    decision.refused = name.size() > kQuotedLength ? std::string(name.substr(0, kQuotedLength)) + "..."
                                                   : std::string(name);
    if (decision.refused.empty()) {
        decision.refused = "(empty name)";
    }
    return decision;
}

bool EncodingNamed(std::string_view name, Encoding& encoding) {
    for (const Listed& candidate : kListed) {
        if (SameName(name, candidate.name)) {
            encoding = candidate.encoding;
            return true;
        }
    }
    return false;
}

const char* ParserName(Encoding encoding) {
    switch (encoding) {
        case Encoding::UsAscii: return "US-ASCII";
        case Encoding::Latin1: return "ISO-8859-1";
        case Encoding::Windows1252: return "windows-1252";
        case Encoding::Utf8: break;
    }
    return "UTF-8";
}

std::string Why(const EncodingDecision& decision) {
    if (decision.contradicted) {
        return "the byte order mark says UTF-8 but the declaration names \"" + decision.refused + "\"";
    }
    return "the encoding \"" + decision.refused + "\" is not accepted";
}

}  // namespace wyq::xmlin

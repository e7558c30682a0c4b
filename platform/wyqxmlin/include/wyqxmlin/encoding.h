// The encoding of an XML text from outside, decided once, before any parser
// reads it, the way XML 1.0 Appendix F does: the byte order mark, else the
// first four bytes, then the encoding the XML declaration names. The look
// before parsing and the parser both go by this decision (the parser is told
// the encoding and skips the mark), so they read the same characters.
//
// Accepted: UTF-8, US-ASCII, ISO-8859-1 and Windows-1252, encodings in which
// every byte below 0x80 is the ASCII character, so that markup read as bytes
// is the markup the parser reads. Anything else (UTF-16, UCS-4, EBCDIC, any
// other name in the declaration, a UTF-8 mark with a declaration naming
// another encoding) is refused. UTF-16 and UCS-4 are recognised with or
// without a mark or a declaration (a NUL among the first two bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wyq::xmlin {

enum class Encoding { Utf8, UsAscii, Latin1, Windows1252 };

struct EncodingDecision {
    // Empty when accepted; else the encoding the text is written in or
    // declares ("UTF-16LE", "UCS-4", "EBCDIC", or the declared name as
    // written, cut at 40 characters).
    std::string refused;
    // Refused because a UTF-8 byte order mark comes with a declaration that
    // names another encoding (refused holds that name).
    bool contradicted = false;
    // Byte offset of what the refusal points at: the declaration's encoding
    // keyword, else 0.
    std::size_t at = 0;

    Encoding encoding = Encoding::Utf8;
    // Bytes of the byte order mark, which the parser is not given.
    std::size_t byteOrderMark = 0;
    // The encoding name of the declaration as written; empty without one.
    std::string declared;

    bool Accepted() const { return refused.empty(); }
};

EncodingDecision DecideEncoding(std::string_view text);

// The accepted encoding a name stands for, in any case ("utf-8", "Latin1",
// "cp1252"...); false for any other name.
bool EncodingNamed(std::string_view name, Encoding& encoding);

// The name the parsers are told: "UTF-8", "US-ASCII", "ISO-8859-1" or
// "windows-1252".
const char* ParserName(Encoding encoding);

// Why a text was refused, in a sentence without a capital or a full stop:
// the encoding "UTF-16LE" is not accepted.
std::string Why(const EncodingDecision& decision);

}  // namespace wyq::xmlin

/*
 * Turns byte strings into XML source, letting the fuzz input pick among spellings that a reader
 * takes for the same character. Content and Attribute walk a value byte by byte: CodeOf gives the
 * code point, Encodable tells whether the document's encoding has it, and Literal or Reference
 * then appends it. All output goes to the end of the shared text_, so calls must come in document
 * order. Content also looks back at the tail of text_, to keep "]]>" from forming by accident.
 */
#include "qmx_roundtrip/xml_text.h"

#include <cstdio>

namespace fuzz::qmx {

namespace {

// Windows-1252 0x80..0x9F; 0 for the five bytes it leaves undefined.
const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Characters of comments and instructions: what their text may hold, a
// character no single-byte encoding has among them.
const char32_t kCommentCharacters[] = {'c', ' ', 'x', '<', '&', '>', '\n', 0xE9, 0x20AC, 0x4E2D};

}  // namespace

char32_t XmlText::CodeOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : byte;
  return byte;
}

// Must hold before Literal is called. In Windows-1252 an undefined byte such as 0x81 maps to
// U+0081, which kHigh lacks, so it can only go out as a reference.
bool XmlText::Encodable(char32_t code) const {
  switch (encoding_) {
    case Encoding::Utf8: return true;
    case Encoding::Latin1: return code <= 0xFF;
    case Encoding::Ascii: return code < 0x80;
    case Encoding::Windows1252:
      if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return true;
      for (char32_t high : kHigh)
        if (high != 0 && high == code) return true;
      return false;
  }
  return false;
}

// Does no check of its own: outside UTF-8 a code the encoding lacks would be cut to its low byte.
// Three UTF-8 bytes are enough, since CodeOf and the comment characters stay below U+10000; U+20AC
// becomes E2 82 AC.
void XmlText::Literal(char32_t code) {
  switch (encoding_) {
    case Encoding::Utf8:
      if (code < 0x80) {
        text_ += static_cast<char>(code);
      } else if (code < 0x800) {
        text_ += static_cast<char>(0xC0 | (code >> 6));
        text_ += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        text_ += static_cast<char>(0xE0 | (code >> 12));
        text_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text_ += static_cast<char>(0x80 | (code & 0x3F));
      }
      return;
    case Encoding::Windows1252:
      for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == code) {
          text_ += static_cast<char>(0x80 + i);
          return;
        }
      text_ += static_cast<char>(code);
      return;
    default:
      text_ += static_cast<char>(code);
  }
}

// Pure ASCII, so it works in any of the encodings. For U+00E9 the three forms are &#233; then
// &#xE9; and &#x0000e9; with leading zeros.
void XmlText::Reference(session::Input& input, char32_t code) {
  char buffer[24];
  switch (input.Number(3)) {
    case 0: std::snprintf(buffer, sizeof buffer, "&#%u;", static_cast<unsigned>(code)); break;
    case 1: std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(code)); break;
    default: std::snprintf(buffer, sizeof buffer, "&#x%06x;", static_cast<unsigned>(code)); break;
  }
  text_ += buffer;
}

void XmlText::Blank(session::Input& input, bool atLeastOne) {
  const int count = input.Number(3) + (atLeastOne ? 1 : 0);
  static const char* const kBlanks[] = {" ", "\t", "\n", "\r\n", "  "};
  for (int i = 0; i < count; ++i) text_ += kBlanks[input.Number(5)];
}

// The characters drawn include no hyphen, so the text cannot form "--", which XML forbids inside a
// comment. Those the encoding lacks are dropped, as references are not recognised here.
void XmlText::Comment(session::Input& input) {
  text_ += "<!--";
  const int length = input.Number(5);
  for (int i = 0; i < length; ++i) {
    const char32_t code = kCommentCharacters[input.Number(10)];
    if (Encodable(code)) Literal(code);
  }
  text_ += " -->";
}

void XmlText::Instruction(session::Input& input) {
  text_ += input.Flag() ? "<?pi" : "<?suite-note";
  const int length = input.Number(5);
  // The target name must be parted from the text by a blank, or the first characters would join
  // the name.
  if (length > 0) text_ += ' ';
  for (int i = 0; i < length; ++i) {
    // Within Latin-1: an instruction is written as it stands, in either
    // encoding of the saved text.
    const char32_t code = kCommentCharacters[input.Number(8)];
    if (Encodable(code)) Literal(code);
  }
  text_ += "?>";
}

// A value must hold no control character below space other than tab, LF and CR: XML 1.0 bars the
// rest even as references.
std::string XmlText::Content(session::Input& input, const std::string& value, bool mixed) {
  std::string read;
  bool cdata = false;
  auto closeCdata = [&] {
    if (cdata) text_ += "]]>";
    cdata = false;
  };
  for (const char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const char32_t code = CodeOf(byte);
    if (mixed && input.Number(8) == 0) {
      // Inside an open section the comment or instruction would be read as character data.
      closeCdata();
      if (input.Flag()) Comment(input);
      else Instruction(input);
    }
    if (mixed && !cdata && input.Number(6) == 0) {
      text_ += "<![CDATA[";
      cdata = true;
    }
    if (cdata) {
      const bool endsWithBrackets = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "]]") == 0;
      // References are not expanded in CDATA, so a character that needs one ends the section and
      // falls to the switch below. For the value "]]>", the section closes after the two brackets
      // and the ">" is written outside it.
      if (code == '\r' || !Encodable(code) || (code == '>' && endsWithBrackets) || input.Number(5) == 0) {
        closeCdata();
      } else {
        Literal(code);  // a line feed stays one
        read += c;
        continue;
      }
    }
    switch (code) {
      case '\r': Reference(input, code); break;  // a literal one would read as a line feed
      case '\n':
        switch (input.Number(3)) {
          case 0: text_ += '\n'; break;
          case 1: text_ += "\r\n"; break;  // read as one line feed
          default: Reference(input, code); break;
        }
        break;
      case '<': if (input.Flag()) text_ += "&lt;"; else Reference(input, code); break;
      case '&': if (input.Flag()) text_ += "&amp;"; else Reference(input, code); break;
      case '>': {
        // Computed afresh, because closing a section may have changed the tail of text_. A bare
        // "]]>" is not allowed in content, so after two brackets the ">" is always escaped.
        const bool endsWithBrackets = text_.size() >= 2 && text_.compare(text_.size() - 2, 2, "]]") == 0;
        const int how = input.Number(3);
        if (how == 0 && !endsWithBrackets) text_ += '>';
        else if (how == 1) text_ += "&gt;";
        else Reference(input, code);
        break;
      }
      default:
        if (Encodable(code) && input.Number(4) != 0) Literal(code);
        else Reference(input, code);
    }
    read += c;
  }
  // A section left open would swallow the markup that follows the value.
  closeCdata();
  return read;
}

std::string XmlText::Attribute(session::Input& input, const std::string& value, char quote) {
  std::string read;
  text_ += quote;
  for (const char c : value) {
    const char32_t code = CodeOf(static_cast<unsigned char>(c));
    switch (code) {
      case '\t': case '\n': case '\r':
        Reference(input, code);  // a literal one would read as a space
        read += c;
        break;
      case ' ':
        // A space, or a literal tab or line end, which a reader reads as one.
        switch (input.Number(5)) {
          case 0: text_ += '\t'; break;
          case 1: text_ += '\n'; break;
          // The reader first turns CR LF into one line feed, then that into a space, so this gives
          // one space and not two.
          case 2: text_ += "\r\n"; break;
          case 3: Reference(input, code); break;
          default: text_ += ' '; break;
        }
        read += ' ';
        break;
      case '<': if (input.Flag()) text_ += "&lt;"; else Reference(input, code); read += c; break;
      case '&': if (input.Flag()) text_ += "&amp;"; else Reference(input, code); read += c; break;
      case '"': case '\'':
        // The delimiter itself is never written bare, as it would end the attribute; the other
        // quote may be.
        if (code != static_cast<char32_t>(quote) && input.Flag()) text_ += static_cast<char>(code);
        else if (input.Flag()) text_ += code == '"' ? "&quot;" : "&apos;";
        else Reference(input, code);
        read += c;
        break;
      default:
        if (Encodable(code) && input.Number(4) != 0) Literal(code);
        else Reference(input, code);
        read += c;
    }
  }
  text_ += quote;
  return read;
}

}  // namespace fuzz::qmx

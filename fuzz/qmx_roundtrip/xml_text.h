// The text of an XML document written piece by piece in one of the encodings
// the loader accepts, together with what a reader must read from each value
// written: XML 1.0's own rules (line ends, attribute-value normalisation,
// references, CDATA sections), applied here by the writer of the text, never
// by the code under test.
#pragma once

#include <cstdint>
#include <string>

#include "report_session/input.h"

namespace fuzz::qmx {

enum class Encoding { Utf8, Latin1, Windows1252, Ascii };

// One character of a value: its code point, and the byte that a value of the
// suite (a Windows-1252 string) holds for it.
struct Character {
  char32_t code;
  unsigned char byte;
};

class XmlText {
 public:
  explicit XmlText(Encoding encoding) : encoding_(encoding) {}

  // Markup, written as it is (ASCII only).
  void Markup(const std::string& ascii) { text_ += ascii; }
  // Blanks between markup: spaces, tabs, line ends (LF or CR LF).
  void Blank(session::Input& input, bool atLeastOne);
  // A comment or a processing instruction with some characters in it.
  void Comment(session::Input& input);
  void Instruction(session::Input& input);

  // A value written as element content (references, CDATA sections and
  // comments mixed in when `mixed`); gives what a reader reads.
  std::string Content(session::Input& input, const std::string& value, bool mixed);
  // A value written as an attribute value between `quote`s; gives what a
  // reader reads.
  std::string Attribute(session::Input& input, const std::string& value, char quote);

  const std::string& Text() const { return text_; }

  // The character a value byte stands for (Windows-1252, the undefined bytes
  // as the C1 controls of the same number).
  static char32_t CodeOf(unsigned char byte);

 private:
  bool Encodable(char32_t code) const;
  void Literal(char32_t code);
  void Reference(session::Input& input, char32_t code);

  Encoding encoding_;
  std::string text_;
};

}  // namespace fuzz::qmx

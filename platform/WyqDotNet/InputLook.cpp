/*
 * Scans the text in one forward pass, from one '<' to the next, and returns a refusal message or
 * an empty string. Comments, CDATA sections and processing instructions are jumped over, a DOCTYPE
 * is judged by wyq::xmlin, and a tag has its attributes counted. One index shared by these steps
 * moves past each construct and keeps the line number in step.
 */
#include "InputLook.h"

#include "wyqxmlin/doctype.h"

namespace wyqdotnet {
namespace {

std::string doctypeRefused(wyq::xmlin::Declared declared) {
  const char* what = "du balisage";
  switch (declared) {
    case wyq::xmlin::Declared::Entities: what = "des entités"; break;
    case wyq::xmlin::Declared::Attributes: what = "des attributs"; break;
    case wyq::xmlin::Declared::Elements: what = "des éléments"; break;
    case wyq::xmlin::Declared::Notations: what = "des notations"; break;
    case wyq::xmlin::Declared::Markup:
    case wyq::xmlin::Declared::Nothing: break;
  }
  return std::string("Le flux d'entrée déclare ") + what + " dans son DOCTYPE : il est refusé.";
}

}  // namespace

std::string RefusedBeforeParsing(std::string_view text) {
  const std::size_t length = text.size();
  // Without a terminator this gives length, which ends the scan. For a comment opened at 0 and
  // holding one character, the search starts at 4, finds the terminator at 5 and returns 8.
  auto skipPast = [&](std::size_t from, std::string_view end) {
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? length : at + end.size();
  };
  // Lines are counted only for a message.
  int line = 1;
  std::size_t i = 0;
  // The target may lie past the end: a tag that never closes asks for length + 1.
  auto advanceTo = [&](std::size_t to) {
    for (; i < to && i < length; ++i) line += text[i] == '\n' ? 1 : 0;
  };
  while (i < length) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) break;
    advanceTo(open);
    const std::string_view rest = text.substr(open);
    if (rest.rfind("<!--", 0) == 0) {
      advanceTo(skipPast(open + 4, "-->"));
    } else if (rest.rfind("<![CDATA[", 0) == 0) {
      advanceTo(skipPast(open + 9, "]]>"));
    } else if (rest.rfind("<?", 0) == 0) {
      advanceTo(skipPast(open + 2, "?>"));
    } else if (wyq::xmlin::StartsDoctype(text, open)) {
      const wyq::xmlin::DoctypeLook doctype = wyq::xmlin::LookAtDoctype(text, open);
      if (doctype.declared != wyq::xmlin::Declared::Nothing) return doctypeRefused(doctype.declared);
      advanceTo(doctype.end);
    } else {
      // A tag: the '=' outside quotes of a start tag are its attributes.
      int attributes = 0;
      // Between quotes neither '=' nor '>' counts: b="x>y=z" c='1' makes two attributes.
      char quote = 0;
      std::size_t j = open + 1;
      for (; j < length; ++j) {
        const char c = text[j];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          // The 1000th attribute passes and the 1001st is refused; line is still that of the tag's
          // '<'.
          if (++attributes > kMaxAttributesPerElement) {
            return "Le flux d'entrée a un élément de plus de " + std::to_string(kMaxAttributesPerElement) +
                   " attributs (ligne " + std::to_string(line) + ").";
          }
        } else if (c == '>') {
          break;
        }
      }
      advanceTo(j + 1);
    }
  }
  return {};
}

}  // namespace wyqdotnet

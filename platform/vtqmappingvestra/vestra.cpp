/*
 * Checks texts read from an XML tree before they are used as values, writes doubles back as text,
 * and builds the French messages thrown when a member is missing or unreadable. Enumerations keep
 * their text beside a table of allowed values and refuse an unlisted text only while the shared
 * validator is on; the number checks apply whatever its state. Those checks throw a general cause
 * that names no element, and MembreIllisible can then wrap it with the value, the member and its
 * parent.
 */
#include "vestra/vestra.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <xercesc/dom/DOMNode.hpp>

namespace vestra {

// Built on the first call and shared from then on, so a SetState anywhere affects every
// enumeration constructed later.
CValidator& CValidator::GetInstance() {
  static CValidator validator;
  return validator;
}

namespace {
// Exact, case-sensitive search that relies on the table's closing nullptr to stop; -1 means not
// listed.
int indexOf(const char* const* values, const std::string& text) {
  for (int i = 0; values[i] != nullptr; ++i) {
    if (text == values[i]) return i;
  }
  return -1;
}
int countOf(const char* const* values) {
  int n = 0;
  while (values[n] != nullptr) ++n;
  return n;
}
}  // namespace

// A null text skips the check even when validation is on. An empty text does not, and is refused
// since none of the tables lists it.
CSchemaEnumeration::CSchemaEnumeration(const char* const* values, const char* text)
    : altova::CSchemaString(text), values_(values) {
  if (text != nullptr && CValidator::GetInstance().GetState() && indexOf(values_, text) < 0) {
    throw altova::CXmlException(0, altova::messages::kValidationError);
  }
}

// An index outside the table gives an empty text and never a validation error: with eight codes, 7
// gives "BOUCLIER" and 8 gives "".
CSchemaEnumeration::CSchemaEnumeration(const char* const* values, int index)
    : altova::CSchemaString(index >= 0 && index < countOf(values) ? values[index] : ""), values_(values) {}

// The index is not stored but looked up again from the current text.
int CSchemaEnumeration::GetEnumerationValue() const { return indexOf(values_, GetValue()); }

namespace {

bool estBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool estChiffre(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks around it.
std::string sansBlancs(const char* text) {
  // The text must not be null. On an all-blank text the first loop stops at the terminator, and
  // the second stops at once because `fin` equals `debut`.
  const char* debut = text;
  while (estBlanc(*debut)) ++debut;
  const char* fin = debut + std::strlen(debut);
  while (fin > debut && estBlanc(fin[-1])) --fin;
  return std::string(debut, fin);
}

[[noreturn]] void pasUnNombre() { throw altova::CXmlException(0, altova::messages::kNotConvertable); }

// Skips digits from p; true when there was at least one.
bool chiffres(const char*& p) {
  const char* debut = p;
  while (estChiffre(*p)) ++p;
  return p != debut;
}

// The element's name, as the document spells it.
std::string nomDe(const xercesc::DOMNode* dom) {
  std::string nom;
  if (dom == nullptr || dom->getNodeName() == nullptr) return nom;
  // Each UTF-16 unit outside ASCII becomes '?', so an accented name is only approximated in
  // messages.
  for (const XMLCh* c = dom->getNodeName(); *c != 0; ++c) nom.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  return nom;
}
std::string nomDe(const altova::CNode& node) { return nomDe(node.GetDOMNode()); }

}  // namespace

void VerifieEntier(const char* text, int64_t min, int64_t max) {
  const std::string nombre = sansBlancs(text);
  const char* p = nombre.c_str();
  // Skipped only before a digit: "+-3" keeps its plus and fails, where dropping it would let -3
  // through.
  if (*p == '+' && estChiffre(p[1])) ++p;  // from_chars takes no plus sign
  int64_t valeur = 0;
  const char* fin = nombre.c_str() + nombre.size();
  const auto resultat = std::from_chars(p, fin, valeur);
  // The end pointer catches what follows a valid start: "12 mois" stops after 12 and "1.5" at the
  // point. A number too big for int64_t is caught by `ec`, and 32768 with a maximum of 32767 by
  // the range, whose bounds are included.
  if (p == fin || resultat.ec != std::errc() || resultat.ptr != fin || valeur < min || valeur > max) {
    pasUnNombre();
  }
}

void VerifieDecimal(const char* text) {
  const std::string nombre = sansBlancs(text);
  if (nombre == "INF" || nombre == "+INF" || nombre == "-INF" || nombre == "NaN") return;
  const char* p = nombre.c_str();
  if (*p == '-' || *p == '+') ++p;
  // Digits may stand on either side of the separator, so "5." and ",5" pass and "." does not.
  bool unChiffre = chiffres(p);
  if (*p == '.' || *p == ',') {
    ++p;
    // The call must come before the `||`: the other way round, "12.5" would skip it, leave `p` on
    // the 5 and be refused at the end.
    unChiffre = chiffres(p) || unChiffre;
  }
  if (!unChiffre) pasUnNombre();
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '-' || *p == '+') ++p;
    if (!chiffres(p)) pasUnNombre();
  }
  // Whatever is left over refuses the text, as the "€" in "12.5 €" or a second separator.
  if (*p != '\0') pasUnNombre();
}

// The check runs first, then the conversion gets the original text, with its blanks and any comma.
double LitDouble(const char* text) {
  VerifieDecimal(text);
  return altova::number::ConvertDouble(text);
}

std::string TexteDouble(double value) {
  // Infinities and NaN can be read by LitDouble but are not written: to_chars would spell them
  // "inf" and "nan", not as XML does.
  if (!std::isfinite(value)) throw altova::CAltovaException(0, altova::messages::kOutOfRange);
  // Fixed notation can be long: the largest double takes 309 digits and the smallest, 5e-324, 326
  // characters, so 400 leaves room for the sign.
  char texte[400];
  const auto fin = std::to_chars(texte, texte + sizeof texte, value, std::chars_format::fixed).ptr;
  return std::string(texte, fin);
}

// Only direct children need looking at, since the first element found ends the search. Null and
// non-element nodes, such as attributes, pass.
void VerifieTexteSeul(const xercesc::DOMNode* node) {
  if (node == nullptr || node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) return;
  for (const xercesc::DOMNode* c = node->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
    if (c->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) continue;
    const std::string parent = node->getParentNode() != nullptr ? nomDe(node->getParentNode()) : std::string();
    throw altova::CXmlException(0, "« " + nomDe(node) + " »" + (parent.empty() ? "" : " (dans « " + parent + " »)") +
                                       " contient l'élément « " + nomDe(c) + " » là où un texte est attendu");
  }
}

// `index` counts from 0 and the message from 1: index 2 reads "n° 3", while index 0 adds no
// number.
void MembreAbsent(const altova::CNode& parent, const char* name, int index) {
  std::string message = "l'élément « " + std::string(name) + " »";
  if (index > 0) message += " n° " + std::to_string(index + 1);
  throw altova::CXmlException(0, message + " manque dans « " + nomDe(parent) + " »");
}

void MembreIllisible(const altova::CNode& parent, const char* name, const std::string& text,
                     const altova::CAltovaException& cause) {
  constexpr size_t kLongueurCitee = 40;
  // A text of 40 bytes is quoted whole; a longer one keeps its first 40, followed by "...".
  const std::string cite = text.size() > kLongueurCitee ? text.substr(0, kLongueurCitee) + "..." : text;
  throw altova::CXmlException(0, "la valeur « " + cite + " » de « " + std::string(name) + " » (dans « " +
                                     nomDe(parent) + " ») n'est pas lisible : " + cause.GetInfo());
}

// Position is the index callers use, so inserting or reordering entries changes what existing
// indexes mean. The nullptr must stay last, as the searches stop only there.
const char* const CdeclarationType_code::kValues[] = {"2035", "2042", "2044", "2047", "2072",
                                                      "2074", "2725", "BOUCLIER", nullptr};
const char* const CannexeType_code::kValues[] = {"annexe_1", "annexe_2",   "annexe_3", "annexe_32",
                                                 "annexe_4", "annexe_5",   "impots_dus", "revenus_produits",
                                                 nullptr};
const char* const CcessionType_code::kValues[] = {"pea",       "titre_intermediaire", "titre_direct",
                                                  "titre_indirect", "part_fcimt",     "Report_ImpositionExpire",
                                                  nullptr};
const char* const CrevenuType_code::kValues[] = {"REVENU_PREEXISTANT", "TAUX_EFFECTIF", "VALEUR_MOBILIERE", nullptr};
const char* const CsimulateurType_Code::kValues[] = {"ir", "madelin", "perp", "pvimmo", "ssuccess", nullptr};

}  // namespace vestra

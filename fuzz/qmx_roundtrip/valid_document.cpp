/*
 * Turns the fuzz input into a QMX text and, alongside, the record of what a reader must find in
 * it. WriteValidDocument picks the encoding and at most one facet to break, writes the prolog,
 * then the root with its services and studies through the Write functions. They share one Writer,
 * which draws the choices, passes markup and values to the XmlText and remembers the facet broken.
 * Its calls must follow document order, and the order of the draws decides what a given input
 * produces. Free values are recorded as the Writer returns them, since reading can change what was
 * written.
 */
#include "qmx_roundtrip/valid_document.h"

#include <cstdio>

#include "qmx_roundtrip/xml_text.h"

namespace fuzz::qmx {

namespace {

// The characters values are made of, as the bytes a value holds: markup
// characters, blanks and line ends, Latin-1 and Windows-1252 letters, and
// bytes Windows-1252 leaves undefined.
const unsigned char kValueBytes[] = {'a',  'Z',  '7',  ' ',  '\t', '\n', '\r', '<',  '>',  '&',  '"',
                                     '\'', ']',  '-',  0xE9, 0xFF, 0xA0, 0x80, 0x8C, 0x99, 0x81, 0x9D};
// WriteService draws an index with Number(4), so the list and that argument must change together.
// The same bond ties the severities to Number(3) and the currencies to Number(9).
const char* const kServiceCodes[] = {"vestra_suivi_etudes", "DMQFisc_Calcul_IR", "credit_calcul_teg",
                                     "eZOBRAN_Ping"};
const char* const kSeverities[] = {"INF", "WAR", "ERR"};
const char* const kCurrencies[] = {"AUD", "CAD", "CHF", "DKK", "EUR", "GBP", "JPY", "SEK", "USD"};

// Three spellings of one encoding name, differing in letter case at most; WriteProlog draws among
// them with Number(3), so a repeated name fills the third place where needed.
struct Encoded {
  Encoding encoding;
  const char* names[3];
};
const Encoded kEncodings[] = {
    {Encoding::Utf8, {"UTF-8", "utf-8", "Utf-8"}},
    {Encoding::Latin1, {"ISO-8859-1", "iso-8859-1", "ISO-8859-1"}},
    {Encoding::Windows1252, {"windows-1252", "WINDOWS-1252", "Windows-1252"}},
    {Encoding::Ascii, {"US-ASCII", "us-ascii", "US-ASCII"}},
};

// The facet a document breaks on purpose, at the first place it can.
enum class Breach { None, EmptyIdentifier, EmptyCode, Unlisted, BuildOutOfRange };

// Holds the text being built and the state of the one intended breach. The Write functions are
// responsible for balance: Open leaves the start tag unfinished, and either StartContent or Close
// with `empty` true must end it.
class Writer {
 public:
  Writer(session::Input& input, Encoding encoding, Breach breach) : in_(input), xml_(encoding), breach_(breach) {}

  // Whether the value written now is the one that breaks its facet.
  bool Breaks(Breach breach, const char* what) {
    // The description doubles as the flag that the breach has been made, so it must not be empty.
    // When the chosen member does not occur in the document, it stays empty and the document
    // counts as valid.
    if (breach != breach_ || !breached_.empty()) return false;
    breached_ = what;
    return true;
  }
  const std::string& Breached() const { return breached_; }

  XmlText& Xml() { return xml_; }

  // The length runs from minLength to maxLength inclusive: Value(5, 1) draws 1 + Number(5), so 1
  // to 5 bytes, and Value(5) gives 0 to 5.
  std::string Value(int maxLength, int minLength = 0) {
    std::string value;
    const int length = minLength + in_.Number(maxLength - minLength + 1);
    for (int i = 0; i < length; ++i) value += static_cast<char>(kValueBytes[in_.Number(sizeof kValueBytes)]);
    return value;
  }

  // What may come between two elements of element-only content.
  void Between() {
    // Two draws in six add a comment or an instruction, with room for blanks on both sides. This
    // is called only where the parent holds elements alone, as blanks inside a text element would
    // become part of its value.
    xml_.Blank(in_, false);
    switch (in_.Number(6)) {
      case 0: xml_.Comment(in_); xml_.Blank(in_, false); break;
      case 1: xml_.Instruction(in_); xml_.Blank(in_, false); break;
      default: break;
    }
  }

  // "<name" then attributes, each given by its name and value; gives what a
  // reader reads of each, in the same order.
  std::vector<std::string> Open(const char* name, const std::vector<std::pair<const char*, std::string>>& attributes) {
    xml_.Markup(std::string("<") + name);
    std::vector<std::string> read(attributes.size());
    // Attributes in any order.
    std::vector<size_t> order;
    // Inserting index i at one of the i + 1 places available can produce any permutation: with two
    // attributes, the second goes before or after the first.
    for (size_t i = 0; i < attributes.size(); ++i) order.insert(order.begin() + in_.Number(static_cast<int>(i) + 1), i);
    for (size_t i : order) {
      // XML demands a blank before each attribute, while those around the equals sign and before
      // the end of the tag are optional.
      xml_.Blank(in_, true);
      xml_.Markup(attributes[i].first);
      if (in_.Number(4) == 0) xml_.Blank(in_, false);
      xml_.Markup("=");
      if (in_.Number(4) == 0) xml_.Blank(in_, false);
      // Stored under the caller's index and not the written position, so read[0] belongs to the
      // first attribute passed even when it was written last.
      read[i] = xml_.Attribute(in_, attributes[i].second, in_.Flag() ? '"' : '\'');
    }
    if (in_.Number(3) == 0) xml_.Blank(in_, false);
    return read;
  }

  // The end of a start tag whose element has content to come.
  void StartContent() { xml_.Markup(">"); }
  // The end of an element: an empty-element tag when it has no content and
  // the input says so.
  void Close(const char* name, bool empty) {
    // With `empty` true the start tag is still open, so it is closed either as an empty-element
    // tag or by the ">" below followed by an end tag. With `empty` false, StartContent has already
    // written that ">".
    if (empty && in_.Flag()) {
      xml_.Markup("/>");
      return;
    }
    if (empty) xml_.Markup(">");
    xml_.Markup(std::string("</") + name);
    if (in_.Number(4) == 0) xml_.Blank(in_, false);
    xml_.Markup(">");
  }

  // A simple element holding a text; gives what a reader reads.
  std::string TextElement(const char* name, const std::string& value, bool mixed = true) {
    Between();
    Open(name, {});
    // An empty value may thus take either form, an empty-element tag or a start and an end tag,
    // and both must read as the empty string.
    if (value.empty() && in_.Flag()) {
      Close(name, true);
      return value;
    }
    StartContent();
    const std::string read = xml_.Content(in_, value, mixed);
    Close(name, false);
    return read;
  }

  session::Input& in_;

 private:
  XmlText xml_;
  Breach breach_;
  std::string breached_;
};

// The severite is recorded as drawn, since none of the listed codes holds a character that reading
// could alter; idmsg and texte hold arbitrary bytes and are recorded as read back.
Message WriteMessage(Writer& w) {
  Message m;
  m.severite = kSeverities[w.in_.Number(3)];
  std::vector<std::pair<const char*, std::string>> attributes = {{"severite", m.severite}};
  if (w.in_.Flag()) attributes.push_back({"idmsg", w.Value(4)});
  w.Between();
  const std::vector<std::string> read = w.Open("message", attributes);
  // The severite is at index 0, so a second attribute can only be idmsg.
  if (attributes.size() > 1) m.idmsg = read[1];
  w.StartContent();
  m.texte = w.TextElement("texte", w.Value(8));
  w.Between();
  w.Close("message", false);
  return m;
}

Service WriteService(Writer& w) {
  Service s;
  std::vector<std::pair<const char*, std::string>> attributes;
  const bool id = w.in_.Flag();
  const bool code = w.in_.Flag();
  if (id) attributes.push_back({"id", w.Value(5)});
  if (code) attributes.push_back({"code", kServiceCodes[w.in_.Number(4)]});
  w.Between();
  const std::vector<std::string> read = w.Open("service", attributes);
  if (id) s.id = read[0];
  // The code follows the id when there is one: index 1 with an id, index 0 without.
  if (code) s.code = read[id ? 1 : 0];
  s.reponse = w.in_.Flag();
  if (!s.reponse) {
    w.Close("service", true);
    return s;
  }
  w.StartContent();
  w.Between();
  const bool statut = w.in_.Number(4) != 0;
  w.Open("reponse", {});
  // Leaves s.reponse true and s.statut unset, the case of a response that is there but holds
  // nothing.
  if (!statut) {
    w.Close("reponse", true);
  } else {
    w.StartContent();
    Status st;
    st.code = w.in_.Flag() ? "OK" : "ERR";
    std::vector<std::pair<const char*, std::string>> statusAttributes = {{"code", st.code}};
    if (w.in_.Flag()) {
      st.severite = kSeverities[w.in_.Number(3)];
      statusAttributes.push_back({"severite", *st.severite});
    }
    w.Between();
    w.Open("statut", statusAttributes);
    const int messages = w.in_.Number(4);
    if (messages == 0) {
      w.Close("statut", true);
    } else {
      w.StartContent();
      for (int i = 0; i < messages; ++i) st.messages.push_back(WriteMessage(w));
      w.Between();
      w.Close("statut", false);
    }
    // Stored after the messages are added, because the record takes a copy of st.
    s.statut = st;
    w.Between();
    w.Close("reponse", false);
  }
  w.Between();
  w.Close("service", false);
  return s;
}

Flow WriteFlow(Writer& w) {
  Flow f;
  std::vector<std::pair<const char*, std::string>> attributes;
  const bool id = w.in_.Flag();
  const bool simule = w.in_.Flag();
  if (id) attributes.push_back({"id", w.Value(5)});
  if (simule) {
    const char* code = w.in_.Flag() ? "OUI" : "NON";
    // The empty string is not one of the codes, so the walk must refuse it. The code is drawn
    // before the test, so the breach does not change how many draws are made up to this point.
    attributes.push_back({"simule", w.Breaks(Breach::EmptyCode, "simule of no character") ? "" : code});
  }
  w.Between();
  const std::vector<std::string> read = w.Open("flux", attributes);
  if (id) f.id = read[0];
  if (simule) f.simule = read[id ? 1 : 0];
  const bool libelle = w.in_.Flag();
  const bool ids = w.in_.Flag();
  // Close with `empty` true is valid only while no content has been started, so both choices are
  // drawn before the start tag is ended.
  if (!libelle && !ids) {
    w.Close("flux", true);
    return f;
  }
  w.StartContent();
  if (libelle) f.libelle = w.TextElement("libelle", w.Value(6));
  if (ids) {
    // Made before the count is known, so an element without any flux_id is recorded as an empty
    // list and not as an absent one.
    f.fluxIds.emplace();
    w.Between();
    w.Open("flux_ids", {});
    const int count = w.in_.Number(4);
    if (count == 0) {
      w.Close("flux_ids", true);
    } else {
      w.StartContent();
      for (int i = 0; i < count; ++i) {
        // The minimum length of 1 keeps a valid flux_id from being empty by chance, which would
        // look like the breach without being recorded as one.
        const std::string id = w.Value(5, 1);
        f.fluxIds->push_back(w.TextElement("flux_id", w.Breaks(Breach::EmptyIdentifier, "flux_id of no character") ? "" : id));
      }
      w.Between();
      w.Close("flux_ids", false);
    }
  }
  w.Between();
  w.Close("flux", false);
  return f;
}

Study WriteStudy(Writer& w) {
  Study e;
  w.Between();
  const std::vector<std::string> read = w.Open("etude", {{"id", w.Value(5)}});
  e.id = read[0];
  w.StartContent();
  if (w.in_.Flag()) e.libelle = w.TextElement("libelle", w.Value(8));
  if (w.in_.Flag()) {
    // Braced initialisers are evaluated from left to right, so the draws have a fixed order. The
    // ranges give the years 1900 to 2099 and days up to 28, which exist in every month, February
    // included.
    Moment m{1900 + w.in_.Number(200), 1 + w.in_.Number(12), 1 + w.in_.Number(28),
             w.in_.Number(24),          w.in_.Number(60),     w.in_.Number(60)};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m.year, m.month, m.day, m.hour, m.minute,
                  m.second);
    // The text read back is dropped: the record keeps the numbers, and CheckStudy compares them
    // with the date in a normalised form.
    w.TextElement("date_creation", text);
    e.creation = m;
  }
  if (w.in_.Flag()) e.conseiller = w.TextElement("conseiller_id", w.Value(5));
  if (w.in_.Flag()) e.client = w.TextElement("client_id", w.Value(5));
  if (w.in_.Flag()) {
    const char* currency = kCurrencies[w.in_.Number(9)];
    // The list holds EUR in capitals, so "eur" tests that the binding's comparison minds the case.
    e.devise = w.TextElement("devise", w.Breaks(Breach::Unlisted, "devise eur") ? "eur" : currency);
  }
  if (w.in_.Flag()) e.commentaire = w.TextElement("commentaire", w.Value(8));
  if (w.in_.Flag()) {
    e.fluxs.emplace();
    w.Between();
    w.Open("fluxs", {});
    w.StartContent();
    // One to three flows: an empty fluxs is not written, unlike flux_ids and etudes, which may be
    // empty.
    const int count = 1 + w.in_.Number(3);
    for (int i = 0; i < count; ++i) e.fluxs->push_back(WriteFlow(w));
    w.Between();
    w.Close("fluxs", false);
  }
  w.Between();
  w.Close("etude", false);
  return e;
}

// The XML declaration, the document type and what may come around them.
void WriteProlog(Writer& w, const Encoded& encoded, std::string& trace) {
  XmlText& xml = w.Xml();
  session::Input& in = w.in_;
  const bool utf8 = encoded.encoding == Encoding::Utf8;
  if (utf8 && in.Number(3) == 0) {
    // The casts are needed where char is signed, since a value such as 0xEF in braces would be a
    // narrowing error; the final 0 ends the string for Markup.
    static const char kByteOrderMark[] = {static_cast<char>(0xEF), static_cast<char>(0xBB), static_cast<char>(0xBF), 0};
    xml.Markup(kByteOrderMark);
    trace += " BOM";
  }
  // Without a declaration the text is UTF-8.
  if (!utf8 || in.Number(4) != 0) {
    const char quote = in.Flag() ? '"' : '\'';
    const std::string q(1, quote);
    xml.Markup("<?xml version=" + q + "1.0" + q);
    // Only UTF-8 may leave its encoding out, being what XML assumes without one. In the other
    // encodings a reader would take the bytes for UTF-8.
    if (!utf8 || in.Flag()) {
      const char* name = encoded.names[in.Number(3)];
      xml.Markup(" encoding=" + q + name + q);
      trace += std::string(" encoding ") + name;
    }
    // XML fixes the order version, encoding, standalone, so this has to come after the encoding.
    if (in.Number(4) == 0) xml.Markup(" standalone=" + q + (in.Flag() ? "yes" : "no") + q);
    if (in.Flag()) xml.Blank(in, false);
    xml.Markup("?>");
  }
  w.Between();
  // Two draws in five leave the document type out. The name in it matches the root element, and no
  // form declares anything that could alter the values read.
  switch (in.Number(5)) {
    case 0: xml.Markup("<!DOCTYPE qmx>"); trace += " doctype"; break;
    case 1: xml.Markup("<!DOCTYPE qmx []>"); trace += " doctype[]"; break;
    case 2:
      // A subset that declares nothing: a comment and an instruction.
      xml.Markup("<!DOCTYPE qmx [");
      xml.Blank(in, false);
      xml.Comment(in);
      xml.Blank(in, false);
      xml.Instruction(in);
      xml.Markup("]>");
      trace += " doctype[comment]";
      break;
    default: break;
  }
  w.Between();
}

}  // namespace

Written WriteValidDocument(session::Input& input) {
  const Encoded& encoded = kEncodings[input.Number(4)];
  static const Breach kBreaches[] = {Breach::EmptyIdentifier, Breach::EmptyCode, Breach::Unlisted,
                                     Breach::BuildOutOfRange};
  // Draws 0 to 3 choose a breach and 4 to 9 none, so six draws in ten aim for a fully valid
  // document.
  const int breach = input.Number(10);
  Writer w(input, encoded.encoding, breach < 4 ? kBreaches[breach] : Breach::None);
  Written out;
  WriteProlog(w, encoded, out.trace);
  std::vector<std::pair<const char*, std::string>> attributes = {{"version", "2.4"}};
  if (input.Flag()) {
    // 1 to 999, with leading zeros, blanks or a sign the integer form reads.
    const int build = w.Breaks(Breach::BuildOutOfRange, "build 1000") ? 1000 : 1 + input.Number(999);
    static const char* const kForms[] = {"%d", "%03d", " %d", "%d ", "+%d"};
    char text[16];
    std::snprintf(text, sizeof text, kForms[input.Number(5)], build);
    attributes.push_back({"build", text});
    out.record.build = build;
  }
  w.Open("qmx", attributes);
  w.StartContent();
  if (input.Flag()) {
    out.record.services.emplace();
    w.Between();
    w.Open("services", {});
    w.StartContent();
    const int count = 1 + input.Number(3);
    for (int i = 0; i < count; ++i) out.record.services->push_back(WriteService(w));
    w.Between();
    w.Close("services", false);
  }
  if (input.Flag()) {
    out.record.etudes.emplace();
    w.Between();
    w.Open("etudes", {});
    // Zero to two studies, and zero still records a list, so an empty etudes is told from an
    // absent one. The services above have one to three.
    const int count = input.Number(3);
    if (count == 0) {
      w.Close("etudes", true);
    } else {
      w.StartContent();
      for (int i = 0; i < count; ++i) out.record.etudes->push_back(WriteStudy(w));
      w.Between();
      w.Close("etudes", false);
    }
  }
  w.Between();
  w.Close("qmx", false);
  w.Between();
  out.text = w.Xml().Text();
  // Taken at the end, because the breach is known only once the members have been written. It
  // names what was really broken, and the caller expects a refusal only when it is not empty.
  out.record.breach = w.Breached();
  return out;
}

}  // namespace fuzz::qmx

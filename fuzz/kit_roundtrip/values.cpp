/*
 * Drives values through the altova kit and the QMX_mapping schema types and checks the results
 * against a separate model of their text forms. RunValues reads a selector from the first byte of
 * a line: a double given by its bits goes to CheckDouble, other lines become a Reader and go to
 * CheckText. Kit and model both answer with an Outcome (text, number, moment or refusal), so
 * Compare can set them side by side. Accepted texts are gathered and sent together through one
 * saved and reloaded document once the lines are done. The validation switch is state shared by
 * the whole process: KitOutcome sets it before a schema read, and RunValues leaves it on.
 */
#include "kit_roundtrip/values.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "QMX_mapping/CValidator.h"
#include "QMX_mapping/Cchange_type.h"
#include "QMX_mapping/Cmontant_type.h"
#include "QMX_mapping/Cpourcent_type.h"
#include "QMX_mapping/Cquantite_type.h"
#include "QMX_mapping/Cscore_type.h"
#include "QMX_mapping/Ctaux_type.h"
#include "QMX_mapping/Cvp_type.h"
#include "QMX_mapping/meta.h"
#include "altova/doc.h"
#include "altova/exception.h"
#include "altova/frame.h"
#include "altova/node.h"
#include "altova/schema_types.h"
#include "kit_roundtrip/value_forms.h"
#include "support/fuzz_target.h"

namespace kitfuzz {
namespace {

using altova::CNode;
using Calendar = altova::CSchemaTypeCalendar;

// ---- the kit's side ----

// The outcome of the kit's value as built, in the terms of the model.
template <class V>
Outcome Observed(const V& value) {
  Outcome outcome;
  // The text is taken before the test for emptiness, so a null or empty value is still compared by
  // what it writes, with neither a number nor a moment.
  outcome.text = static_cast<std::string>(value);
  if (value.IsNullOrEmpty()) return outcome;
  // Resolved at compile time, because GetParts and GetValue need exist only in the matching
  // family. The tests are on base classes, so derived types such as a calendar instance take the
  // same branch. A type of neither family is compared by its text alone.
  if constexpr (std::is_base_of_v<altova::CCalendarValue, V>) {
    const altova::CalendarParts& parts = value.GetParts();
    outcome.hasMoment = true;
    // Filled by position: the order here has to follow the member order of Moment.
    outcome.moment = Moment{parts.year,   parts.month,       parts.day,          parts.hour,
                            parts.minute, parts.second,      parts.hasTimezone,  parts.timezoneMinutes};
  } else if constexpr (std::is_base_of_v<altova::CSchemaDouble, V> || std::is_base_of_v<altova::CSchemaDecimal, V>) {
    outcome.hasNumber = true;
    outcome.number = value.GetValue();
  }
  return outcome;
}

template <class V>
Outcome KitFromText(const char* text) {
  // The try covers the construction and also the conversions inside Observed, so a refusal raised
  // while the value writes its text counts as one too.
  try {
    return Observed(V(text));
  } catch (const altova::CAltovaException& e) {
    return Refusal(e.GetInfo());
  }
}

template <class V>
Outcome KitFromDouble(double number) {
  try {
    // The double enters without passing through a text, so the value can hold digits that its text
    // form then drops.
    return Observed(V(number));
  } catch (const altova::CAltovaException& e) {
    return Refusal(e.GetInfo());
  }
}

// In the order of Form.
using KitReader = Outcome (*)(const char* text);
// The index is the link between the two sides: KitOutcome calls entry n while ModelOutcome casts
// the same n to Form. Reordering one without the other would compare different types.
const KitReader kKitReaders[] = {
    &KitFromText<altova::CSchemaString>,
    &KitFromText<altova::CSchemaBoolean>,
    &KitFromText<altova::CSchemaInt>,
    &KitFromText<altova::CSchemaLong>,
    &KitFromText<altova::CSchemaDouble>,
    &KitFromText<altova::CSchemaDecimal>,
    &KitFromText<altova::CSchemaBase64Binary>,
    &KitFromText<altova::CSchemaCalendar<Calendar::CTime, Calendar::k_Time>>,
    &KitFromText<altova::CSchemaCalendar<Calendar::CDay, Calendar::k_Day>>,
    &KitFromText<altova::CSchemaCalendar<Calendar::CMonth, Calendar::k_Month>>,
    &KitFromText<altova::CSchemaCalendar<Calendar::CMonthDay, Calendar::k_MonthDay>>,
    &KitFromText<altova::CSchemaYear>,
    &KitFromText<altova::CSchemaYearMonth>,
    &KitFromText<altova::CSchemaDate>,
    &KitFromText<altova::CSchemaDateTime>,
};
// RunValues takes its range of selector letters from this count: 15 entries give 'a' to 'o'. One
// more entry would claim 'p', which now selects a schema type.
constexpr int kKitFormCount = sizeof kKitReaders / sizeof kKitReaders[0];

// ---- the number types, built from a double ----

template <int Digits>
Outcome Fixed(double value) {
  // Turns the digit count into a template argument, so that the function has the plain signature
  // NumberType::print stores.
  return PrintFixed(value, Digits);
}

// The member writes of a value built from a double, on an element of its own
// holding one element "e" with the text `placeholder`: an infinity or a NaN
// is refused with the expected refusal and leaves the element as it was;
// any other value is stored as its text form and reads back as the text's
// number.
template <class V>
void CheckMemberWrites(double number, const Outcome& expected) {
  namespace frame = altova::frame;
  // Written by V itself, so ReplaceValue and InsertValue start from an element that already holds
  // a text of this type.
  const std::string placeholder = static_cast<std::string>(V(1.0));
  using Write = void (*)(CNode&, const V&);
  // The expected counts start from the one placeholder "e". Adding an element gives two with the
  // new one at index 1; inserting at 0 also gives two but puts the new one first; replacing keeps
  // one; the attribute write leaves the single "e" and adds one "a".
  const struct {
    const char* what;
    Write write;
    int kind;  // where the value lands
    const char* name;
    int index;
    int elements;  // the elements "e" and attributes "a" after the write
    int attributes;
  } writes[] = {
      {"AddValue of an attribute", [](CNode& n, const V& v) { frame::AddValue(n, CNode::Attribute, "a", v); },
       CNode::Attribute, "a", 0, 1, 1},
      {"AddValue of an element", [](CNode& n, const V& v) { frame::AddValue(n, CNode::Element, "e", v); },
       CNode::Element, "e", 1, 2, 0},
      {"InsertValue of an element", [](CNode& n, const V& v) { frame::InsertValue(n, CNode::Element, "e", v, 0); },
       CNode::Element, "e", 0, 2, 0},
      {"ReplaceValue of an element", [](CNode& n, const V& v) { frame::ReplaceValue(n, CNode::Element, "e", v, 0); },
       CNode::Element, "e", 0, 1, 0},
  };
  for (const auto& w : writes) {
    // A new element for each write, since the expected counts hold only from one "e" and no "a".
    CNode element;
    element.InternalAppend(CNode::Element, "", "e", placeholder);
    std::string refusal;
    try {
      // The value is built inside the try together with the write, so a refusal is caught whether
      // the constructor or the write raises it.
      w.write(element, V(number));
    } catch (const altova::CAltovaException& e) {
      refusal = e.GetInfo();
    }
    const int elements = element.ChildCountInternal(CNode::Element, "", "e");
    const int attributes = element.ChildCountInternal(CNode::Attribute, "", "a");
    if (expected.refused) {
      if (refusal != expected.message) {
        std::fprintf(stderr, "%s: \"%s\", expected \"%s\"\n", w.what, refusal.c_str(), expected.message.c_str());
        fuzz::Fail("a number without a text is not refused by a member write with its error");
      }
      // The counts are tested first, so the text at index 0 is fetched only when exactly one "e"
      // is there.
      if (elements != 1 || attributes != 0 ||
          CNode::GetNodeTextValue(element.InternalGetAt(CNode::Element, "", "e", 0)) != placeholder) {
        fuzz::Fail("a refused member write changed the element");
      }
      continue;
    }
    if (!refusal.empty()) {
      std::fprintf(stderr, "%s: %s\n", w.what, refusal.c_str());
      fuzz::Fail("a member write of a number that has a text is refused");
    }
    if (elements != w.elements || attributes != w.attributes) fuzz::Fail("a member write did not write the value once");
    // The raw node text is checked before the typed read below, which tells a wrong write from a
    // wrong read.
    const std::string stored = CNode::GetNodeTextValue(element.InternalGetAt(w.kind, "", w.name, w.index));
    if (stored != expected.text) {
      std::fprintf(stderr, "%s: stored \"%s\", expected \"%s\"\n", w.what, stored.c_str(), expected.text.c_str());
      fuzz::Fail("a member write stored another text than the value's");
    }
    const double read = frame::GetValue<V>(element, w.kind, w.name, w.index).GetValue();
    // The number to expect comes from the text, not from the double passed in: with two decimals,
    // 0.125 cannot come back as 0.125.
    const double meant = ReadDecimalNumber(expected.text.c_str());
    // Compares bits, so 0.0 and -0.0 count as different, which == would not show.
    if (std::memcmp(&read, &meant, sizeof read) != 0) fuzz::Fail("a stored number reads back as another number");
  }
}

// One row ties the model's printer to the kit's functions for the same type, so that CheckDouble
// can treat the types alike.
struct NumberType {
  const char* name;
  Outcome (*print)(double);  // the model's text form
  Outcome (*kitFromDouble)(double);
  KitReader kitFromText;
  void (*checkWrites)(double, const Outcome&);
};

// The digits given to Fixed must be those the kit type writes. CSchemaDecimal has a printer of its
// own instead of a fixed count.
const NumberType kNumberTypes[] = {
    {"CSchemaDouble", &Fixed<2>, &KitFromDouble<altova::CSchemaDouble>, &KitFromText<altova::CSchemaDouble>,
     &CheckMemberWrites<altova::CSchemaDouble>},
    {"CSchemaDecimal", &PrintDecimal, &KitFromDouble<altova::CSchemaDecimal>, &KitFromText<altova::CSchemaDecimal>,
     &CheckMemberWrites<altova::CSchemaDecimal>},
    {"Cmontant_type", &Fixed<2>, &KitFromDouble<QMX_mapping::Cmontant_type>,
     &KitFromText<QMX_mapping::Cmontant_type>, &CheckMemberWrites<QMX_mapping::Cmontant_type>},
    {"Ctaux_type", &Fixed<11>, &KitFromDouble<QMX_mapping::Ctaux_type>, &KitFromText<QMX_mapping::Ctaux_type>,
     &CheckMemberWrites<QMX_mapping::Ctaux_type>},
    {"Cchange_type", &Fixed<8>, &KitFromDouble<QMX_mapping::Cchange_type>, &KitFromText<QMX_mapping::Cchange_type>,
     &CheckMemberWrites<QMX_mapping::Cchange_type>},
    {"Cpourcent_type", &Fixed<4>, &KitFromDouble<QMX_mapping::Cpourcent_type>,
     &KitFromText<QMX_mapping::Cpourcent_type>, &CheckMemberWrites<QMX_mapping::Cpourcent_type>},
    {"Cquantite_type", &Fixed<5>, &KitFromDouble<QMX_mapping::Cquantite_type>,
     &KitFromText<QMX_mapping::Cquantite_type>, &CheckMemberWrites<QMX_mapping::Cquantite_type>},
    {"Cscore_type", &Fixed<5>, &KitFromDouble<QMX_mapping::Cscore_type>, &KitFromText<QMX_mapping::Cscore_type>,
     &CheckMemberWrites<QMX_mapping::Cscore_type>},
    {"Cvp_type", &Fixed<5>, &KitFromDouble<QMX_mapping::Cvp_type>, &KitFromText<QMX_mapping::Cvp_type>,
     &CheckMemberWrites<QMX_mapping::Cvp_type>},
};

// ---- readers of either kind ----

// A kit form, or a schema type with the switch as it was.
struct Reader {
  // -1 is not an index into kKitReaders: a reader needs either a form or a schema set before use.
  int form = -1;
  // Points into the table of the schema types without owning it; null is what marks the reader as
  // a kit form.
  const QMX_mapping::meta::ValueTypeInfo* schema = nullptr;
  bool validating = false;
};

Outcome KitOutcome(const Reader& reader, const char* text) {
  if (reader.schema == nullptr) return kKitReaders[reader.form](text);
  // Set before every schema read, because readers with either setting follow one another and the
  // switch would otherwise keep the previous one's.
  QMX_mapping::CValidator::GetInstance()->SetState(reader.validating);
  try {
    Outcome outcome;
    // A schema type yields a text alone, which is why ModelOutcome clears the number and moment on
    // its side.
    outcome.text = reader.schema->fromText(text);
    return outcome;
  } catch (const altova::CAltovaException& e) {
    return Refusal(e.GetInfo());
  }
}

Outcome ModelOutcome(const Reader& reader, const char* text) {
  if (reader.schema == nullptr) return ReadForm(static_cast<Form>(reader.form), text);
  Outcome outcome = ReadSchemaType(reader.schema->name, reader.schema->kit, reader.schema->values,
                                   reader.schema->valueCount, reader.validating, text);
  outcome.hasNumber = false;  // the schema's values are seen through their texts
  outcome.hasMoment = false;
  return outcome;
}

std::string ReaderName(const Reader& reader) {
  return reader.schema != nullptr ? std::string(reader.schema->name) + (reader.validating ? " (validating)" : "")
                                  : "kit form " + std::to_string(reader.form);
}

void Compare(const char* what, const std::string& subject, const Outcome& kit, const Outcome& model) {
  // On a difference both outcomes are printed before the failure is raised, so the report shows
  // the input beside the two readings.
  if (SameOutcome(kit, model)) return;
  std::fprintf(stderr, "%s\n  kit:   %s\n  model: %s\n", subject.c_str(), Describe(kit).c_str(),
               Describe(model).c_str());
  fuzz::Fail(what);
}

// A text read, then its written text read again: both as the model reads them.
// Gives the outcome.
Outcome CheckText(const Reader& reader, const std::string& text) {
  // Both sides get a C string without a length, so a text holding a NUL byte is read up to that
  // byte by both.
  const Outcome kit = KitOutcome(reader, text.c_str());
  const Outcome model = ModelOutcome(reader, text.c_str());
  Compare("a text reads as another value than its form says", ReaderName(reader) + " of \"" + text + "\"", kit,
          model);
  if (!model.refused) {
    const Outcome again = KitOutcome(reader, model.text.c_str());
    Compare("a written value reads back as another value", ReaderName(reader) + " of \"" + model.text + "\"", again,
            ModelOutcome(reader, model.text.c_str()));
    // Compare shows only that kit and model agree. If both read "a" as "b" and "b" as "c", it
    // would pass; this asks that a written text be stable after one pass.
    if (again.text != model.text) fuzz::Fail("a written value does not write the same text again");
  }
  return model;
}

// The number in every number type; the member writes in one of them, the
// next one at each call, so that a line costs little.
void CheckDouble(double number, std::size_t line) {
  const std::size_t typeCount = sizeof kNumberTypes / sizeof kNumberTypes[0];
  for (std::size_t t = 0; t < typeCount; ++t) {
    const NumberType& type = kNumberTypes[t];
    const Outcome expected = type.print(number);
    // The printer's outcome is kept apart for the member writes, while this copy gains the number
    // that Observed reports for a built value.
    Outcome model = expected;
    if (!model.refused) {
      model.hasNumber = true;
      // The double as given, unrounded: the kit value is expected to keep it in full although its
      // text has fewer digits.
      model.number = number;
    }
    char subject[96];
    // The %a form prints a finite double exactly, so a failing number can be rebuilt from the
    // message.
    std::snprintf(subject, sizeof subject, "%s of %a", type.name, number);
    Compare("a number's text form is not its form's", subject, type.kitFromDouble(number), model);
    if (t == line % typeCount) type.checkWrites(number, expected);
    if (!expected.refused) {
      const Outcome reread = type.kitFromText(expected.text.c_str());
      const double meant = ReadDecimalNumber(expected.text.c_str());
      // Measured against the number the text means, bit for bit, and the text must also be written
      // again unchanged.
      if (!reread.hasNumber || std::memcmp(&meant, &reread.number, sizeof meant) != 0 ||
          reread.text != expected.text) {
        fuzz::Fail("a number's text reads back as another number");
      }
    }
  }
}

// Takes exactly 16 lower-case digits. On a false return `bits` may hold a partial value, so it is
// to be used only after true.
bool Hex(const std::string& text, uint64_t& bits) {
  if (text.size() != 16) return false;
  bits = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    // The first digit ends in the highest four bits: "3ff0000000000000" becomes the bits of 1.0.
    bits = bits << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

// What XML carries of a text: the control characters it cannot carry are
// written as spaces.
std::string Carried(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall below 0x20
    // and turn into spaces.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return text;
}

// Every accepted value written as the text of an element and of its
// attribute, in one document saved as the schema's documents are (ISO-8859-1
// with its declaration) and loaded back: each text reads back as what XML
// carries of it, and that reads as the model says. Texts of plain ASCII
// are left to the documents' own round trips.
void CheckThroughADocument(const std::vector<std::pair<Reader, std::string>>& written) {
  // Texts of printable ASCII characters that need no escape stand in XML as
  // they are; a document is worth its parse when some text is otherwise.
  bool plain = true;
  // One text outside the plain range is enough to send the whole list through the document; an
  // empty list stays plain and returns.
  for (const auto& [reader, text] : written) {
    for (unsigned char c : text) plain = plain && c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
  }
  if (plain) return;
  CNode root;
  // Appended in the order of `written`, so the element at index i after loading belongs to
  // written[i].
  for (const auto& [reader, text] : written) {
    CNode value;
    value.InternalSetElementValue(text);
    value.InternalAppend(CNode::Attribute, "", "a", text);
    root.InternalAppendNode("", "v", value);
  }
  altova::CDoc out;
  out.SetEncoding("ISO-8859-1");
  out.SetRootElementName("", "qmx");
  std::string saved;
  try {
    saved = out.SaveToString(root, true, true);
  } catch (const altova::CAltovaException& e) {
    std::fprintf(stderr, "%s\n", e.GetInfo().c_str());
    fuzz::Fail("a document of values is refused at save");
  }
  altova::CDoc in;
  // The cast picks the constructor that takes a node. `loaded` and `in` are declared before the
  // try because the checks below still use the loaded nodes.
  CNode loaded(static_cast<xercesc::DOMNode*>(nullptr));
  try {
    loaded = CNode(in.LoadFromString(saved));
  } catch (const altova::CAltovaException& e) {
    std::fprintf(stderr, "%s\n", e.GetInfo().c_str());
    fuzz::Fail("a saved document of values does not load");
  }
  // Checked before the loop, which fetches an element for each index of `written`.
  if (loaded.ChildCountInternal(CNode::Element, "", "v") != static_cast<int>(written.size())) {
    fuzz::Fail("a saved document of values loads back with another number of values");
  }
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto& [reader, text] = written[i];
    const std::string carried = Carried(text);
    xercesc::DOMNode* element = loaded.InternalGetAt(CNode::Element, "", "v", static_cast<int>(i));
    CNode value(element);
    const std::string read[] = {CNode::GetNodeTextValue(element),
                                CNode::GetNodeTextValue(value.InternalGetAt(CNode::Attribute, "", "a", 0))};
    for (const std::string& back : read) {
      if (back != carried) {
        std::fprintf(stderr, "%s: \"%s\" came back \"%s\"\n", ReaderName(reader).c_str(), carried.c_str(),
                     back.c_str());
        fuzz::Fail("a value saved in a document reads back as another text");
      }
      // Both sides read the text that came back, not the one saved, since replacing a control
      // character by a space can change its meaning.
      Compare("a value saved in a document reads as another value", ReaderName(reader) + " of \"" + back + "\"",
              KitOutcome(reader, back.c_str()), ModelOutcome(reader, back.c_str()));
    }
  }
}

}  // namespace

void RunValues(const std::vector<std::string>& lines) {
  const QMX_mapping::meta::ValueTypeInfo* schemaTypes = QMX_mapping::meta::ValueTypes();
  const int schemaTypeCount = QMX_mapping::meta::ValueTypeCount();
  std::vector<std::pair<Reader, std::string>> written;
  // Starts at 1: the first line is not read as a value.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // An empty line has no selector. A line of one character does, and gives an empty text to
    // read.
    if (lines[i].empty()) continue;
    const unsigned char selector = static_cast<unsigned char>(lines[i][0]);
    const std::string text = lines[i].substr(1);
    uint64_t bits = 0;
    // A "#" line whose rest is not valid hex is not dropped: it falls through and selects a schema
    // type by the byte value of '#'.
    if (selector == '#' && Hex(text, bits)) {
      double number = 0;
      // Copies the bits unchanged, so infinities, NaNs and negative zero can be given as input.
      std::memcpy(&number, &bits, sizeof number);
      CheckDouble(number, i);
      continue;
    }
    Reader reader;
    if (selector >= 'a' && selector < 'a' + kKitFormCount) {
      reader.form = selector - 'a';
    } else {
      // The high bit takes part in the modulo too: with ten types, 0x41 (65) would give index 5
      // without validation and 0xC1 (193) index 3 with it.
      reader.schema = &schemaTypes[selector % schemaTypeCount];
      reader.validating = (selector & 0x80) != 0;
    }
    const Outcome model = CheckText(reader, text);
    // Keeps the written form, not the input text, since that is what a document would store.
    if (!model.refused) written.emplace_back(reader, model.text);
  }
  CheckThroughADocument(written);
  // KitOutcome leaves the switch at the last schema reader's setting; turning it on here keeps
  // that from carrying over into later work in the process.
  QMX_mapping::CValidator::GetInstance()->SetState(true);
}

}  // namespace kitfuzz

// Values and documents of the data-binding kit through their texts.
//
// Values: a text read as a value of any kind (the kit's strings, booleans,
// numbers, calendar values of every kind and base 64, and the schema's simple
// and enumeration types) is written; the written text reads back, to a value
// that writes the same text again. A finite double given to a number type
// goes the same way.
//
// Documents (with namespaces and indentation): edits through the kit's node
// operations and the member families (appends, insertions, replacements,
// removals, nodes built apart and placed); an edit the kit refuses leaves the
// document as it was, and whatever is saved loads back and reads as the
// document saved, and saves again to the same document.
//
// The input is lines. A first line "v" makes the others values: a selector
// character, then the text. The selector "a" to "o" names a kit kind (see
// kKitReaders), "#" a double given as 16 hex digits of its bits, any other
// byte a schema type (that byte modulo their count), read with the
// validation switch on when the byte's high bit is set. A first line "d"
// makes the others edits of a document (see Edit), and the first line that
// starts with "<" the text of the document edited, to the end of the input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>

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
#include "altova/text_codec.h"
#include "support/fuzz_target.h"

namespace {

using altova::CAltovaException;
using altova::CNode;
using Calendar = altova::CSchemaTypeCalendar;

std::vector<std::string> Lines(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// ---- values ----

// A text read as a value of one kind, and the value's text.
using Reader = std::string (*)(const char* text);

template <class V>
std::string Read(const char* text) {
  return static_cast<std::string>(V(text));
}

template <class V>
std::string ReadNumber(double value) {
  return static_cast<std::string>(V(value));
}

// Selected by "a", "b", ... in this order.
const Reader kKitReaders[] = {
    &Read<altova::CSchemaString>,
    &Read<altova::CSchemaBoolean>,
    &Read<altova::CSchemaInt>,
    &Read<altova::CSchemaLong>,
    &Read<altova::CSchemaDouble>,
    &Read<altova::CSchemaDecimal>,
    &Read<altova::CSchemaBase64Binary>,
    &Read<altova::CSchemaCalendar<Calendar::CTime, Calendar::k_Time>>,
    &Read<altova::CSchemaCalendar<Calendar::CDay, Calendar::k_Day>>,
    &Read<altova::CSchemaCalendar<Calendar::CMonth, Calendar::k_Month>>,
    &Read<altova::CSchemaCalendar<Calendar::CMonthDay, Calendar::k_MonthDay>>,
    &Read<altova::CSchemaYear>,
    &Read<altova::CSchemaYearMonth>,
    &Read<altova::CSchemaDate>,
    &Read<altova::CSchemaDateTime>,
};
constexpr int kKitReaderCount = sizeof kKitReaders / sizeof kKitReaders[0];

// The number types built from a double.
using NumberWriter = std::string (*)(double value);
const NumberWriter kNumberWriters[] = {
    &ReadNumber<altova::CSchemaDouble>,       &ReadNumber<altova::CSchemaDecimal>,
    &ReadNumber<QMX_mapping::Cmontant_type>,  &ReadNumber<QMX_mapping::Ctaux_type>,
    &ReadNumber<QMX_mapping::Cchange_type>,   &ReadNumber<QMX_mapping::Cpourcent_type>,
    &ReadNumber<QMX_mapping::Cquantite_type>, &ReadNumber<QMX_mapping::Cscore_type>,
    &ReadNumber<QMX_mapping::Cvp_type>,
};
// Their readers, in the same order.
const Reader kNumberReaders[] = {
    &Read<altova::CSchemaDouble>,       &Read<altova::CSchemaDecimal>,    &Read<QMX_mapping::Cmontant_type>,
    &Read<QMX_mapping::Ctaux_type>,     &Read<QMX_mapping::Cchange_type>, &Read<QMX_mapping::Cpourcent_type>,
    &Read<QMX_mapping::Cquantite_type>, &Read<QMX_mapping::Cscore_type>,  &Read<QMX_mapping::Cvp_type>,
};

// The written text reads back, and writes itself again.
void CheckWritten(Reader read, const std::string& written) {
  std::string again;
  try {
    again = read(written.c_str());
  } catch (const CAltovaException&) {
    fuzz::Fail("a written value does not read back");
  }
  if (again != written) fuzz::Fail("a written value reads back to another value");
}

void CheckText(Reader read, const std::string& text) {
  std::string written;
  try {
    written = read(text.c_str());
  } catch (const CAltovaException&) {
    return;  // a text the kind refuses, in the kit's style
  }
  CheckWritten(read, written);
}

bool Hex(const std::string& text, uint64_t& bits) {
  if (text.size() != 16) return false;
  bits = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    bits = bits << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

void Values(const std::vector<std::string>& lines) {
  const QMX_mapping::meta::ValueTypeInfo* schemaTypes = QMX_mapping::meta::ValueTypes();
  const int schemaTypeCount = QMX_mapping::meta::ValueTypeCount();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const unsigned char selector = static_cast<unsigned char>(lines[i][0]);
    const std::string text = lines[i].substr(1);
    uint64_t bits = 0;
    if (selector == '#' && Hex(text, bits)) {
      double value = 0;
      std::memcpy(&value, &bits, sizeof value);
      // printf's "inf" and "nan", which the decimal form does not read, are
      // as the printed forms are stated
      if (!std::isfinite(value)) continue;
      for (std::size_t n = 0; n < sizeof kNumberWriters / sizeof kNumberWriters[0]; ++n) {
        CheckWritten(kNumberReaders[n], kNumberWriters[n](value));
      }
      continue;
    }
    if (selector >= 'a' && selector < 'a' + kKitReaderCount) {
      CheckText(kKitReaders[selector - 'a'], text);
      continue;
    }
    QMX_mapping::CValidator::GetInstance()->SetState((selector & 0x80) != 0);
    CheckText(schemaTypes[selector % schemaTypeCount].fromText, text);
  }
}

// ---- documents ----

const char* const kNamespaces[] = {"", "urn:a", "urn:b", "http://www.w3.org/2001/XMLSchema-instance"};

// The text of a document, or "" when the kit refuses to save it.
std::string Saved(CNode& root, bool indented) {
  altova::CDoc doc;
  doc.SetRootElementName("", "qmx");
  try {
    return doc.SaveToString(root, indented, true);
  } catch (const altova::CXmlException&) {
    return std::string();
  }
}

// What a reader of a document reads in it, below its root (whose name the
// writer gives): each element's namespace and local name, its attributes
// but the namespace declarations, in order of namespace and name, then its
// children: texts and CDATA sections run together, the blanks between child
// elements left out (indentation), comments and processing instructions.
// Characters XML cannot carry read as the spaces the writer puts for them.
std::string Reading(const xercesc::DOMNode* root) {
  using xercesc::DOMNode;
  auto text = [](const XMLCh* units) {
    std::u16string out = units != nullptr ? units : u"";
    for (char16_t& c : out) {
      if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') c = u' ';
    }
    return out;
  };
  auto name = [](const DOMNode* node) {
    const XMLCh* local = node->getLocalName();
    return u"{" + std::u16string(node->getNamespaceURI() ? node->getNamespaceURI() : u"") + u"}" +
           (local != nullptr ? local : node->getNodeName());
  };
  std::u16string out;
  // the element, its next child to read, the text run so far
  struct Open {
    const DOMNode* element;
    const DOMNode* next;
    std::u16string run;
    bool elements;  // it has child elements: blank runs are indentation
  };
  std::vector<Open> open;
  auto start = [&](const DOMNode* element) {
    out += u"<" + (element == root ? std::u16string(u"root") : name(element));
    std::vector<std::u16string> attributes;
    if (const xercesc::DOMNamedNodeMap* map = element->getAttributes()) {
      for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        const DOMNode* attr = map->item(i);
        const XMLCh* uri = attr->getNamespaceURI();
        if (uri == nullptr || std::u16string(uri) != u"http://www.w3.org/2000/xmlns/") {
          attributes.push_back(u" " + name(attr) + u"=" + text(attr->getNodeValue()));
        }
      }
    }
    std::sort(attributes.begin(), attributes.end());
    for (const std::u16string& a : attributes) out += a;
    out += u">";
    bool elements = false;
    for (const DOMNode* c = element->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
      elements = elements || c->getNodeType() == DOMNode::ELEMENT_NODE;
    }
    open.push_back(Open{element, element->getFirstChild(), std::u16string(), elements});
  };
  auto flush = [&](Open& o) {
    const bool blank = o.run.find_first_not_of(u" \t\n\r") == std::u16string::npos;
    if (!o.run.empty() && !(blank && o.elements)) out += u"[" + o.run + u"]";
    o.run.clear();
  };
  start(root);
  while (!open.empty()) {
    Open& top = open.back();
    const DOMNode* child = top.next;
    if (child == nullptr) {
      flush(top);
      out += u"</>";
      open.pop_back();
      continue;
    }
    top.next = child->getNextSibling();
    switch (child->getNodeType()) {
      case DOMNode::TEXT_NODE:
      case DOMNode::CDATA_SECTION_NODE: top.run += text(child->getNodeValue()); break;
      case DOMNode::ELEMENT_NODE:
        flush(top);
        start(child);
        break;
      case DOMNode::COMMENT_NODE:
        flush(top);
        out += u"<!--" + text(child->getNodeValue()) + u"-->";
        break;
      case DOMNode::PROCESSING_INSTRUCTION_NODE:
        flush(top);
        out += u"<?" + std::u16string(child->getNodeName()) + u" " + text(child->getNodeValue()) + u"?>";
        break;
      default: break;
    }
  }
  return altova::text::FromUtf16(out.c_str(), out.size());
}

// What is saved loads back, and reads as the document saved; saved again,
// it reads the same once more.
void CheckSaved(CNode& root) {
  const std::string reading = Reading(root.GetDOMNode());
  for (bool indented : {false, true}) {
    const std::string saved = Saved(root, indented);
    if (saved.empty()) continue;
    altova::CDoc doc;
    CNode loaded(static_cast<xercesc::DOMNode*>(nullptr));
    try {
      loaded = CNode(doc.LoadFromString(saved));
    } catch (const CAltovaException&) {
      fuzz::Fail("a saved document does not load");
    }
    const std::string read = Reading(loaded.GetDOMNode());
    if (read != reading) {
      std::fprintf(stderr, "saved:\n%s\nread:\n%s\nwas:\n%s\n", saved.c_str(), read.c_str(), reading.c_str());
      fuzz::Fail("a saved document reads back otherwise");
    }
    const std::string again = Saved(loaded, indented);
    altova::CDoc reader;
    try {
      if (again.empty() || Reading(reader.LoadFromString(again)) != reading) {
        fuzz::Fail("a saved document, read back, saves to another document");
      }
    } catch (const CAltovaException&) {
      fuzz::Fail("a saved document, read back, saves to a text that does not load");
    }
  }
}

// The words of an edit line after its letter.
struct Words {
  explicit Words(const std::string& line) : rest(line.size() > 1 ? line.substr(2) : std::string()) {}
  std::string Next() {
    const std::size_t space = rest.find(' ');
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
    return word;
  }
  int Number() {
    const std::string word = Next();
    int n = 0;
    for (char c : word) {
      if (c < '0' || c > '9' || n > 100000) break;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  const char* Namespace() { return kNamespaces[Number() % 4]; }
  std::string rest;
};

int Kind(int digit) {
  static const int kKinds[] = {CNode::Element, CNode::Attribute, CNode::Text, CNode::CData,
                               CNode::ProcessingInstruction};
  return kKinds[digit % 5];
}

// The index-th child element of the node, or null.
xercesc::DOMNode* ChildElement(xercesc::DOMNode* node, int index) {
  for (xercesc::DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
    if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && index-- == 0) return child;
  }
  return nullptr;
}

// One edit of the current node:
//   a K NAME NS VALUE     append (K: 0 element, 1 attribute, 2 text, 3 CDATA, 4 instruction)
//   i K NAME NS AT VALUE  insert at AT
//   p K NAME NS AT VALUE  replace the text at AT
//   r K NAME NS AT        remove at AT
//   R NAME                remove every element NAME (of no namespace)
//   n NAME NS AT VALUE    a node built apart (with an attribute and a text), inserted at AT
//   t NAME NS VALUE       an attribute of a namespace (InternalSetAttribute)
//   j                     prefix adjustment of the current node and its attributes
//   c AT                  go down to the AT-th child element;  u  go up
//   s                     save and load back now
void Edit(CNode& root, CNode& current, const std::string& line) {
  Words words(line);
  switch (line[0]) {
    case 'a': {
      const int kind = Kind(words.Number());
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      current.InternalAppend(kind, ns, name, words.rest);
      break;
    }
    case 'i':
    case 'p': {
      const int kind = Kind(words.Number());
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      const int at = words.Number();
      if (line[0] == 'i') {
        current.InternalInsertAt(kind, ns, name, at, words.rest);
      } else {
        current.InternalReplaceAt(kind, ns, name, at, words.rest);
      }
      break;
    }
    case 'r': {
      const int kind = Kind(words.Number());
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      current.InternalRemoveAt(kind, ns, name, words.Number());
      break;
    }
    case 'R': altova::frame::Remove(current, CNode::Element, altova::frame::Name(words.Next()), true); break;
    case 'n': {
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      const int at = words.Number();
      CNode apart;
      apart.InternalAppend(CNode::Attribute, "", "code", words.rest);
      apart.InternalSetElementValue(words.rest);
      current.InternalInsertNodeAt(ns, name, at, apart);
      break;
    }
    case 't': {
      const std::string name = words.Next();
      const char* ns = words.Namespace();
      current.InternalSetAttribute(name, ns, words.rest);
      break;
    }
    case 'j': {
      xercesc::DOMNode* node = current.GetDOMNode();
      CNode::InternalAdjustPrefix(node, true);
      if (xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
        for (XMLSize_t k = 0; k < attributes->getLength(); ++k) {
          CNode::InternalAdjustPrefix(attributes->item(k), false);
        }
      }
      break;
    }
    case 'c':
      if (xercesc::DOMNode* child = ChildElement(current.GetDOMNode(), words.Number())) {
        current.InternalAttach(child, current);
      }
      break;
    case 'u': {
      xercesc::DOMNode* parent = current.GetDOMNode()->getParentNode();
      if (parent != nullptr && parent->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
        current.InternalAttach(parent, current);
      }
      break;
    }
    case 's': CheckSaved(root); break;
    default: break;
  }
}

void Document(const std::vector<std::string>& lines) {
  std::size_t text = 1;
  while (text < lines.size() && (lines[text].empty() || lines[text][0] != '<')) ++text;
  altova::CDoc doc;
  CNode root;
  if (text < lines.size()) {
    std::string xml;
    for (std::size_t i = text; i < lines.size(); ++i) xml += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    try {
      root = CNode(doc.LoadFromString(xml));
    } catch (const CAltovaException&) {
      return;
    }
  }
  CNode current(static_cast<xercesc::DOMNode*>(nullptr));
  current.InternalAttach(root.GetDOMNode(), root);
  for (std::size_t i = 1; i < text; ++i) {
    if (lines[i].empty()) continue;
    const std::string before = Saved(root, false);
    try {
      Edit(root, current, lines[i]);
    } catch (const CAltovaException&) {
      // refused: the document is as it was
      if (Saved(root, false) != before) fuzz::Fail("a refused edit changed the document");
    }
  }
  CheckSaved(root);
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  if (lines[0] == "v") {
    Values(lines);
  } else if (lines[0] == "d") {
    Document(lines);
  }
}

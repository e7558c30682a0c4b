/*
 * Decides from the input alone whether a migration must accept or refuse it, and checks a migrated
 * text against its input. Judge goes from the raw bytes to the declared encoding, then to
 * libxml2's parse and a walk of the tree; the first rule that applies gives the verdict, and
 * Either is the answer where the rules do not settle the matter. MigratedFrom parses both texts
 * and compares their elements pairwise in document order. Both rely on Read, which returns a
 * document just when the text is well formed within the chosen limits.
 */
#include "transformer_input/input_judge.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace fuzz::xslt {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// In puts the name looked for in capitals but not the list, so entries here and in kOthers must be
// written in capitals.
const char* const kTaken[] = {"UTF-8", "US-ASCII", "ISO-8859-1", "WINDOWS-1252"};
// Encodings that are certainly not among those taken.
const char* const kOthers[] = {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF-32", "UCS-4", "UTF-7", "ISO-8859-2",
                               "ISO-8859-15", "SHIFT_JIS", "EUC-JP", "KOI8-R", "EBCDIC-US", "IBM037", "CP500"};

// The encoding the XML declaration names, "" without one.
std::string DeclaredEncoding(const std::string& text, size_t from) {
  // The blank after "<?xml" is required so that an instruction such as <?xml-stylesheet ...?> is
  // not taken for the declaration.
  if (text.compare(from, 5, "<?xml") != 0 || from + 5 >= text.size() || !std::isspace(static_cast<unsigned char>(text[from + 5])))
    return {};
  const size_t end = text.find("?>", from);
  const std::string declaration = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
  const size_t at = declaration.find("encoding");
  if (at == std::string::npos) return {};
  size_t i = at + 8;
  while (i < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[i]))) ++i;
  if (i >= declaration.size() || declaration[i] != '=') return {};
  ++i;
  while (i < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[i]))) ++i;
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
  const size_t close = declaration.find(declaration[i], i + 1);
  return close == std::string::npos ? std::string() : declaration.substr(i + 1, close - i - 1);
}

bool In(const std::string& name, const char* const* list, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (Upper(name) == list[i]) return true;
  return false;
}

// U+00FF is C3 BF and U+0100 is C4 80, while continuation bytes stay below C0, so one comparison
// per byte is enough. A null text passes, which covers a default namespace's missing prefix and an
// instruction without content.
bool Latin1(const xmlChar* text) {
  // UTF-8 from libxml2: a lead byte above 0xC3 starts a character past U+00FF.
  for (const xmlChar* c = text; c != nullptr && *c != 0; ++c)
    if (*c >= 0xC4) return false;
  return true;
}

struct Tree {
  int mostAttributes = 0;
  bool markupBeyondLatin1 = false;
};

// Looks at names, prefixes and processing instructions, but not at text or attribute values: those
// can carry any character as a numeric reference, which markup cannot. It recurses once per level,
// so it is meant for trees read under libxml2's depth limit, not for those read with `huge`.
void Visit(const xmlNode* node, Tree& tree) {
  for (const xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) {
      int attributes = 0;
      if (!Latin1(n->name) || (n->ns != nullptr && !Latin1(n->ns->prefix))) tree.markupBeyondLatin1 = true;
      for (const xmlAttr* a = n->properties; a != nullptr; a = a->next) {
        ++attributes;
        if (!Latin1(a->name) || (a->ns != nullptr && !Latin1(a->ns->prefix))) tree.markupBeyondLatin1 = true;
      }
      // libxml2 keeps namespace declarations apart from attributes; here they count towards the
      // same total.
      for (const xmlNs* ns = n->nsDef; ns != nullptr; ns = ns->next) {
        ++attributes;
        if (!Latin1(ns->prefix)) tree.markupBeyondLatin1 = true;
      }
      tree.mostAttributes = std::max(tree.mostAttributes, attributes);
      Visit(n->children, tree);
    } else if (n->type == XML_PI_NODE) {
      if (!Latin1(n->name) || !Latin1(n->content)) tree.markupBeyondLatin1 = true;
    }
  }
}

struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
  void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// libxml2's reading of the text: its document when well formed. `huge`
// lifts libxml2's own limits (depth, sizes).
std::unique_ptr<xmlDoc, DocFree> Read(const std::string& text, const char* encoding, bool& namespacesWellFormed,
                                      bool huge = false) {
  std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) return nullptr;
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | (huge ? XML_PARSE_HUGE : 0);
  // The document is handed over to the caller and outlives the parser context, which is freed on
  // return. A null encoding leaves the choice to the text's mark or declaration; a given one
  // overrides them.
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlCtxtReadMemory(ctxt.get(), text.data(), static_cast<int>(text.size()), nullptr, encoding, options));
  namespacesWellFormed = ctxt->nsWellFormed != 0;
  if (!doc || ctxt->wellFormed == 0) return nullptr;
  return doc;
}

// An absent attribute gives nullopt and an empty one gives "", a difference MigratedFrom depends
// on. The value is libxml2's own allocation and has to go back through xmlFree.
std::optional<std::string> Attribute(const xmlNode* element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// The depth of the deepest element under `root` (1 for the root alone),
// counted without recursion.
int Depth(const xmlNode* root) {
  int deepest = 0;
  std::vector<std::pair<const xmlNode*, int>> pending{{root, 1}};
  while (!pending.empty()) {
    // Copied, not bound by reference, because pop_back destroys the entry.
    const auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const xmlNode* c = node->children; c != nullptr; c = c->next)
      if (c->type == XML_ELEMENT_NODE) pending.push_back({c, depth + 1});
  }
  return deepest;
}

// Lists each parent before its children, so equal indexes in two lists stand for the same place in
// both documents.
void Elements(const xmlNode* node, std::vector<const xmlNode*>& all) {
  for (const xmlNode* n = node; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    all.push_back(n);
    Elements(n->children, all);
  }
}

}  // namespace

Judgement Judge(const std::string& text) {
  if (text.empty()) return {Verdict::MustRefuse, "empty"};
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t start = 0;
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) start = 3;
  if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE))) return {Verdict::MustRefuse, "UTF-16"};
  if (n >= 4 && b[0] == 0x4C && b[1] == 0x6F && b[2] == 0xA7 && b[3] == 0x94) return {Verdict::MustRefuse, "EBCDIC"};
  const std::string declared = DeclaredEncoding(text, start);
  const char* encoding = "UTF-8";
  if (!declared.empty()) {
    if (In(declared, kOthers, std::size(kOthers))) return {Verdict::MustRefuse, "encoding " + declared};
    // The name is in neither list, so whether the transformer takes it is left open.
    if (!In(declared, kTaken, std::size(kTaken))) return {Verdict::Either, "encoding " + declared};
    if (start == 3 && Upper(declared) != "UTF-8") return {Verdict::MustRefuse, "a UTF-8 mark declaring " + declared};
    encoding = nullptr;  // libxml2 reads the declaration
  }
  bool namespaces = true;
  const std::unique_ptr<xmlDoc, DocFree> doc = Read(text, encoding, namespaces);
  if (!doc) {
    // Well formed all the same, but beyond the parser's limits: refused when
    // an element lies more than the documented 256 levels below the root.
    const std::unique_ptr<xmlDoc, DocFree> huge = Read(text, encoding, namespaces, true);
    if (!huge) return {Verdict::MustRefuse, "not well formed"};
    // The root has depth 1, so a deepest element at depth 257 lies 256 levels below it and passes
    // this test; 258 is refused.
    if (Depth(xmlDocGetRootElement(huge.get())) - 1 > 256) return {Verdict::MustRefuse, "nested deeper than 256"};
    return {Verdict::Either, "beyond the parser's other limits"};
  }
  if (!namespaces) return {Verdict::Either, "namespace errors"};
  const xmlDtd* subset = doc->intSubset;
  if (subset != nullptr) {
    // A bare document type such as <!DOCTYPE a> leaves these tables null and goes on to the later
    // checks.
    if (subset->elements != nullptr || subset->attributes != nullptr || subset->entities != nullptr ||
        subset->notations != nullptr || subset->pentities != nullptr) {
      return {Verdict::MustRefuse, "the document type declares"};
    }
    // The whole text is searched, so a % in ordinary content also withholds the verdict once there
    // is a document type.
    if (text.find('%') != std::string::npos) return {Verdict::Either, "a document type beside a %"};
  }
  Tree tree;
  Visit(doc->children, tree);
  if (tree.mostAttributes > 1000) return {Verdict::MustRefuse, "more than 1000 attributes on an element"};
  if (tree.markupBeyondLatin1) return {Verdict::MustRefuse, "a name ISO-8859-1 cannot carry"};
  return {Verdict::MustMigrate, "valid"};
}

bool MigratedFrom(const std::string& input, const std::string& output, std::string& why) {
  bool namespaces = true;
  const std::unique_ptr<xmlDoc, DocFree> in = Read(input, nullptr, namespaces);
  const std::unique_ptr<xmlDoc, DocFree> out = Read(output, nullptr, namespaces);
  if (!out) {
    why = "the migrated text is not well formed";
    return false;
  }
  if (!in) return true;  // nothing to compare it with
  std::vector<const xmlNode*> before, after;
  Elements(xmlDocGetRootElement(in.get()), before);
  Elements(xmlDocGetRootElement(out.get()), after);
  if (before.size() != after.size()) {
    why = "another number of elements";
    return false;
  }
  for (size_t i = 0; i < before.size(); ++i) {
    const char* name = reinterpret_cast<const char*>(before[i]->name);
    if (std::strcmp(name, reinterpret_cast<const char*>(after[i]->name)) != 0) {
      why = std::string("element ") + name + " renamed";
      return false;
    }
    // Elements in a namespace are held to the count and name checks alone.
    if (before[i]->ns != nullptr) continue;  // the stylesheets name elements of no namespace
    // A version missing from the output compares unequal to "2.4" and is reported too. A root that
    // had no version in the input is not checked.
    if (i == 0 && std::strcmp(name, "qmx") == 0 && Attribute(before[i], "version") && Attribute(after[i], "version") != "2.4") {
      why = "the root's version is not 2.4";
      return false;
    }
    const bool named = std::strcmp(name, "personne") == 0 || std::strcmp(name, "stock") == 0 || std::strcmp(name, "flux") == 0;
    const std::optional<std::string> identifiant = Attribute(before[i], "identifiant");
    if (named && identifiant && !Attribute(before[i], "id")) {
      // <stock identifiant="7"/> must become <stock id="7"/>, with the old attribute gone. An
      // element that already had an id is left out of this check.
      if (Attribute(after[i], "id") != identifiant || Attribute(after[i], "identifiant")) {
        why = std::string("the identifiant of a ") + name + " did not become its id";
        return false;
      }
    }
  }
  return true;
}

}  // namespace fuzz::xslt

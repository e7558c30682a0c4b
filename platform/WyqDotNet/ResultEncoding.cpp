/*
 * Walks a transformation's result tree before it is saved and looks for characters the output
 * encoding cannot hold. ReadyForOutput settles the encoding from the stylesheet, then visits the
 * nodes in document order and hands them to one Preparation, which accepts a node, rewrites it in
 * place (comments and CDATA sections) or keeps a refusal message. The first refusal ends the walk
 * and is returned. Checks are made on libxml2's UTF-8, while messages are built in Windows-1252.
 */
#include "ResultEncoding.h"

#include <libxml/encoding.h>
#include <libxml/parserInternals.h>
#include <libxslt/imports.h>

#include <cstdio>
#include <string>
#include <utility>

#include "wyq/cp1252.h"
#include "wyq/log.h"
#include "wyqxmlin/encoding.h"

namespace wyqdotnet {
namespace {

using wyq::xmlin::Encoding;

const log4cxx::LoggerPtr& transformLog() {
  static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.qmx.transform");
  return logger;
}

bool carries(Encoding encoding, char32_t c) {
  switch (encoding) {
    case Encoding::Utf8: return true;
    case Encoding::UsAscii: return c < 0x80;
    case Encoding::Latin1: return c < 0x100;
    // The range 0x80 to 0x9F is ruled out before the table is asked, since those code points are
    // control characters. The euro sign, U+20AC, lies above it and is accepted through its
    // Windows-1252 byte.
    case Encoding::Windows1252:
      // The five bytes Windows-1252 leaves undefined (0x81, 0x8D, ...) have
      // no character in the encoder libxml2 writes with (iconv's).
      return c < 0x80 || (c > 0x9F && wyq::cp1252::FromUnicode(c) >= 0);
  }
  return false;
}

// The character at p in libxml2's UTF-8 (always well formed), and its length.
char32_t decode(const xmlChar* p, int& length) {
  const unsigned lead = p[0];
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  const int expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The mask keeps the payload bits of the lead byte. For the bytes C3 A9, expected is 2, the mask
  // is 0x1F and c starts at 3; the next byte gives (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> (expected - 1));
  // Stopping at a zero byte keeps length from stepping over the terminator, which the callers'
  // loops rely on to end.
  for (length = 1; length < expected && p[length] != 0; ++length) c = (c << 6) | (p[length] & 0x3F);
  return c;
}

// The first character of the text the encoding lacks, or 0.
char32_t firstLacking(const xmlChar* text, Encoding encoding) {
  // A null text counts as having nothing to refuse, so optional fields such as a DOCTYPE's
  // identifiers can be passed unchecked.
  if (text == nullptr || encoding == Encoding::Utf8) return 0;
  for (const xmlChar* p = text; *p != 0;) {
    int length = 1;
    const char32_t c = decode(p, length);
    if (!carries(encoding, c)) return c;
    p += length;
  }
  return 0;
}

std::string cp1252(const xmlChar* text) {
  return wyq::cp1252::FromUtf8(text != nullptr ? reinterpret_cast<const char*>(text) : "");
}

// "prefix:name" or "name", in libxml2's UTF-8.
std::string qualified(const xmlNs* ns, const xmlChar* name) {
  if (ns == nullptr || ns->prefix == nullptr) return reinterpret_cast<const char*>(name);
  return std::string(reinterpret_cast<const char*>(ns->prefix)) + ":" + reinterpret_cast<const char*>(name);
}

// Holds the output encoding and the last refusal for one walk of the tree. refusal() means
// something only after a check has returned false or cdata() has returned nullptr.
class Preparation {
 public:
  Preparation(Encoding encoding, std::string encodingName)
      : encoding_(encoding), encodingName_(std::move(encodingName)) {}

  const std::string& refusal() const { return refusal_; }

  // Checks `text`; false (with the reason kept) when the encoding lacks one
  // of its characters. `where` names the place, in Windows-1252.
  bool writable(const xmlChar* text, const std::string& where) {
    const char32_t c = firstLacking(text, encoding_);
    // 0 can stand for "none" because the text is zero-terminated and so never holds that
    // character.
    if (c == 0) return true;
    char code[16];
    // At least four hexadecimal digits are written: the ligature œ, which ISO-8859-1 lacks, is
    // reported as U+0153.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    refusal_ = "Le résultat ne peut pas être écrit en « " + encodingName_ + " » : " + where +
               " contient le caractère " + code + ".";
    return false;
  }
  // The name is tested in UTF-8 and converted only for the message; testing the converted form
  // would look at the wrong bytes.
  bool writableName(const std::string& utf8Name, const std::string& what) {
    return writable(reinterpret_cast<const xmlChar*>(utf8Name.c_str()),
                    what + " « " + wyq::cp1252::FromUtf8(utf8Name) + " »");
  }

  // Element, namespace and attribute names.
  bool element(xmlNodePtr node) {
    if (!writableName(qualified(node->ns, node->name), "le nom d'élément")) return false;
    for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
      // A default namespace declaration has no prefix, hence nothing to check here.
      if (ns->prefix != nullptr && !writableName(reinterpret_cast<const char*>(ns->prefix), "le préfixe")) {
        return false;
      }
    }
    // Only attribute names are checked: a character missing from a value can be written as a
    // character reference.
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
      if (!writableName(qualified(attribute->ns, attribute->name), "le nom d'attribut")) return false;
    }
    return true;
  }

  // What the encoding lacks becomes "?": a comment is no data.
  void comment(xmlNodePtr node) {
    if (firstLacking(node->content, encoding_) == 0) return;
    // The new text is built apart because p still reads node->content, which xmlNodeSetContent
    // replaces.
    std::string written;
    for (const xmlChar* p = node->content; *p != 0;) {
      int length = 1;
      const char32_t c = decode(p, length);
      if (carries(encoding_, c)) written.append(reinterpret_cast<const char*>(p), length);
      else written += '?';
      p += length;
    }
    xmlNodeSetContent(node, reinterpret_cast<const xmlChar*>(written.c_str()));
    // A comment beside the root element has the document as its parent, which has no element name
    // to quote.
    const xmlNode* parent = node->parent;
    const std::string where =
        parent != nullptr && parent->type == XML_ELEMENT_NODE
            ? "Le commentaire de l'élément « " + wyq::cp1252::FromUtf8(qualified(parent->ns, parent->name)) + " »"
            : "Un commentaire hors de l'élément racine";
    WYQ_LOG(transformLog(), log4cxx::Level::getWarn(),
            where + " contient des caractères que « " + encodingName_ + " » n'a pas : ils sont écrits « ? ».");
  }

  // A CDATA section holding characters the encoding lacks becomes sections
  // of what it has, with texts between them (written as character
  // references). Returns the last node put in its place, nullptr (with the
  // reason kept) when memory runs out.
  xmlNodePtr cdata(xmlNodePtr node) {
    if (firstLacking(node->content, encoding_) == 0) return node;
    xmlNodePtr last = node;
    std::string run;
    // The kind of the current run. In US-ASCII, "aéb" becomes a CDATA section "a", a text "é" and
    // a CDATA section "b", and the last of these is returned. When the first character is lacking,
    // the first flush finds an empty run and adds nothing.
    bool runIsText = false;
    bool complete = true;
    auto flush = [&] {
      if (run.empty()) return;
      const auto* text = reinterpret_cast<const xmlChar*>(run.c_str());
      xmlNodePtr piece = runIsText ? xmlNewDocText(node->doc, text)
                                   : xmlNewCDataBlock(node->doc, text, static_cast<int>(run.size()));
      // Pieces go in before the original node, so they end up in reading order. The returned
      // pointer is the one to keep: libxml2 may merge a text into a neighbouring one and free the
      // piece.
      xmlNodePtr placed = piece != nullptr ? xmlAddPrevSibling(node, piece) : nullptr;
      if (placed == nullptr) {
        xmlFreeNode(piece);
        complete = false;
      }
      last = placed;
      run.clear();
    };
    for (const xmlChar* p = node->content; *p != 0;) {
      int length = 1;
      const char32_t c = decode(p, length);
      const bool lacking = !carries(encoding_, c);
      if (lacking != runIsText) {
        flush();
        runIsText = lacking;
      }
      run.append(reinterpret_cast<const char*>(p), length);
      p += length;
    }
    // The last run has no change of kind after it to flush it.
    flush();
    if (!complete) {
      refusal_ = "Pas assez de mémoire pour la transformation.";
      return nullptr;
    }
    // xmlFreeNode does not detach a node, so without the unlink its siblings would still point to
    // freed memory. From here on the caller must use the returned node.
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    return last;
  }

 private:
  Encoding encoding_;
  std::string encodingName_;
  std::string refusal_;
};

// The next node of the tree in document order (attributes aside); the
// children of elements only.
xmlNodePtr following(xmlNodePtr node, xmlDocPtr doc) {
  // The children of other nodes are not result content: an entity reference, for one, leads to its
  // declaration.
  if (node->type == XML_ELEMENT_NODE && node->children != nullptr) return node->children;
  // Climbs until an ancestor has a next sibling. The document ends the climb, so the last node of
  // the tree gives nullptr.
  for (; node != nullptr && node != reinterpret_cast<xmlNodePtr>(doc); node = node->parent) {
    if (node->next != nullptr) return node->next;
  }
  return nullptr;
}

bool isText(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

}  // namespace

std::string ReadyForOutput(xmlDocPtr result, xsltStylesheetPtr style) {
  const xmlChar* method = nullptr;
  const xmlChar* encodingName = nullptr;
  // The macro searches the stylesheet and then its imports, by precedence, and leaves the pointer
  // null when none of them sets the value.
  XSLT_GET_IMPORT_PTR(method, style, method)
  XSLT_GET_IMPORT_PTR(encodingName, style, encoding)

  Encoding encoding = Encoding::Utf8;
  const std::string name = encodingName != nullptr ? cp1252(encodingName) : "UTF-8";
  if (encodingName != nullptr) {
    // The handler is looked up only to learn whether libxml2 can write this encoding, and is
    // closed at once. The name must also be one that EncodingNamed recognises, which then sets
    // encoding.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(reinterpret_cast<const char*>(encodingName));
    const bool known = handler != nullptr;
    if (handler != nullptr) xmlCharEncCloseFunc(handler);
    if (!known || !wyq::xmlin::EncodingNamed(reinterpret_cast<const char*>(encodingName), encoding)) {
      return "La feuille de transformation demande le codage « " + name +
             " » en sortie : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 sont écrits.";
    }
  }
  // UTF-8 carries every character, so the tree needs no walk.
  if (encoding == Encoding::Utf8) return {};

  Preparation preparation(encoding, name);
  // With no method set, method is null and xmlStrEqual gives 0: the result is treated as markup.
  const bool textOutput = xmlStrEqual(method, reinterpret_cast<const xmlChar*>("text")) != 0;
  for (xmlNodePtr node = result->children; node != nullptr; node = following(node, result)) {
    bool writable = true;
    if (textOutput) {
      // Only the texts are written, each character as it is.
      if (isText(node)) writable = preparation.writable(node->content, "le texte");
      if (!writable) return preparation.refusal();
      continue;
    }
    switch (node->type) {
      case XML_ELEMENT_NODE: writable = preparation.element(node); break;
      case XML_TEXT_NODE:
        // libxml2 marks a text whose output escaping is disabled by this shared name, so the
        // pointers are compared. Other texts need no check, as their missing characters become
        // character references.
        if (node->name == xmlStringTextNoenc) {
          writable = preparation.writable(node->content, "un texte écrit sans échappement");
        }
        break;
      case XML_CDATA_SECTION_NODE:
        // The original node may have been freed, so the walk goes on from the last replacement.
        // After a failure node is null, and the test below the switch returns before following()
        // could read it.
        node = preparation.cdata(node);
        writable = node != nullptr;
        break;
      case XML_COMMENT_NODE: preparation.comment(node); break;
      case XML_PI_NODE:
        // The name is checked first, so the second message quotes only a name the encoding can
        // hold.
        writable = preparation.writableName(reinterpret_cast<const char*>(node->name), "l'instruction de traitement") &&
                   preparation.writable(node->content, "l'instruction de traitement « " + cp1252(node->name) + " »");
        break;
      case XML_ENTITY_REF_NODE:
        writable = preparation.writableName(reinterpret_cast<const char*>(node->name), "la référence d'entité");
        break;
      case XML_DTD_NODE: {
        const xmlDtd* dtd = reinterpret_cast<const xmlDtd*>(node);
        writable = preparation.writable(dtd->name, "la déclaration DOCTYPE") &&
                   preparation.writable(dtd->ExternalID, "la déclaration DOCTYPE") &&
                   preparation.writable(dtd->SystemID, "la déclaration DOCTYPE");
        break;
      }
      default: break;
    }
    if (!writable) return preparation.refusal();
  }
  return {};
}

}  // namespace wyqdotnet

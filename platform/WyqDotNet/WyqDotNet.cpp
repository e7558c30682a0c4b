#include "WyqDotNet.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "InputLook.h"
#include "ResultEncoding.h"
#include "wyq/cp1252.h"
#include "wyqxmlin/encoding.h"

namespace fs = std::filesystem;

namespace {

// Parser options that reach neither the network nor external entities or DTDs.
int safeOptions(int options) {
  options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID |
               XML_PARSE_XINCLUDE | XML_PARSE_HUGE);
  return options | XML_PARSE_NONET;
}

// What one transformation allows, and what went wrong in it.
struct Run {
  fs::path folder;  // the stylesheet's folder: the only place files are read from
  bool refused = false;
  // Memory ran out inside a callback of libxml2 or libxslt, which no
  // exception may cross: the transformation fails for that once they return.
  bool noMemory = false;
};

// The transformation running on this thread, if any. libxslt's document
// loader and error handler are process-wide: they are installed once and
// look here to know whether a call belongs to one of our transformations.
thread_local Run* t_run = nullptr;
thread_local std::string t_lastError;
// A reason kept without memory, when there was none to keep the reason in
// t_lastError; null otherwise.
thread_local const char* t_fixedError = nullptr;

// What libxslt had before our first use; calls made outside our
// transformations go there unchanged.
xsltDocLoaderFunc g_previousLoader = nullptr;
xmlGenericErrorFunc g_previousXsltHandler = nullptr;
void* g_previousXsltContext = nullptr;

bool readableUri(const char* uriText) {
  if (t_run == nullptr || uriText == nullptr) return false;
  std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> uri(xmlParseURI(uriText), &xmlFreeURI);
  if (!uri || uri->path == nullptr) return false;
  if (uri->scheme != nullptr && std::strcmp(uri->scheme, "file") != 0) return false;
  if (uri->server != nullptr && uri->server[0] != '\0') return false;
  std::error_code ignored;
  const fs::path file = fs::weakly_canonical(fs::path(uri->path), ignored);
  if (ignored) return false;
  const auto mismatch = std::mismatch(t_run->folder.begin(), t_run->folder.end(), file.begin(), file.end());
  return mismatch.first == t_run->folder.end();
}

// Whether a file the transformation asks for lies in the stylesheet's folder.
// Called by libxslt: nothing is thrown.
bool readable(const char* uriText) noexcept {
  try {
    return readableUri(uriText);
  } catch (...) {
    if (t_run != nullptr) t_run->noMemory = true;
    return false;
  }
}

xmlDocPtr guardedLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type) {
  if (t_run == nullptr) return g_previousLoader(uri, dict, options, ctxt, type);
  if (!readable(reinterpret_cast<const char*>(uri))) {
    t_run->refused = true;
    return nullptr;
  }
  return g_previousLoader(uri, dict, safeOptions(options), ctxt, type);
}

// libxslt's messages: silent during our transformations (the reason goes to
// C_LastError), passed on otherwise.
void xsltMessages(void* context, const char* format, ...) {
  if (t_run != nullptr || g_previousXsltHandler == nullptr) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_previousXsltHandler(context == nullptr ? g_previousXsltContext : context, "%s", text);
}

void silent(void*, const char*, ...) {}

// Process-wide set-up, done once whatever the number of threads.
void setUpOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    exsltRegisterAll();
    g_previousLoader = xsltDocDefaultLoader;
    g_previousXsltHandler = xsltGenericError;
    g_previousXsltContext = xsltGenericErrorContext;
    xsltSetLoaderFunc(&guardedLoader);
    xsltSetGenericErrorFunc(nullptr, &xsltMessages);
  });
}

// Marks the calling thread as running one transformation, with libxml2's
// (per-thread) error handler silenced; puts everything back at the end.
class RunScope {
 public:
  explicit RunScope(Run& run) : xmlHandler_(xmlGenericError), xmlContext_(xmlGenericErrorContext) {
    t_run = &run;
    xmlSetGenericErrorFunc(nullptr, &silent);
  }
  ~RunScope() {
    xmlSetGenericErrorFunc(xmlContext_, xmlHandler_);
    t_run = nullptr;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  xmlGenericErrorFunc xmlHandler_;
  void* xmlContext_;
};

struct DocFree { void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); } };
struct StyleFree { void operator()(xsltStylesheetPtr style) const { xsltFreeStylesheet(style); } };
struct ContextFree { void operator()(xsltTransformContextPtr ctxt) const { xsltFreeTransformContext(ctxt); } };
struct PrefsFree { void operator()(xsltSecurityPrefsPtr prefs) const { xsltFreeSecurityPrefs(prefs); } };
struct ParserFree { void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); } };
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using Style = std::unique_ptr<xsltStylesheet, StyleFree>;
using Context = std::unique_ptr<xsltTransformContext, ContextFree>;
using Prefs = std::unique_ptr<xsltSecurityPrefs, PrefsFree>;
using Parser = std::unique_ptr<xmlParserCtxt, ParserFree>;

int refuse(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char*) {
  if (t_run != nullptr) t_run->refused = true;
  return 0;
}

int checkRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* path) {
  if (readable(path)) return 1;
  if (t_run != nullptr) t_run->refused = true;
  return 0;
}

// The failure as C_LastError tells it, nullptr as the result.
char* fail(const std::string& reason) {
  t_lastError = reason;
  return nullptr;
}

// "(ligne 3, colonne 7 : <parser's message>)" for a parser's error.
std::string whereAndWhy(const xmlError& error) {
  std::string message = error.message != nullptr ? error.message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return " (ligne " + std::to_string(error.line) + ", colonne " + std::to_string(error.int2) + " : " +
         wyq::cp1252::FromUtf8(message) + ")";
}

// libxml2 reads on after a fatal error, with the document already lost: the
// parse ends there instead, the way libxml2 ends it when memory runs out
// (its input is left in place, for the parser's functions still reading it).
// Nothing beyond the first fault is read, whatever the parser would have made
// of it (a DOCTYPE the look before parsing took for the inside of a comment,
// an instruction or a literal, say), and the reason names that fault. The
// parser context's _private holds the reason, empty until then.
void stopAtFatalError(void* context, xmlErrorPtr error) {
  if (error == nullptr || error->level != XML_ERR_FATAL) return;
  const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
  auto& firstFault = *static_cast<std::string*>(ctxt->_private);
  try {
    if (firstFault.empty()) firstFault = whereAndWhy(*error);
  } catch (...) {
    if (t_run != nullptr) t_run->noMemory = true;  // called by libxml2: nothing is thrown
  }
  ctxt->instate = XML_PARSER_EOF;
  ctxt->disableSAX = 1;
}

// Why the encoding the input is written in or declares is refused.
std::string encodingRefused(const wyq::xmlin::EncodingDecision& decision) {
  if (decision.contradicted) {
    return "Le flux d'entrée commence par la marque d'ordre des octets d'UTF-8 mais déclare le codage « " +
           wyq::cp1252::FromUtf8(decision.refused) + " ».";
  }
  return "Le flux d'entrée est écrit en « " + wyq::cp1252::FromUtf8(decision.refused) +
         " » : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 sont acceptés.";
}

Doc parseInput(const char* xml, std::size_t length, std::string& reason) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    reason = "Le flux d'entrée est trop volumineux.";
    return nullptr;
  }
  // The encoding is decided once, before anything reads the input; the
  // parser is told it and skips the byte order mark, so the look over the
  // bytes below and the parser read the same characters.
  const wyq::xmlin::EncodingDecision encoding = wyq::xmlin::DecideEncoding(std::string_view(xml, length));
  if (!encoding.Accepted()) {
    reason = encodingRefused(encoding);
    return nullptr;
  }
  xml += encoding.byteOrderMark;
  length -= encoding.byteOrderMark;
  reason = wyqdotnet::RefusedBeforeParsing(std::string_view(xml, length));
  if (!reason.empty()) return nullptr;
  Parser ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    reason = "Pas assez de mémoire pour lire le flux d'entrée.";
    return nullptr;
  }
  std::string firstFault;
  ctxt->_private = &firstFault;
  ctxt->sax->serror = &stopAtFatalError;
  Doc doc(xmlCtxtReadMemory(ctxt.get(), xml, static_cast<int>(length), nullptr,
                            wyq::xmlin::ParserName(encoding.encoding), safeOptions(XML_PARSE_IGNORE_ENC)));
  if (!doc || ctxt->wellFormed == 0) {
    const xmlError* last = xmlCtxtGetLastError(ctxt.get());
    if (firstFault.empty() && last != nullptr) firstFault = whereAndWhy(*last);
    reason = "Le flux d'entrée n'est pas un document XML bien formé" + firstFault + ".";
    return nullptr;
  }
  // The document keeps the encoding it declares, as the result's default.
  xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = encoding.declared.empty() ? nullptr : xmlStrdup(BAD_CAST encoding.declared.c_str());
  return doc;
}

Style loadStylesheet(const char* xslPath) {
  Doc doc(xmlReadFile(xslPath, nullptr, safeOptions(XML_PARSE_NOCDATA)));
  if (!doc) return nullptr;
  Style style(xsltParseStylesheetDoc(doc.get()));
  if (!style) return nullptr;  // the document is still ours and freed here
  doc.release();               // now owned by the stylesheet
  if (style->errors != 0) return nullptr;
  return style;
}

Prefs lockedDownPrefs() {
  Prefs prefs(xsltNewSecurityPrefs());
  if (!prefs) return nullptr;
  xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_FILE, &checkRead);
  xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_FILE, &refuse);
  xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_CREATE_DIRECTORY, &refuse);
  xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_READ_NETWORK, &refuse);
  xsltSetSecurityPrefs(prefs.get(), XSLT_SECPREF_WRITE_NETWORK, &refuse);
  return prefs;
}

const char* const kRefused =
    "La feuille de transformation a demandé un accès refusé (fichier hors de son dossier, écriture ou réseau).";

char* transform(const char* xml, const char* xslPath) {
  Run run;
  std::error_code failed;
  run.folder = fs::weakly_canonical(fs::path(xslPath), failed).parent_path();
  if (failed) return fail(std::string("Le chemin de la feuille de transformation est invalide : ") + xslPath);
  setUpOnce();
  RunScope scope(run);

  Style style = loadStylesheet(xslPath);
  if (run.noMemory) throw std::bad_alloc();
  if (run.refused) return fail(kRefused);
  if (!style) {
    return fail(std::string("La feuille de transformation ") + xslPath + " est introuvable ou invalide.");
  }
  std::string reason;
  Doc input = parseInput(xml, std::strlen(xml), reason);
  if (run.noMemory) throw std::bad_alloc();
  if (!input) return fail(reason);
  // Without an encoding of its own, the result keeps the input's encoding.
  if (style->encoding == nullptr && input->encoding != nullptr) {
    style->encoding = xmlStrdup(input->encoding);
  }

  Prefs prefs = lockedDownPrefs();
  Context ctxt(xsltNewTransformContext(style.get(), input.get()));
  if (!prefs || !ctxt || xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get()) != 0) {
    return fail("Pas assez de mémoire pour la transformation.");
  }
  Doc result(xsltApplyStylesheetUser(style.get(), input.get(), nullptr, nullptr, nullptr, ctxt.get()));
  if (run.noMemory) throw std::bad_alloc();
  if (run.refused) return fail(kRefused);
  if (!result || ctxt->state != XSLT_STATE_OK) {
    return fail(std::string("La feuille de transformation ") + xslPath + " a échoué sur ce flux.");
  }
  const std::string unwritable = wyqdotnet::ReadyForOutput(result.get(), style.get());
  if (!unwritable.empty()) return fail(unwritable);

  xmlChar* text = nullptr;
  int written = 0;
  if (xsltSaveResultToString(&text, &written, result.get(), style.get()) != 0 || text == nullptr ||
      written <= 0) {
    xmlFree(text);
    return fail("La transformation n'a produit aucun texte.");
  }
  return reinterpret_cast<char*>(text);
}

}  // namespace

extern "C" char* C_XSLTransform(const char* xml, const char* xslPath) {
  t_lastError.clear();
  t_fixedError = nullptr;
  // Nothing is thrown to the caller: where there is no memory to keep the
  // reason, C_LastError tells one of these two texts, kept without memory.
  try {
    if (xml == nullptr || xml[0] == '\0') return fail("Le flux d'entrée est vide.");
    if (xslPath == nullptr || xslPath[0] == '\0') return fail("Aucune feuille de transformation n'est donnée.");
    return transform(xml, xslPath);
  } catch (const std::bad_alloc&) {
    t_fixedError = "Pas assez de mémoire pour la transformation.";
  } catch (...) {
    t_fixedError = "Erreur inattendue pendant la transformation.";
  }
  t_lastError.clear();
  return nullptr;
}

extern "C" void C_FreeBuffer(char* buffer) {
  if (buffer != nullptr) xmlFree(buffer);
}

extern "C" const char* C_LastError(void) { return t_fixedError != nullptr ? t_fixedError : t_lastError.c_str(); }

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
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Parser options that reach neither the network nor external entities or DTDs.
int safeOptions(int options) {
  options &= ~(XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID |
               XML_PARSE_XINCLUDE);
  return options | XML_PARSE_NONET;
}

// What one transformation allows and what it was refused.
struct Run {
  fs::path folder;  // the stylesheet's folder: the only place files are read from
  bool refused = false;
};

thread_local Run* t_run = nullptr;
thread_local xsltDocLoaderFunc t_previousLoader = nullptr;

bool readable(const char* uriText) {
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

xmlDocPtr guardedLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt,
                        xsltLoadType type) {
  if (!readable(reinterpret_cast<const char*>(uri))) {
    if (t_run != nullptr) t_run->refused = true;
    return nullptr;
  }
  return t_previousLoader(uri, dict, safeOptions(options), ctxt, type);
}

int refuse(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char*) {
  if (t_run != nullptr) t_run->refused = true;
  return 0;
}

int checkRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* path) {
  if (readable(path)) return 1;
  if (t_run != nullptr) t_run->refused = true;
  return 0;
}

void silent(void*, const char*, ...) {}

// Installs, for one transformation, the guarded loader and silent error
// handlers, and puts the previous ones back whatever happens.
class RunScope {
 public:
  explicit RunScope(Run& run)
      : xmlHandler_(xmlGenericError),
        xmlContext_(xmlGenericErrorContext),
        xsltHandler_(xsltGenericError),
        xsltContext_(xsltGenericErrorContext) {
    t_run = &run;
    t_previousLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(&guardedLoader);
    xmlSetGenericErrorFunc(nullptr, &silent);
    xsltSetGenericErrorFunc(nullptr, &silent);
  }
  ~RunScope() {
    xsltSetLoaderFunc(t_previousLoader);
    xmlSetGenericErrorFunc(xmlContext_, xmlHandler_);
    xsltSetGenericErrorFunc(xsltContext_, xsltHandler_);
    t_previousLoader = nullptr;
    t_run = nullptr;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  xmlGenericErrorFunc xmlHandler_;
  void* xmlContext_;
  xmlGenericErrorFunc xsltHandler_;
  void* xsltContext_;
};

struct DocFree { void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); } };
struct StyleFree { void operator()(xsltStylesheetPtr style) const { xsltFreeStylesheet(style); } };
struct ContextFree { void operator()(xsltTransformContextPtr ctxt) const { xsltFreeTransformContext(ctxt); } };
struct PrefsFree { void operator()(xsltSecurityPrefsPtr prefs) const { xsltFreeSecurityPrefs(prefs); } };
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using Style = std::unique_ptr<xsltStylesheet, StyleFree>;
using Context = std::unique_ptr<xsltTransformContext, ContextFree>;
using Prefs = std::unique_ptr<xsltSecurityPrefs, PrefsFree>;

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

char* transform(const char* xml, const char* xslPath) {
  Run run;
  std::error_code failed;
  run.folder = fs::weakly_canonical(fs::path(xslPath), failed).parent_path();
  if (failed) return nullptr;
  RunScope scope(run);
  exsltRegisterAll();

  Style style = loadStylesheet(xslPath);
  if (!style || run.refused) return nullptr;
  const std::size_t length = std::strlen(xml);
  if (length > static_cast<std::size_t>(INT_MAX)) return nullptr;
  Doc input(xmlReadMemory(xml, static_cast<int>(length), nullptr, nullptr, safeOptions(0)));
  if (!input) return nullptr;
  // Without an encoding of its own, the result keeps the input's encoding.
  if (style->encoding == nullptr && input->encoding != nullptr) {
    style->encoding = xmlStrdup(input->encoding);
  }

  Prefs prefs = lockedDownPrefs();
  Context ctxt(xsltNewTransformContext(style.get(), input.get()));
  if (!prefs || !ctxt || xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get()) != 0) return nullptr;
  Doc result(xsltApplyStylesheetUser(style.get(), input.get(), nullptr, nullptr, nullptr, ctxt.get()));
  if (!result || ctxt->state != XSLT_STATE_OK || run.refused) return nullptr;

  xmlChar* text = nullptr;
  int written = 0;
  if (xsltSaveResultToString(&text, &written, result.get(), style.get()) != 0 || text == nullptr ||
      written <= 0) {
    xmlFree(text);
    return nullptr;
  }
  return reinterpret_cast<char*>(text);
}

}  // namespace

extern "C" char* C_XSLTransform(const char* xml, const char* xslPath) {
  if (xml == nullptr || xslPath == nullptr || xml[0] == '\0' || xslPath[0] == '\0') return nullptr;
  try {
    return transform(xml, xslPath);
  } catch (...) {
    return nullptr;
  }
}

extern "C" void C_FreeBuffer(char* buffer) {
  if (buffer != nullptr) xmlFree(buffer);
}

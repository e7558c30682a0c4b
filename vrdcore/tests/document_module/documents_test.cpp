// A document module of a host, loaded by name by the report engine: document
// n builds one page holding its title block and the line "Document n", two
// pages for n = 2, one landscape page for n = 4; document 9 has no
// information block (no page), document 8 fails while building, and the
// module's entry point throws for document 7 (a standard exception) and
// document 6 (an exception of no known type).
// Document 5 builds the pages its host's data asks for (DefinirPages): one
// page per name, reading "Feuillet <name>", the title block on the first;
// a page is numbered by its rank, or by the number written after "#" in its
// name ("B#20": page "Feuillet B" numbered 20).
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "vrdrtfdoc/document_rtf.h"

namespace {

std::mutex g_mutex;
std::vector<std::string> g_pages{"A", "B", "C"};

std::vector<std::string> PagesDemandees() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_pages;
}

void BuildPages(TZelParam* param, IDocumentRTF* document) {
  int32_t rang = 0;
  for (const std::string& demande : PagesDemandees()) {
    const size_t diese = demande.find('#');
    const std::string nom = demande.substr(0, diese);
    const int32_t numero = diese == std::string::npos ? rang + 1 : std::atoi(demande.c_str() + diese + 1);
    IPageRTF* page = NEW_PAGE(document, numero);
    if (rang++ == 0) AffichageTitreDocument(document, page, param, "", nullptr);
    document->AddText(page, "Feuillet " + nom, document->FindStyle("Corps de Texte"));
  }
}

void Build(TZelParam* param, IDocumentRTF*& document, TZelDocInfos*) {
  const int32_t numero = param->chart_page;
  if (numero == 8) throw std::runtime_error("document 8 en panne");
  NEW_DOCUMENT(document);
  if (numero == 5) {
    BuildPages(param, document);
    return;
  }
  const int32_t pages = numero == 2 ? 2 : 1;
  for (int32_t n = 1; n <= pages; ++n) {
    IPageRTF* page = NEW_PAGE(document, n, numero == 4 ? LANDSCAPE : PORTRAIT);
    if (n == 1) AffichageTitreDocument(document, page, param, "", nullptr);
    document->AddText(page, "Document " + std::to_string(numero), document->FindStyle("Corps de Texte"));
  }
}

int Status(TZelParam*, TZelDocInfos*) { return 1; }

}  // namespace

extern "C" TZelDocInfos* EventDocInit(TZelParam* param) {
  if (param == nullptr || param->chart_page == 9) return nullptr;
  if (param->chart_page == 7) throw std::runtime_error("document 7 refusé");
  if (param->chart_page == 6) throw 6;
  return new TZelDocInfos(param, Build, Status);
}

// The host's data for document 5: the names of its pages, separated by
// commas, in their order ("" for none).
extern "C" void DefinirPages(const char* noms) {
  std::vector<std::string> pages;
  const std::string texte = noms ? noms : "";
  for (size_t debut = 0; debut < texte.size();) {
    size_t fin = texte.find(',', debut);
    if (fin == std::string::npos) fin = texte.size();
    pages.push_back(texte.substr(debut, fin - debut));
    debut = fin + 1;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pages = std::move(pages);
}

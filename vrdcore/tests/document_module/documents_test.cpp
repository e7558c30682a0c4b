// A document module of a host, loaded by name by the report engine: document
// n builds one page holding its title block and the line "Document n", two
// pages for n = 2, one landscape page for n = 4; document 9 has no
// information block (no page), document 8 fails while building, and the
// module's entry point throws for document 7 (a standard exception) and
// document 6 (an exception of no known type).
#include <stdexcept>
#include <string>

#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"
#include "vrdrtfdoc/document_rtf.h"

namespace {

void Build(TZelParam* param, IDocumentRTF*& document, TZelDocInfos*) {
  const int32_t numero = param->chart_page;
  if (numero == 8) throw std::runtime_error("document 8 en panne");
  NEW_DOCUMENT(document);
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

// A document's pages written into an RTF export through its information
// block, one page at a time.
#include <string>
#include <vector>

#include "rvexport/export_rtf.h"
#include "vrdengine/element_prn.h"

void TZelDocInfos::Datas::PageExport(TZelParam* param, TRVExportRTF* exporter) const {
  if (!param || !exporter || !_document) return;
  const TPagePrn* page = nullptr;
  for (const TElementPrn* e = _document->GetFirstChild(); e && !page; e = e->GetNextSibling()) {
    const auto* candidate = dynamic_cast<const TPagePrn*>(e);
    if (candidate && candidate->get_num_page_doc() == param->num_page) page = candidate;
  }
  if (!page) return;
  // A page its document module built holds its own content, title included.
  if (!page->GetContent().lignes.empty() || !page->GetContent().images.empty()) {
    exporter->AppendPage(page->ParagraphesExport());
    return;
  }
  std::vector<std::string> paragraphs;
  if (param->titre_document) paragraphs.emplace_back(param->titre_document);
  paragraphs.push_back(page->GetName());
  paragraphs.push_back("Page " + std::to_string(param->num_page));
  exporter->AppendPage(std::move(paragraphs));
}

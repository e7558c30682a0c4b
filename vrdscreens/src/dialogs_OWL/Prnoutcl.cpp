/*
 * Lists the printable pages of a report tree and draws them one at a time. BeginPrinting fills
 * _pages, which HasPage and GetPage read until EndPrinting empties it; AffichePage takes its page
 * directly and does not need that list. PreparePage fills _param, shared by the engine calls, and
 * opens and closes documents as pages go by: for A1, A2, B1 it begins A, ends A and begins B, and
 * the destructor ends B.
 */
#include "dialogs_OWL/Prnoutcl.h"

#include <algorithm>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/check.h"
#include "dialogs_OWL/sortie_sans_page.h"
#include "dialogs_OWL/trace_values.h"
#include "wyq/trace.h"

namespace {

constexpr const char* kUnitPrnoutcl = "src/dialogs_OWL/Prnoutcl";

// Appends the selected, visible pages under an element, in tree order.
struct CreeListePages {
  std::vector<TPagePrn*>* pages;
  void operator()(TElementPrn* element, bool& continuer) const {
    wyq::Trace trace("CreeListePages::operator()", "element", element, "continuer", continuer);
    if (!element) return;
    if (element->GetType() == TElementPrn::PAGE) {
      // Only a page the engine can print is listed, whatever its kind says.
      auto* page = dynamic_cast<TPagePrn*>(element);
      if (page && page->GetEtatSelectionEx(false) == 1 && page->IsVisible()) pages->push_back(page);
      return;
    }
    // An element that is not a page is walked in turn, adding to the same vector.
    PourChaqueEnfant(element, CreeListePages{pages}, true);
  }
};

}  // namespace

TMDIPrintOut::TMDIPrintOut(OWL::TWindow* parent, TElementPrn* list, TClientPrint* client)
    : OWL::TPrintout(""), _parent(parent), _client(client), _param(std::make_unique<TZelParam>()), _list(list) {
  wyq::Trace trace("TMDIPrintOut::TMDIPrintOut", "parent", parent, "list", list, "client", client);
  Banding = false;
}

TMDIPrintOut::~TMDIPrintOut() {
  wyq::Trace trace("TMDIPrintOut::~TMDIPrintOut");
  // The last document has no successor to end it in PreparePage; _param still exists here, as
  // members go after this body.
  if (_document) EventDocEnd(_document, *_param);
}

void TMDIPrintOut::BeginPrinting() {
  wyq::Trace trace("TMDIPrintOut::BeginPrinting");
  _pages.clear();
  PourChaqueEnfant(_list, CreeListePages{&_pages}, true);
}

size_t TMDIPrintOut::PagesDesDocuments() const {
  wyq::Trace trace("TMDIPrintOut::PagesDesDocuments");
  // A list of its own, so a count can be asked for during a print without disturbing _pages.
  std::vector<TPagePrn*> pages;
  PourChaqueEnfant(_list, CreeListePages{&pages}, true);
  return trace.result(static_cast<size_t>(std::count_if(pages.begin(), pages.end(), vrdscreens::PageDeDocument)));
}

bool TMDIPrintOut::HasPage(int32_t page) {
  wyq::Trace trace("TMDIPrintOut::HasPage", "page", page);
  // Pages count from 1 here but from 0 in GetPage: of three pages, HasPage(3) is true and the page
  // is GetPage(2).
  return trace.result(page >= 1 && static_cast<size_t>(page) <= _pages.size());
}

void TMDIPrintOut::EndPrinting() {
  wyq::Trace trace("TMDIPrintOut::EndPrinting");
  _pages.clear();
}

TPagePrn* TMDIPrintOut::GetPage(size_t index) const {
  wyq::Trace trace("TMDIPrintOut::GetPage", "index", index);
  return trace.result(index < _pages.size() ? _pages[index] : nullptr);
}

void TMDIPrintOut::SetList(TElementPrn* list) {
  wyq::Trace trace("TMDIPrintOut::SetList", "list", list);
  _list = list;
}

void TMDIPrintOut::AffichePage(TPagePrn* pageprn, HDC dc, const VRD::Rect& rect, bool preview) {
  wyq::Trace trace("TMDIPrintOut::AffichePage", "pageprn", pageprn, "dc", dc, "rect", rect, "preview", preview);
  if (!pageprn) return;
  PreparePage(pageprn);
  pageprn->ImprimePage(*_param, pageprn->get_num_page_doc(), dc, rect, preview);
}

void TMDIPrintOut::PreparePage(TPagePrn* pageprn) {
  wyq::Trace trace("TMDIPrintOut::PreparePage", "pageprn", pageprn);
  VRDS_CHECK_FATAL(_client, kUnitPrnoutcl);
  auto* DocInfo = dynamic_cast<TDocumentPrn*>(pageprn->GetParent());
  VRDS_CHECK_FATAL(DocInfo, kUnitPrnoutcl);

  _param->print_options = &_client->PrintParams;
  _param->type_document = DocInfo->GetTypeDocument();
  _param->document_value = DocInfo->GetValue();
  _param->parent_value = pageprn->GetParent()->GetValue();
  _param->nb_pages = DocInfo->GetNombrePages(true);
  _param->num_page = pageprn->get_num_page_doc();

  bool changed = false;
  if (DocInfo != _document) {
    if (_document) EventDocEnd(_document, *_param);
    _document = DocInfo;
    changed = true;
  }
  if (!_document->PagesCreees()) {
    _document->CreeLesPages(*_param, false);
  } else {
    _document->ReCreeLeDocument(*_param);
  }
  // Comes after the pages exist, and once per run of pages of one document, not once per page.
  if (changed) EventDocBegin(_document, *_param);
  // Read again after the creation and the begin event, so that the engine draws with the page's
  // present number.
  _param->num_page = pageprn->get_num_page_doc();
}

#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"

bool* TElementPrn::parentPrintExists = nullptr;
void* TElementPrn::parentPrintParams = nullptr;

int32_t TElementPrn::GetEtatSelectionEx(bool) const {
  if (_kind == PAGE || _children.empty() || _stored) return _selection;
  bool any = false, all = true;
  for (const auto& c : _children) {
    const int32_t e = c->GetEtatSelectionEx(false);
    any = any || e != 0;
    all = all && e == 1;
  }
  return all ? 1 : any ? 2 : 0;
}

void TElementPrn::SetEtatSelectionArbre(bool selected, bool) {
  SetEtatSelection(selected ? 1 : 0);
  for (auto& c : _children) c->SetEtatSelectionArbre(selected, false);
}

void TElementPrn::CoherenceSuperieure(bool) {
  ++_coherence_calls;
  for (TElementPrn* p = _parent; p; p = p->_parent) {
    bool any = false, all = true;
    for (const auto& c : p->_children) {
      const int32_t e = c->GetEtatSelectionEx(false);
      any = any || e != 0;
      all = all && e == 1;
    }
    p->SetEtatSelection(all ? 1 : any ? 2 : 0);
  }
}

int32_t TElementPrn::GetIndentLevel() const {
  int32_t ancestors = 0;
  for (const TElementPrn* p = _parent; p; p = p->_parent) ++ancestors;
  return ancestors > 0 ? ancestors - 1 : 0;
}

std::string TElementPrn::SupprCaracEchappement() const {
  std::string out;
  for (char c : _name) {
    if (c != '&') out += c;
  }
  return out;
}

TPagePrn* TDocumentPrn::AddPage(std::string name, bool numbered, orientation_page orientation) {
  int32_t num = 1;
  for (auto* c = GetFirstChild(); c; c = c->GetNextSibling()) ++num;
  return Add(std::make_unique<TPagePrn>(std::move(name), numbered, orientation, num));
}

int32_t TDocumentPrn::GetNombrePages(bool) const {
  int32_t n = 0;
  for (auto* c = GetFirstChild(); c; c = c->GetNextSibling()) ++n;
  return n;
}

void TDocumentPrn::CreeLesPages(TZelParam&, bool) {
  _created = true;
  vrdengine::Events().push_back("CreeLesPages " + GetName());
}

void TDocumentPrn::DetruitLesPages() {
  _created = false;
  vrdengine::Events().push_back("DetruitLesPages " + GetName());
}

void TDocumentPrn::ReCreeLeDocument(TZelParam&) { vrdengine::Events().push_back("ReCreeLeDocument " + GetName()); }

void TPagePrn::ImprimePage(TZelParam& param, int32_t num_page_doc, HDC dc, const VRD::Rect& rect, bool preview) {
  const auto& props = TDocumentProperties::getInstance();
  vrdengine::Events().push_back("ImprimePage " + GetName() + " (" + std::to_string(param.num_page) + "/" +
                                std::to_string(param.nb_pages) + (preview ? ", preview)" : ")"));
  if (!dc) return;
  dc->TextOut(rect.left, rect.top, GetName());
  if (props.get_current_page_number() >= 0) {
    dc->TextOut(rect.left, rect.bottom - 20, "Page " + std::to_string(props.get_current_page_number()) + " / " +
                                            std::to_string(props.get_total_pages()));
  }
  (void)num_page_doc;
}

void EventDocBegin(TDocumentPrn* document, TZelParam&) {
  vrdengine::Events().push_back("EventDocBegin " + (document ? document->GetName() : std::string("Null")));
}

void EventDocEnd(TDocumentPrn* document, TZelParam&) {
  vrdengine::Events().push_back("EventDocEnd " + (document ? document->GetName() : std::string("Null")));
}

TDocumentProperties& TDocumentProperties::getInstance() {
  static TDocumentProperties instance;
  return instance;
}

namespace vrdengine {
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}
}  // namespace vrdengine

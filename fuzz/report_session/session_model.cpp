#include "report_session/session_model.h"

#include <cstdio>
#include <set>

#include "support/fuzz_target.h"

namespace fuzz::session {
namespace {

bool IsChapterOrDocument(const TElementPrn* e) {
  return e->GetType() == TElementPrn::CHAPITRE || e->GetType() == TElementPrn::DOCUMENT;
}

// The report roots of the tree: the report types under their list, or the
// one report built by program.
std::vector<const TElementPrn*> Reports(const TElementPrn* top) {
  std::vector<const TElementPrn*> reports;
  if (!top) return reports;
  if (top->IsRacineRapport()) return {top};
  for (const TElementPrn* r = top->GetFirstChild(); r; r = r->GetNextSibling())
    if (r->IsRacineRapport()) reports.push_back(r);
  return reports;
}

void AddChaptersAndDocuments(const TElementPrn* parent, const std::string& type,
              std::vector<std::pair<const TElementPrn*, std::string>>& out) {
  for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
    if (!IsChapterOrDocument(e)) continue;
    out.emplace_back(e, type);
    AddChaptersAndDocuments(e, type, out);
  }
}

std::vector<std::pair<const TElementPrn*, std::string>> ChaptersAndDocuments(const TElementPrn* root) {
  std::vector<std::pair<const TElementPrn*, std::string>> elements;
  for (const TElementPrn* report : Reports(TypesRoot(root))) AddChaptersAndDocuments(report, report->GetName(), elements);
  return elements;
}

std::string Describe(const TElementPrn* e) {
  std::string text = e->GetName();
  for (const TElementPrn* p = e->GetParent(); p; p = p->GetParent()) text = p->GetName() + " / " + text;
  return text;
}

}  // namespace

const TElementPrn* TypesRoot(const TElementPrn* root) {
  while (root && root->GetParent()) root = root->GetParent();
  return root;
}

TreeModel::TreeModel(const TElementPrn* root) {
  for (const auto& [element, type] : ChaptersAndDocuments(root)) _types[element] = type;
  TakeTicks(root);
}

void TreeModel::TicksChanged(const TElementPrn* root, const char* gesture) {
  CheckTypes(root, gesture);
  TakeTicks(root);
}

void TreeModel::Check(const TElementPrn* root, const char* gesture) {
  CheckTypes(root, gesture);
  CheckTicks(root, gesture);
}

void TreeModel::CheckTypes(const TElementPrn* root, const char* gesture) {
  std::map<const TElementPrn*, std::string> now;
  for (const auto& [element, type] : ChaptersAndDocuments(root)) {
    const auto was = _types.find(element);
    if (was != _types.end() && was->second != type) {
      std::fprintf(stderr, "after %s: \"%s\" of the report type \"%s\" now belongs to \"%s\"\n", gesture,
                   Describe(element).c_str(), was->second.c_str(), type.c_str());
      Fail("an element moved into another report type");
    }
    now[element] = type;
  }
  // Elements no longer in the tree are forgotten: their memory may serve a
  // new element of another type.
  _types = std::move(now);
}

void TreeModel::TakeTicks(const TElementPrn* root) {
  std::map<Key, int32_t> now;
  for (const auto& [element, type] : ChaptersAndDocuments(root)) {
    if (element->GetType() != TElementPrn::DOCUMENT) continue;
    if (!element->GetFirstChild()) now[{element, 0}] = element->GetEtatSelectionEx(true);
    for (const TElementPrn* p = element->GetFirstChild(); p; p = p->GetNextSibling())
      if (const auto* page = dynamic_cast<const TPagePrn*>(p))
        now[{element, page->get_num_page_doc()}] = page->GetEtatSelectionEx(true);
  }
  _ticks = std::move(now);
}

void TreeModel::CheckTicks(const TElementPrn* root, const char* gesture) {
  std::set<const TElementPrn*> documents;
  std::map<Key, int32_t> now;
  for (const auto& [element, type] : ChaptersAndDocuments(root)) {
    if (element->GetType() != TElementPrn::DOCUMENT) continue;
    documents.insert(element);
    if (!element->GetFirstChild()) now[{element, 0}] = element->GetEtatSelectionEx(true);
    for (const TElementPrn* p = element->GetFirstChild(); p; p = p->GetNextSibling())
      if (const auto* page = dynamic_cast<const TPagePrn*>(p))
        now[{element, page->get_num_page_doc()}] = page->GetEtatSelectionEx(true);
  }
  for (const auto& [key, tick] : now) {
    const auto was = _ticks.find(key);
    // A document whose pages were made meanwhile: they take its tick.
    if (was == _ticks.end()) continue;
    if (key.page == 0 && key.element->GetFirstChild()) continue;
    if (was->second != tick) {
      std::fprintf(stderr, "after %s: %s of \"%s\" was %s by the user and is now %s\n", gesture,
                   key.page == 0 ? "the document" : ("page " + std::to_string(key.page)).c_str(),
                   Describe(key.element).c_str(), was->second == 0 ? "unticked" : "ticked",
                   tick == 0 ? "unticked" : tick == 1 ? "ticked" : "partly ticked");
      Fail("a tick changed without the user");
    }
  }
  // Pages that are gone keep their tick while their document is there: a
  // page made again must come back with it.
  for (const auto& [key, tick] : _ticks)
    if (!now.count(key) && documents.count(key.element) && key.page > 0) now[key] = tick;
  _ticks = std::move(now);
}

int32_t TreeModel::PageTick(const TElementPrn* document, int32_t index) const {
  const auto found = _ticks.find({document, index});
  if (found != _ticks.end()) return found->second;
  const auto own = _ticks.find({document, 0});
  if (own != _ticks.end()) return own->second;
  return document->GetEtatSelectionEx(true) == 0 ? 0 : 1;
}

}  // namespace fuzz::session

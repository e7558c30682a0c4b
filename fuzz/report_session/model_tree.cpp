/*
 * Reads the reports held under the registry's setup domain into a tree of Node, and keeps the
 * ticks of a document's pages when those pages change. The two public readers open the domains and
 * pass what they find to a builder, which gives each document the pages PagesNow returns for its
 * shape. States then rise from the leaves through Recompute, while SetTree pushes one down. A
 * domain opened here by name or index is closed again before the reader returns.
 */
#include "report_session/model_tree.h"

#include <algorithm>

#include "report_session/report_tree.h"
#include "report_session/tree_checks.h"
#include "vrdengine/profil_rapports.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

using namespace vrdengine::profil;

// A document's default tick for a page it never had.
int32_t DefaultTick(const Node& document) { return document.state == 0 ? 0 : 1; }

std::unique_ptr<Node> PageNode(const PageMade& made, int32_t tick) {
  auto page = std::make_unique<Node>();
  page->kind = TElementPrn::PAGE;
  page->page = made;
  page->state = tick;
  return page;
}

// A document as read, its pages made as its module makes them now.
std::unique_ptr<Node> DocumentNode(const std::string& title, const RegistryDocument& read, bool ticked) {
  auto document = std::make_unique<Node>();
  document->kind = TElementPrn::DOCUMENT;
  document->title = title;
  document->shape = ShapeOf(read);
  // Must precede RemakePages: a new node knows no page, so each one takes DefaultTick, which reads
  // this state. Without pages the state stays as set here.
  document->state = ticked ? 1 : 0;
  document->RemakePages(PagesNow(document->shape));
  return document;
}

void ReadElements(IDataRegistry& reg, int32_t handle, Node& parent) {
  ForEachPresentElement(reg, handle, [&](int32_t h) {
    const std::string title = RegistryText(reg, h, kTitre);
    const bool ticked = RegistryBoolean(reg, h, kPresenceUser, true);
    if (IsRegistryDocument(reg, h)) {
      parent.Add(DocumentNode(title, ReadRegistryDocument(reg, h), ticked));
      return;
    }
    auto chapter = std::make_unique<Node>();
    chapter->title = title;
    ReadElements(reg, h, *chapter);
    // A chapter with elements is ticked as they are; an empty one as read.
    chapter->state = ticked ? 1 : 0;
    Recompute(*chapter);
    parent.Add(std::move(chapter));
  });
}

std::unique_ptr<Node> ReportNode(IDataRegistry& reg, int32_t report, bool defaut) {
  auto root = std::make_unique<Node>();
  root->kind = TElementPrn::RACINE;
  root->title = RegistryText(reg, report, kNom);
  int32_t kept = -1;
  const bool has_default = defaut && reg.OpenDomain(report, "Defaut", &kept) == YWN_OK;
  // When no default tree opens, the report's own elements are read, so asking for the default
  // still yields a tree.
  ReadElements(reg, has_default ? kept : report, *root);
  if (has_default) reg.CloseDomain(kept);
  Recompute(*root);
  return root;
}

// The temporary report: one item per document from item 1 on, documents of
// consecutive items with the same chapter title in one chapter of that
// title, each document titled as its chapter.
std::unique_ptr<Node> TemporaryReport(IDataRegistry& reg) {
  int32_t list = -1;
  if (reg.OpenDomain(DN_SETUP_HANDLE, (std::string(kDossier) + "/" + kRapportTemporaire).c_str(), &list) != YWN_OK)
    return nullptr;
  auto root = std::make_unique<Node>();
  root->kind = TElementPrn::RACINE;
  int32_t items = 0;
  reg.GetNbItems(list, &items);
  Node* chapter = nullptr;
  // `chapter` outlives the turn, so a skipped item does not end it: titles A, A, B, A give three
  // chapters, A with two documents, then B, then A again.
  for (int32_t i = 1; i < items; ++i) {
    int32_t item = -1;
    if (reg.SetPosition(list, i) != YWN_OK || reg.OpenDomain(list, kChapitre, &item) != YWN_OK) continue;
    if (RegistryBoolean(reg, item, kPresence, true)) {
      const std::string title = RegistryText(reg, item, kTitre);
      if (!chapter || chapter->title != title) {
        auto made = std::make_unique<Node>();
        made->title = title;
        chapter = root->Add(std::move(made));
      }
      chapter->Add(DocumentNode(title, ReadRegistryDocument(reg, item), RegistryBoolean(reg, item, kPresenceUser, true)));
    }
    reg.CloseDomain(item);
  }
  reg.CloseDomain(list);
  Recompute(*root);
  return root;
}

}  // namespace

std::vector<std::pair<PageMade, int32_t>> Node::TicksOf(const std::vector<PageMade>& made) const {
  // What is known: the pages there now, in their order, then those
  // remembered; each taken once.
  std::vector<std::pair<std::string, int32_t>> known;
  for (const auto& child : children)
    if (child->IsPage()) known.emplace_back(child->page.identity, child->state);
  known.insert(known.end(), remembered.begin(), remembered.end());
  std::vector<bool> taken(known.size(), false);
  std::vector<std::pair<PageMade, int32_t>> out;
  for (const PageMade& page : made) {
    int32_t tick = DefaultTick(*this);
    for (size_t i = 0; i < known.size(); ++i) {
      // Duplicates pair off in order: with (p, 0) known from a page there now and (p, 1)
      // remembered, three pages p made get 0, 1 and the default.
      if (taken[i] || known[i].first != page.identity) continue;
      taken[i] = true;
      tick = known[i].second;
      break;
    }
    out.emplace_back(page, tick);
  }
  return out;
}

void Node::RemakePages(const std::vector<PageMade>& made) {
  // Taken before anything changes, since the steps below empty `remembered` and erase the pages
  // TicksOf reads. For pages a (0) and b (1) remade as b and c, the document's state is 2, so c
  // takes 1; b keeps 1 and a is remembered with 0.
  const auto ticks = TicksOf(made);
  // Every page known and not made now is remembered.
  std::vector<std::pair<std::string, int32_t>> known;
  for (const auto& child : children)
    if (child->IsPage()) known.emplace_back(child->page.identity, child->state);
  // Same order as in TicksOf, so that the entries marked taken below are the very ones whose ticks
  // were used.
  known.insert(known.end(), remembered.begin(), remembered.end());
  remembered.clear();
  std::vector<bool> taken(known.size(), false);
  for (const auto& [page, tick] : ticks)
    for (size_t i = 0; i < known.size(); ++i)
      if (!taken[i] && known[i].first == page.identity) {
        taken[i] = true;
        break;
      }
  for (size_t i = 0; i < known.size(); ++i)
    if (!taken[i]) remembered.push_back(known[i]);
  children.erase(std::remove_if(children.begin(), children.end(), [](const auto& c) { return c->IsPage(); }),
                 children.end());
  for (const auto& [page, tick] : ticks) Add(PageNode(page, tick));
  Recompute(*this);
}

void Recompute(Node& node) {
  // `all` starts true, so without this return a leaf would be turned to 1 whatever its own tick.
  if (node.children.empty()) return;
  bool any = false, all = true;
  for (const auto& child : node.children) {
    Recompute(*child);
    any = any || child->state != 0;
    all = all && child->state == 1;
  }
  // A child in state 2 counts for `any` but not for `all`, so a partial selection carries upwards:
  // children 1 and 2 give 2, children 0 and 0 give 0.
  node.state = all ? 1 : any ? 2 : 0;
}

// Needs no Recompute beneath, as every node gets the same value, but the parents above `node` are
// left as they were: a caller ticking part of a tree has to recompute from above.
void SetTree(Node& node, bool ticked) {
  node.state = ticked ? 1 : 0;
  for (auto& remembered : node.remembered) remembered.second = node.state;
  for (auto& child : node.children) SetTree(*child, ticked);
}

std::unique_ptr<Node> RegistryReports(bool temporary) {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return nullptr;
  reg->SelectValue();
  if (temporary) return TemporaryReport(*reg);
  auto types = std::make_unique<Node>();
  types->kind = TElementPrn::RACINE;
  types->title = kRapports;
  int32_t rapports = -1;
  if (reg->OpenDomain(DN_SETUP_HANDLE, (std::string(kDossier) + "/" + kRapports).c_str(), &rapports) == YWN_OK) {
    for (int32_t i = 0;; ++i) {
      int32_t h = -1;
      if (reg->OpenChildDomainAt(rapports, "", i, &h) != YWN_OK) break;
      types->Add(ReportNode(*reg, h, false));
      reg->CloseDomain(h);
    }
    reg->CloseDomain(rapports);
  }
  // A manual edition: its temporary report is the one report type.
  if (types->children.empty()) {
    // Reached both when the "Rapports" domain does not open and when it opens without a child.
    auto report = TemporaryReport(*reg);
    if (!report) return nullptr;
    types->Add(std::move(report));
  }
  return types;
}

std::unique_ptr<Node> RegistryReport(const std::string& name, bool defaut) {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return nullptr;
  reg->SelectValue();
  int32_t rapports = -1;
  if (reg->OpenDomain(DN_SETUP_HANDLE, (std::string(kDossier) + "/" + kRapports).c_str(), &rapports) != YWN_OK)
    return nullptr;
  std::unique_ptr<Node> found;
  for (int32_t i = 0; !found; ++i) {
    int32_t h = -1;
    if (reg->OpenChildDomainAt(rapports, "", i, &h) != YWN_OK) break;
    if (RegistryText(*reg, h, kNom) == name) found = ReportNode(*reg, h, defaut);
    reg->CloseDomain(h);
  }
  reg->CloseDomain(rapports);
  return found;
}

std::string DefaultKey(const Node& node) {
  if (node.kind == TElementPrn::DOCUMENT) {
    // The module goes before the table of contents: module X with number 3 gives "MX#3". A
    // document with neither falls through to kind and title, so a new title changes its key.
    if (!node.shape.module.empty()) return "M" + node.shape.module + "#" + std::to_string(node.shape.numero);
    if (node.shape.sommaire) return "S";
  }
  return std::to_string(node.kind) + node.title;
}

}  // namespace fuzz::session

/*
 * Keeps a tree of nodes beside the elements of a report tree and calls Fail when the two part. A
 * model takes its nodes from the registry, from another open model of the same tree or from the
 * elements themselves, and links them to the elements by address. Gesture predictions change the
 * nodes only; Check then carries changes of shape over to the nodes, recomputes the states and
 * compares them with the elements. A gesture's prediction must therefore be in place before the
 * Check that follows it. Open models share one list, through which a nested window finds the model
 * to go on from.
 */
#include "report_session/session_model.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

#include "report_session/document_pages.h"
#include "support/fuzz_target.h"

namespace fuzz::session {
namespace {

bool IsChapterOrDocument(const TElementPrn* e) {
  return e->GetType() == TElementPrn::CHAPITRE || e->GetType() == TElementPrn::DOCUMENT;
}

// The report roots of a tree: the report types under their list, or the
// one report built by program.
std::vector<const TElementPrn*> Reports(const TElementPrn* top) {
  std::vector<const TElementPrn*> reports;
  if (!top) return reports;
  // A top that is itself a report is the whole answer; its children are chapters and documents,
  // not reports.
  if (top->IsRacineRapport()) return {top};
  for (const TElementPrn* r = top->GetFirstChild(); r; r = r->GetNextSibling())
    if (r->IsRacineRapport()) reports.push_back(r);
  return reports;
}

std::vector<const TPagePrn*> PagesOf(const TElementPrn* document) {
  std::vector<const TPagePrn*> pages;
  for (const TElementPrn* p = document->GetFirstChild(); p; p = p->GetNextSibling())
    if (const auto* page = dynamic_cast<const TPagePrn*>(p)) pages.push_back(page);
  return pages;
}

// Puts each ancestor's name in front, so the path reads from the top down: a document D in chapter
// C of report R under the list L gives "L / R / C / D".
std::string Describe(const TElementPrn* e) {
  std::string text = e->GetName();
  for (const TElementPrn* p = e->GetParent(); p; p = p->GetParent()) text = p->GetName() + " / " + text;
  return text;
}

const char* StateText(int32_t state) { return state == 0 ? "unticked" : state == 1 ? "ticked" : "partly ticked"; }

// The page shows the lines of its document's content expected on it.
bool Shows(const TPagePrn& page, const PageMade& made) {
  // Only the presence of each expected line counts: their order and further lines on the page are
  // ignored, and a page with no expected lines matches anything.
  const std::vector<std::string> shown = page.ParagraphesExport();
  return std::all_of(made.lines.begin(), made.lines.end(), [&](const std::string& line) {
    return std::find(shown.begin(), shown.end(), line) != shown.end();
  });
}

bool SameShape(const DocumentShape& a, const DocumentShape& b) {
  return a.title == b.title && a.module == b.module && a.numero == b.numero && a.modele == b.modele &&
         a.sommaire == b.sommaire && a.user_page == b.user_page && a.conditional == b.conditional;
}

void PrintPages(const char* what, const std::vector<const TPagePrn*>& pages) {
  std::fprintf(stderr, "%s:\n", what);
  for (const TPagePrn* page : pages) {
    std::fprintf(stderr, "  ");
    for (const std::string& line : page->ParagraphesExport()) std::fprintf(stderr, " \"%s\"", line.c_str());
    std::fprintf(stderr, "\n");
  }
}

void PrintMaking(const std::vector<PageMade>& making) {
  std::fprintf(stderr, "  a making of %zu pages:", making.size());
  for (const PageMade& page : making) std::fprintf(stderr, " %s", page.identity.c_str());
  std::fprintf(stderr, "\n");
}

// The chapters and documents under `node`, each with its parent, in order.
void Sequence(const Node& node, std::vector<std::pair<const TElementPrn*, const TElementPrn*>>& out) {
  // Parents come before their children, so a chapter C holding D1 and D2 in report R gives (C, R),
  // (D1, C), (D2, C). Comparing two such lists finds a change of order as well as a change of
  // parent.
  for (const auto& child : node.children) {
    if (child->IsPage()) continue;
    out.emplace_back(child->element, node.element);
    Sequence(*child, out);
  }
}

// Takes the chapters and documents out of the tree under `node` into
// `pool`, by their element; pages stay with their documents.
void Detach(Node& node, std::map<const TElementPrn*, std::unique_ptr<Node>>& pool) {
  std::vector<std::unique_ptr<Node>> kept;
  for (auto& child : node.children) {
    if (child->IsPage()) {
      kept.push_back(std::move(child));
      continue;
    }
    // The elements below are taken out first, so each node in the pool holds nothing but its own
    // pages and can be placed again anywhere.
    Detach(*child, pool);
    child->parent = nullptr;
    const TElementPrn* element = child->element;
    pool[element] = std::move(child);
  }
  // Elements that went to the pool left null pointers in the old list; replacing the list drops
  // them.
  node.children = std::move(kept);
}

// The chapters and documents under `node` in one text (kind, ticked or not,
// title, a chapter's own elements), pages aside: two reports hold the same
// elements exactly when their texts are equal.
std::string Elements(const Node& node) {
  // The length in front of a title keeps the text unambiguous whatever characters the title holds:
  // a ticked document "Plan" gives its kind number, then "+4:Plan". A partly ticked chapter counts
  // as ticked, and the brackets tell an element inside a chapter from one that follows it.
  std::string text;
  for (const auto& child : node.children) {
    if (child->IsPage()) continue;
    text += std::to_string(child->kind) + (child->state != 0 ? "+" : "-") + std::to_string(child->title.size()) + ":" +
            child->title;
    if (child->kind == TElementPrn::CHAPITRE) text += "(" + Elements(*child) + ")";
  }
  return text;
}

// Flattens the tree with each chapter before its elements, the same order in which Restore asks
// for the keys. A partly ticked chapter is recorded as ticked.
void AddDefaults(const Node& node, std::vector<std::pair<std::string, bool>>& out) {
  for (const auto& child : node.children) {
    if (child->IsPage()) continue;
    out.emplace_back(DefaultKey(*child), child->state != 0);
    AddDefaults(*child, out);
  }
}

// Each document (and chapter without elements) takes the tick of the first
// element of the default with its key not taken yet; chapters with
// elements take one too, and their elements follow in turn.
void Restore(Node& parent, std::vector<std::pair<std::string, bool>>& defaults, std::vector<bool>& taken) {
  for (auto& child : parent.children) {
    if (child->IsPage()) continue;
    const std::string key = DefaultKey(*child);
    std::optional<bool> found;
    for (size_t i = 0; i < defaults.size(); ++i)
      if (!taken[i] && defaults[i].first == key) {
        // An entry serves once, so two documents with the same key take the first and the second
        // tick recorded under it, in order. The marks are shared by the whole recursion.
        taken[i] = true;
        found = defaults[i].second;
        break;
      }
    // A chapter with elements has used up its entry above but is not ticked from it: its state
    // follows from its elements. Without using it up, a later chapter with the same key would get
    // the wrong entry. An element with no entry left keeps the tick it has.
    const bool has_elements = std::any_of(child->children.begin(), child->children.end(),
                                          [](const auto& c) { return !c->IsPage(); });
    if (child->kind != TElementPrn::DOCUMENT && has_elements)
      Restore(*child, defaults, taken);
    else if (found)
      SetTree(*child, *found);
  }
}

}  // namespace

const TElementPrn* TypesRoot(const TElementPrn* root) {
  while (root && root->GetParent()) root = root->GetParent();
  return root;
}

namespace {

// The models of the windows open, innermost last.
std::vector<const TreeModel*>& OpenModels() {
  // Each model adds itself when built and takes itself out when destroyed; the pointers are not
  // owned.
  static std::vector<const TreeModel*> models;
  return models;
}

}  // namespace

// Chooses the source of the nodes: a checked opening needs the registry's reports and fails on a
// difference; an unchecked one prefers an open model of the same tree, then the registry if it
// still matches, then the elements as they stand.
TreeModel::TreeModel(const TElementPrn* root, bool checked) : _top(TypesRoot(root)), _epoch(Epoch()) {
  const TreeModel* open = nullptr;
  for (auto it = OpenModels().rbegin(); it != OpenModels().rend() && !open; ++it)
    if ((*it)->_top == _top && (*it)->_tree) open = *it;
  // Added after the search, so that a model cannot find itself, and before the return for a null
  // tree, since the destructor erases the entry in every case.
  OpenModels().push_back(this);
  if (!_top) return;
  if (!checked && open) {
    // A window open on the same tree: its model goes on.
    CopyOf(*open);
    // The copy still has the open window's epoch and elements, so this look accepts pages made
    // again since then and brings the copy up to date.
    Check(root, "the window opens inside its run after host code ran");
    return;
  }
  _tree = RegistryReports(_top->IsRacineRapport());
  if (checked && !_tree) {
    std::fprintf(stderr, "the window shows the report \"%s\"; the registry holds none\n", _top->GetName().c_str());
    Fail("a window shows a report the registry does not hold");
  }
  // A tree read afresh after host code ran inside the run is read from the
  // registry as it is now, unless the host changed the shape of the
  // reports there since: then the tree as it is.
  const bool fresh = checked || (_tree && Binds(_top, *_tree));
  // Binds has already tried the match without recording anything, so an unchecked opening gets to
  // Bind only when it will succeed; otherwise Adopt replaces whatever the registry gave.
  if (fresh)
    Bind(_top, *_tree, checked ? "the window opens" : "the window opens inside its run after host code ran");
  else
    Adopt();
  // Adopt gives its top node the kind RACINE even for a list of report types, so the element is
  // asked as well. A report alone gets one default, a list one for each report.
  if (_tree->kind == TElementPrn::RACINE && _top->IsRacineRapport()) {
    TakeDefaults(*_tree);
  } else {
    for (auto& report : _tree->children) TakeDefaults(*report);
  }
  // A checked opening compares elements and pages but not ticks; those wait for the first Check.
  // An adopted tree took its ticks from the elements, so there is nothing to compare.
  if (fresh && !checked) {
    Recompute(*_tree);
    const std::vector<const TElementPrn*> reports = Reports(_top);
    std::vector<Node*> nodes;
    if (_top->IsRacineRapport())
      nodes.push_back(_tree.get());
    else
      for (auto& report : _tree->children) nodes.push_back(report.get());
    for (size_t i = 0; i < reports.size() && i < nodes.size(); ++i)
      CompareStates(reports[i], *nodes[i], "the window opens inside its run after host code ran");
  }
}

// Found by address rather than popped, so the models need not be destroyed in the reverse order of
// their making.
TreeModel::~TreeModel() { OpenModels().erase(std::find(OpenModels().begin(), OpenModels().end(), this)); }

void TreeModel::Adopt() {
  // No window shows the tree: as it is, each page ticked as it shows.
  _tree = std::make_unique<Node>();
  _tree->kind = TElementPrn::RACINE;
  _tree->title = _top->GetName();
  _tree->element = _top;
  _nodes[_top] = _tree.get();
  std::function<void(const TElementPrn*, Node&)> adopt = [&](const TElementPrn* element, Node& node) {
    for (const TElementPrn* c = element->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto child = std::make_unique<Node>();
      child->kind = c->GetType();
      child->title = c->GetName();
      // The state is read from the element, not predicted: later gestures are worked out from this
      // starting point.
      child->state = c->GetEtatSelectionEx(true);
      child->element = c;
      if (const auto* document = dynamic_cast<const TDocumentPrn*>(c)) child->shape = ShapeOf(*document);
      if (const auto* page = dynamic_cast<const TPagePrn*>(c)) {
        const auto* document = dynamic_cast<const TDocumentPrn*>(element);
        const auto made = document ? PagesNow(ShapeOf(*document)) : std::vector<PageMade>{};
        // Page numbers count from 1, so page 3 takes made[2]. A number of 0 turns into a huge
        // rank, fails the test below and leaves the page without a making.
        const size_t rank = static_cast<size_t>(page->get_num_page_doc() - 1);
        if (rank < made.size()) child->page = made[rank];
      }
      // The address stays valid when the node is moved into its parent on the next line, because
      // only the owning pointer moves.
      _nodes[c] = child.get();
      adopt(c, *node.Add(std::move(child)));
    }
  };
  adopt(_top, *_tree);
}

// Copies the nodes deeply, so that gestures in the nested window change its own model and leave
// the open one as it was.
void TreeModel::CopyOf(const TreeModel& open) {
  // The same elements, ticks, remembered ticks and defaults; the makings of
  // pages since the open window last looked.
  std::map<const Node*, Node*> copies;
  std::function<std::unique_ptr<Node>(const Node&)> copy = [&](const Node& from) {
    auto node = std::make_unique<Node>();
    node->kind = from.kind;
    node->title = from.title;
    node->state = from.state;
    // Toggle needs the state before the last click to leave a partly ticked state, so it is copied
    // with the tick.
    node->previous = from.previous;
    node->shape = from.shape;
    node->page = from.page;
    node->remembered = from.remembered;
    node->element = from.element;
    if (node->element) _nodes[node->element] = node.get();
    copies[&from] = node.get();
    for (const auto& child : from.children) node->Add(copy(*child));
    return node;
  };
  _tree = copy(*open._tree);
  // Defaults are keyed by node address; each is entered again under the copy of its report, as the
  // old address means nothing in this tree.
  for (const auto& [report, defaults] : open._defaults)
    if (const auto found = copies.find(report); found != copies.end()) _defaults[found->second] = defaults;
  // Taking the current epoch instead would make the next Check refuse pages made between the open
  // window's last look and now.
  _epoch = open._epoch;
}

void TreeModel::TakeDefaults(Node& report) {
  // The temporary report has no default tree: nothing to go back to.
  if (report.title.empty()) return;
  // A report type's default: the tree kept when its elements were first
  // changed, else its elements as read.
  std::unique_ptr<Node> kept = RegistryReport(report.title, true);
  const Node& tree = kept ? *kept : report;
  Default defaults;
  AddDefaults(tree, defaults.ticks);
  defaults.elements = Elements(tree);
  // The key is the node's address, so the entry has to go before the node does; Check erases it
  // when it replaces a report.
  _defaults[&report] = std::move(defaults);
}

// Walks the elements and the nodes side by side, matching children by position, and links each
// pair. Ticks are not looked at here.
void TreeModel::Bind(const TElementPrn* element, Node& node, const char* when) {
  const auto* document = dynamic_cast<const TDocumentPrn*>(element);
  const bool same = element->GetType() == node.kind && element->GetName() == node.title &&
                    (!document || SameShape(ShapeOf(*document), node.shape));
  // Pages are left out of the count because BindPages compares them separately, by their lines.
  std::vector<const TElementPrn*> children;
  for (const TElementPrn* c = element->GetFirstChild(); c; c = c->GetNextSibling())
    if (c->GetType() != TElementPrn::PAGE) children.push_back(c);
  std::vector<Node*> expected;
  for (auto& c : node.children)
    if (!c->IsPage()) expected.push_back(c.get());
  if (!same || children.size() != expected.size()) {
    std::fprintf(stderr, "when %s: \"%s\" (%d, %zu elements) is \"%s\" (%d, %zu elements) in the registry\n", when,
                 Describe(element).c_str(), element->GetType(), children.size(), node.title.c_str(), node.kind,
                 expected.size());
    Fail("a report tree read is not the one the registry holds");
  }
  node.element = element;
  _nodes[element] = &node;
  for (size_t i = 0; i < children.size(); ++i) Bind(children[i], *expected[i], when);
  if (document) BindPages(element, node, when);
}

// Makes the same tests as Bind and BindPages but writes nothing, so a refusal leaves no
// half-linked model. A test added to one must be added to the other, or an unchecked opening would
// fail where it should fall back to Adopt.
bool TreeModel::Binds(const TElementPrn* element, const Node& node) {
  const auto* document = dynamic_cast<const TDocumentPrn*>(element);
  if (element->GetType() != node.kind || element->GetName() != node.title ||
      (document && !SameShape(ShapeOf(*document), node.shape)))
    return false;
  std::vector<const TElementPrn*> children;
  for (const TElementPrn* c = element->GetFirstChild(); c; c = c->GetNextSibling())
    if (c->GetType() != TElementPrn::PAGE) children.push_back(c);
  std::vector<const Node*> expected;
  for (const auto& c : node.children)
    if (!c->IsPage()) expected.push_back(c.get());
  if (children.size() != expected.size()) return false;
  for (size_t i = 0; i < children.size(); ++i)
    if (!Binds(children[i], *expected[i])) return false;
  if (!document) return true;
  const std::vector<const TPagePrn*> pages = PagesOf(document);
  std::vector<const Node*> made;
  for (const auto& c : node.children)
    if (c->IsPage()) made.push_back(c.get());
  if (pages.size() != made.size()) return false;
  for (size_t i = 0; i < pages.size(); ++i)
    if (!Shows(*pages[i], made[i]->page)) return false;
  return true;
}

void TreeModel::BindPages(const TElementPrn* document, Node& node, const char* when) {
  const std::vector<const TPagePrn*> pages = PagesOf(document);
  std::vector<Node*> expected;
  for (auto& c : node.children)
    if (c->IsPage()) expected.push_back(c.get());
  // The sizes are compared first; when they differ the loop below does not run, so no index goes
  // past the shorter list.
  bool same = pages.size() == expected.size();
  for (size_t i = 0; same && i < pages.size(); ++i) same = Shows(*pages[i], expected[i]->page);
  if (!same) {
    std::fprintf(stderr, "when %s, \"%s\":\n", when, Describe(document).c_str());
    PrintPages("its pages", pages);
    for (const Node* page : expected) std::fprintf(stderr, "   expected %s\n", page->page.identity.c_str());
    Fail("a document's pages are not those its module makes");
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    expected[i]->element = pages[i];
    _nodes[pages[i]] = expected[i];
  }
}

// Gives null for an element the model does not know; the predictions then do nothing and the
// queries return their empty answers.
const Node* TreeModel::NodeOf(const TElementPrn* element) const {
  const auto found = _nodes.find(element);
  return found == _nodes.end() ? nullptr : found->second;
}

Node* TreeModel::ReportOf(Node* node) const {
  while (node && node->parent && node->parent->parent) node = node->parent;
  // A report alone (built by program) is the tree itself.
  return node && node->kind == TElementPrn::RACINE ? node : node ? node->parent : nullptr;
}

void TreeModel::Toggle(const TElementPrn* element) {
  Node* node = const_cast<Node*>(NodeOf(element));
  if (!node) return;
  const int32_t old = node->state;
  // A partly ticked element goes back to its state before the last click, an unticked one is
  // ticked and a ticked one unticked. With state 2 and previous 0 the click unticks; with previous
  // 1 or 2 it ticks, since the value is only tested against 0 below.
  const int32_t now = old == 2 ? node->previous : old == 0 ? 1 : 0;
  node->previous = old;
  SetTree(*node, now != 0);
  // A tick also changes the states of the chapters and the report above it, so the whole tree is
  // worked out again.
  Recompute(*_tree);
}

// Unlike Toggle this leaves the node's previous state alone: the command is not a click on the
// element.
void TreeModel::TickAll(const TElementPrn* report, bool ticked) {
  Node* node = const_cast<Node*>(NodeOf(report));
  if (!node) return;
  SetTree(*node, ticked);
  Recompute(*_tree);
}

void TreeModel::RestoreDefault(const TElementPrn* report, int32_t show_all) {
  Node* node = const_cast<Node*>(NodeOf(report));
  if (!node) return;
  const auto found = _defaults.find(node);
  if (found == _defaults.end()) return;
  // Elements reads the states of chapters too, so they are brought up to date before the
  // comparison.
  Recompute(*_tree);
  if (show_all != 1 && Elements(*node) == found->second.elements) return;
  auto defaults = found->second.ticks;
  // The marks start afresh for each restoration, so the recorded default can be used any number of
  // times.
  std::vector<bool> taken(defaults.size(), false);
  Restore(*node, defaults, taken);
  Recompute(*_tree);
}

// Works in passes over all reports: pair them by position, replace the one read again, bring
// shapes and pages up to date, recompute, then compare the ticks. States must not be compared
// earlier, since an added or removed element changes those above it.
void TreeModel::Check(const TElementPrn* root, const char* gesture, const Reshaping& reshaping) {
  if (!_top || TypesRoot(root) != _top) return;
  // The reports, the one read again replaced by its default.
  std::vector<const TElementPrn*> reports = Reports(_top);
  std::vector<Node*> nodes;
  if (_top->IsRacineRapport())
    nodes.push_back(_tree.get());
  else
    for (auto& report : _tree->children) nodes.push_back(report.get());
  if (reports.size() != nodes.size()) {
    std::fprintf(stderr, "after %s: %zu reports, %zu before\n", gesture, reports.size(), nodes.size());
    Fail("a report appeared or vanished without the user");
  }
  for (size_t i = 0; i < reports.size(); ++i) {
    // The same root element means the same report; a new address under an old name means it was
    // read again, which is allowed only for the report named in the reshaping.
    if (nodes[i]->element == reports[i]) continue;
    if (reshaping.reread.empty() || reports[i]->GetName() != reshaping.reread) {
      std::fprintf(stderr, "after %s: the report \"%s\" was made again\n", gesture, reports[i]->GetName().c_str());
      Fail("a report was made again without the user");
    }
    std::unique_ptr<Node> fresh = RegistryReport(reshaping.reread, true);
    if (!fresh) Fail("a report read again from its default is not in the registry");
    // Walks a copy, because the loop erases from the map. It has to run while the old nodes still
    // have their parents, which ReportOf follows, and before Bind enters the new elements, one of
    // which may have the address of a deleted one.
    for (auto& [element, node] : std::vector<std::pair<const TElementPrn*, Node*>>(_nodes.begin(), _nodes.end()))
      if (ReportOf(node) == nodes[i]) _nodes.erase(element);
    _defaults.erase(nodes[i]);
    Bind(reports[i], *fresh, gesture);
    // The node goes straight into the old one's slot and not through Add, so its parent is set by
    // hand. The plain pointer below is kept because the owning one is null after the move.
    fresh->parent = nodes[i]->parent;
    Node* placed = fresh.get();
    for (auto& report : _tree->children)
      if (report.get() == nodes[i]) report = std::move(fresh);
    nodes[i] = placed;
    TakeDefaults(*placed);
  }
  for (size_t i = 0; i < reports.size(); ++i) SyncReport(reports[i], *nodes[i], gesture, reshaping);
  Recompute(*_tree);
  for (size_t i = 0; i < reports.size(); ++i) CompareStates(reports[i], *nodes[i], gesture);
  // Moved on only after the comparison: SyncReport needs the old epoch to know which makings
  // happened since the last look.
  _epoch = Epoch();
}

// Takes the report's nodes apart and puts them back in the order of the real elements. Nodes keep
// their ticks through this; what cannot be placed shows an element that appeared, vanished or
// changed report. Moves and pages are judged afterwards.
void TreeModel::SyncReport(const TElementPrn* report, Node& node, const char* gesture, const Reshaping& reshaping) {
  std::vector<std::pair<const TElementPrn*, const TElementPrn*>> before, after;
  // Recorded before Detach empties the node, as the order could not be recovered from the pool.
  Sequence(node, before);
  std::map<const TElementPrn*, std::unique_ptr<Node>> pool;
  Detach(node, pool);
  std::vector<const TElementPrn*> added;
  std::function<void(const TElementPrn*, Node&)> attach = [&](const TElementPrn* parent, Node& parent_node) {
    for (const TElementPrn* e = parent->GetFirstChild(); e; e = e->GetNextSibling()) {
      if (!IsChapterOrDocument(e)) continue;
      std::unique_ptr<Node> child;
      if (auto found = pool.find(e); found != pool.end()) {
        child = std::move(found->second);
        // Taken out of the pool once placed, so what is left at the end is exactly what vanished.
        pool.erase(found);
      } else if (NodeOf(e)) {
        std::fprintf(stderr, "after %s: \"%s\" now belongs to the report type \"%s\"\n", gesture, Describe(e).c_str(),
                     report->GetName().c_str());
        Fail("an element moved into another report type");
      } else {
        // Only a page the user adds is new.
        const auto* document = dynamic_cast<const TDocumentPrn*>(e);
        if (!reshaping.adds_user_page || !document || !document->IsPageUtilisateur() || !added.empty()) {
          std::fprintf(stderr, "after %s: \"%s\" appeared\n", gesture, Describe(e).c_str());
          Fail("an element appeared that no gesture made");
        }
        // One gesture adds at most one page: a second new element finds this list filled and
        // fails. The new node has no pages yet; the pass over the pages below gives it them.
        added.push_back(e);
        child = std::make_unique<Node>();
        child->kind = TElementPrn::DOCUMENT;
        child->title = e->GetName();
        child->shape = ShapeOf(*document);
        child->element = e;
        // A page the user adds is ticked.
        child->state = 1;
        _nodes[e] = child.get();
      }
      // Titles are the user's to change (the title checks follow them).
      child->title = e->GetName();
      Node* placed = parent_node.Add(std::move(child));
      attach(e, *placed);
    }
  };
  attach(report, node);
  for (auto& [element, gone] : pool) {
    if (!reshaping.deletes_user_page || !gone->shape.user_page || pool.size() > 1) {
      std::fprintf(stderr, "after %s: \"%s\" of the report \"%s\" is gone\n", gesture, gone->title.c_str(),
                   report->GetName().c_str());
      Fail("an element vanished without the user");
    }
    // The nodes are freed with the pool on return, so their elements and pages leave the map
    // first; otherwise a later element at the same address would find a dead node.
    std::function<void(const Node&)> forget = [&](const Node& n) {
      _nodes.erase(n.element);
      for (const auto& c : n.children) forget(*c);
    };
    forget(*gone);
  }
  Sequence(node, after);
  // Elements added or removed are left out of both lists. With A, B, C before and B deleted, A, C
  // equals A, C and passes; C, A would be a move and fails.
  if (!reshaping.moves) {
    auto without = [&](std::vector<std::pair<const TElementPrn*, const TElementPrn*>> seq,
                       const std::set<const TElementPrn*>& left_out) {
      seq.erase(std::remove_if(seq.begin(), seq.end(), [&](const auto& p) { return left_out.count(p.first) > 0; }),
                seq.end());
      return seq;
    };
    std::set<const TElementPrn*> changed(added.begin(), added.end());
    for (const auto& [element, gone] : pool) changed.insert(element);
    if (without(before, changed) != without(after, changed)) {
      std::fprintf(stderr, "after %s: the elements of the report \"%s\" were moved\n", gesture,
                   report->GetName().c_str());
      Fail("an element moved without the user");
    }
  }
  // The pages of each document: the same, or made again as its module makes
  // them now (or made them since the last look).
  std::function<void(Node&)> pages = [&](Node& n) {
    for (auto& child : n.children) {
      if (child->IsPage()) continue;
      if (child->kind == TElementPrn::DOCUMENT) {
        const auto* document = static_cast<const TDocumentPrn*>(child->element);
        const std::vector<const TPagePrn*> now = PagesOf(document);
        std::vector<Node*> had;
        for (auto& c : child->children)
          if (c->IsPage()) had.push_back(c.get());
        // The addresses must match as well as the lines: pages made again with the same text still
        // need their nodes linked to the new objects.
        bool same = now.size() == had.size();
        for (size_t i = 0; same && i < now.size(); ++i)
          same = had[i]->element == now[i] && Shows(*now[i], had[i]->page);
        if (!same) {
          for (const Node* page : had) _nodes.erase(page->element);
          const auto makings = PagesOfMaking(child->shape, _epoch);
          const std::vector<PageMade>* made = nullptr;
          // The latest making is tried first. An earlier one since the last look is accepted too,
          // since the pages may have been made before a later change of what the module makes.
          for (auto it = makings.rbegin(); it != makings.rend() && !made; ++it) {
            bool fits = it->size() == now.size();
            for (size_t i = 0; fits && i < now.size(); ++i) fits = Shows(*now[i], (*it)[i]);
            if (fits) made = &*it;
          }
          // Pages taken away after an output that made them.
          static const std::vector<PageMade> kNone;
          if (!made && now.empty() && child->shape.conditional) made = &kNone;
          if (!made) {
            std::fprintf(stderr, "after %s, \"%s\":\n", gesture, Describe(document).c_str());
            PrintPages("its pages", now);
            std::fprintf(stderr, "its module makes:\n");
            for (const auto& making : makings) PrintMaking(making);
            Fail("a document's pages are not those its module makes");
          }
          // The nodes are made again from the making that fits, then linked by position to the
          // pages found, whose number equals that of the making.
          child->RemakePages(*made);
          size_t i = 0;
          for (auto& c : child->children)
            if (c->IsPage()) {
              c->element = now[i++];
              _nodes[c->element] = c.get();
            }
        }
      }
      pages(*child);
    }
  };
  pages(node);
  for (const TElementPrn* e : added) {
    Node* page = const_cast<Node*>(NodeOf(e));
    if (page->children.empty()) Fail("a page the user added has no page");
  }
}

// Compares an element before those under it, so the message names the highest one whose state is
// wrong. A page is reported by its number and its document's path.
void TreeModel::CompareStates(const TElementPrn* element, const Node& node, const char* gesture) const {
  const int32_t now = element->GetEtatSelectionEx(true);
  if (now != node.state) {
    const TElementPrn* shown = element;
    std::string what = "\"" + Describe(element) + "\"";
    if (const auto* page = dynamic_cast<const TPagePrn*>(element)) {
      shown = page->GetParent();
      what = "page " + std::to_string(page->get_num_page_doc()) + " (" + node.page.identity + ") of \"" +
             Describe(shown) + "\"";
    }
    std::fprintf(stderr, "after %s: %s is %s; the user's gestures leave it %s\n", gesture, what.c_str(),
                 StateText(now), StateText(node.state));
    Fail("a tick is not the one the user's gestures give");
  }
  for (const auto& child : node.children)
    if (child->element) CompareStates(child->element, *child, gesture);
}

// Looks for the page in the model, then in what a making would give now, then falls back on the
// document. For page 3 of a document with two pages in the model, a making of three gives the tick
// of its third; a making of two gives 1, or 0 when the document is unticked. An unknown document
// gives 0.
int32_t TreeModel::PageTick(const TElementPrn* document, int32_t number) const {
  const Node* node = NodeOf(document);
  if (!node) return 0;
  if (number == 0) return node->state;
  int32_t n = 0;
  for (const auto& child : node->children)
    if (child->IsPage() && ++n == number) return child->state;
  const auto making = node->TicksOf(PagesNow(node->shape));
  if (number - 1 < static_cast<int32_t>(making.size())) return making[static_cast<size_t>(number - 1)].second;
  return node->state == 0 ? 0 : 1;
}

// Looks only at the pages in the model, never at a new making as PageTick does. The pointer leads
// into a node, so it should not be kept across a Check, which may make the pages again.
const PageMade* TreeModel::Page(const TElementPrn* document, int32_t number) const {
  const Node* node = NodeOf(document);
  if (!node) return nullptr;
  int32_t n = 0;
  for (const auto& child : node->children)
    if (child->IsPage() && ++n == number) return &child->page;
  return nullptr;
}

std::vector<std::pair<PageMade, int32_t>> TreeModel::Making(const TElementPrn* document) const {
  const Node* node = NodeOf(document);
  if (!node) return {};
  // Works on a list of its own; the document's nodes stay as they are until a Check finds the new
  // pages in the tree.
  return node->TicksOf(PagesNow(node->shape));
}

}  // namespace fuzz::session

// The model kept beside a window that shows a report tree: every chapter,
// document and page of its reports with the selection state the user's
// gestures give it, worked out from the gestures alone; the report type each
// belongs to; and the pages each document's module makes. The tree read
// when the window opens is compared with what the registry holds; after each
// gesture or host step the tree must agree with the model: the same elements
// (unless the gesture may move, add or remove them), the pages the modules
// make, each page with the tick of the same page before (or its document's
// default for a page it never had), every state as predicted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report_session/model_tree.h"
#include "vrdengine/element_prn.h"

namespace fuzz::session {

// What a gesture may change in the shape of the tree beside the ticks.
struct Reshaping {
  bool moves = false;               // the printed-file preferences' drags
  bool adds_user_page = false;      // "Nouvelle page"
  bool deletes_user_page = false;   // "Supprimer page"
  std::string reread;               // this report read again from its default ("Par défaut")
};

class TreeModel {
 public:
  // The model of the tree `root` belongs to (the report shown, and the
  // other report types beside it): what the registry holds, compared with
  // the tree when `checked`. Else (host code ran inside the window's run,
  // and the registry may have changed since the run read it) the model of
  // the innermost window open on the same tree goes on; a tree read afresh
  // takes what the registry holds now when it holds the same elements. Both
  // have their ticks compared with the tree at once. The tree as it is when
  // the host changed the shape of the reports since.
  TreeModel(const TElementPrn* root, bool checked);
  ~TreeModel();
  TreeModel(const TreeModel&) = delete;
  TreeModel& operator=(const TreeModel&) = delete;

  // The predictions of the gestures that tick, made before the gesture:
  // the element toggled from a list; every element of a report ticked or
  // unticked; a report given back the ticks of its default tree, which
  // happens only when the report has one and its elements differ from it
  // (chapters and documents: kind, title, order, ticked or not; pages play
  // no part) or the window shows all documents (`show_all` 1).
  void Toggle(const TElementPrn* element);
  void TickAll(const TElementPrn* report, bool ticked);
  void RestoreDefault(const TElementPrn* report, int32_t show_all);

  // After a gesture or step: the tree must be as the model has it.
  void Check(const TElementPrn* root, const char* gesture, const Reshaping& reshaping = {});

  // The tick of page `number` (from 1) of a document of the tree; of the
  // document itself with 0.
  int32_t PageTick(const TElementPrn* document, int32_t number) const;
  // Page `number` (from 1) of a document as the model has it, null when
  // it has none.
  const PageMade* Page(const TElementPrn* document, int32_t number) const;
  // The pages a making of the document gives now, each with its tick.
  std::vector<std::pair<PageMade, int32_t>> Making(const TElementPrn* document) const;

 private:
  const Node* NodeOf(const TElementPrn* element) const;
  Node* ReportOf(Node* node) const;
  void Bind(const TElementPrn* element, Node& node, const char* when);
  // Whether Bind would find the same elements and pages.
  static bool Binds(const TElementPrn* element, const Node& node);
  void BindPages(const TElementPrn* document, Node& node, const char* when);
  void TakeDefaults(Node& report);
  void Adopt();
  void CopyOf(const TreeModel& open);
  void SyncReport(const TElementPrn* report, Node& node, const char* gesture, const Reshaping& reshaping);
  void CompareStates(const TElementPrn* element, const Node& node, const char* gesture) const;

  const TElementPrn* _top = nullptr;
  std::unique_ptr<Node> _tree;
  std::map<const TElementPrn*, Node*> _nodes;
  // Each report's default tree: its ticks in its order, and its elements
  // as the report's are compared with them (Elements). The temporary report
  // has none.
  struct Default {
    std::vector<std::pair<std::string, bool>> ticks;
    std::string elements;
  };
  std::map<const Node*, Default> _defaults;
  size_t _epoch = 0;
};

// The report-type list a report root hangs under (itself when it has none:
// a report built by program).
const TElementPrn* TypesRoot(const TElementPrn* root);

}  // namespace fuzz::session

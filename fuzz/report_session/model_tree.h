// The model's own tree of a window's reports: chapters, documents and pages,
// each with the selection state the user left it in; and that tree as the
// data registry holds it (the host's report types, or the temporary report
// of a report made by program), read by the fuzzer itself, with the pages
// the host's document modules make for each document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report_session/document_pages.h"
#include "vrdengine/element_prn.h"

namespace fuzz::session {

struct Node {
  TElementPrn::Kind kind = TElementPrn::CHAPITRE;
  std::string title;  // the element's name, '&' escapes kept
  // A leaf's selection state (a page, a document without pages, a chapter
  // without elements); for the others the state their children give, kept
  // up to date (0 none ticked, 1 all ticked, 2 some).
  int32_t state = 1;
  // The state before the last toggle made from a list.
  int32_t previous = 0;
  DocumentShape shape;   // documents
  PageMade page;         // pages
  // A document's ticks of the pages it made before and does not have now,
  // by identity, kept for when they are made again.
  std::vector<std::pair<std::string, int32_t>> remembered;
  // The engine's element it stands for, once bound.
  const TElementPrn* element = nullptr;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;

  Node* Add(std::unique_ptr<Node> child) {
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
  }
  bool IsPage() const { return kind == TElementPrn::PAGE; }
  // The document's pages made now, with the ticks their identities take: a
  // page it has or had keeps its tick, any other takes the document's
  // default (unticked when the document is, else ticked).
  std::vector<std::pair<PageMade, int32_t>> TicksOf(const std::vector<PageMade>& made) const;
  // Replaces the document's pages by `made`, each with its tick (TicksOf);
  // the ticks of pages not made again are remembered. Empty `made`: the
  // pages go, the document keeps the state they gave it.
  void RemakePages(const std::vector<PageMade>& made);
};

// States of the parents brought in line with their children, under `node`
// (a leaf keeps its own).
void Recompute(Node& node);
// The element and everything under it, the pages its documents remember
// included, ticked or not.
void SetTree(Node& node, bool ticked);

// The reports the registry holds now, as a window reading them shows them:
// a list of report types (the report types of "Rapports", or, without any,
// the temporary report as the only type) under a root of kind RACINE, or
// (`temporary`) the temporary report alone. Null when there is nothing to
// read.
std::unique_ptr<Node> RegistryReports(bool temporary);
// One report type as the registry holds it, by name: its elements, or
// (`defaut`) its default tree when one is kept. Null when none has that name.
std::unique_ptr<Node> RegistryReport(const std::string& name, bool defaut);

// Which element of a default tree an element of a report finds there: a
// document by its module and number (the table of contents as such), any
// other by its kind and title.
std::string DefaultKey(const Node& node);

}  // namespace fuzz::session

// The pages a document of the host's report tree gives when the engine makes
// them, worked out from what the host's document modules do (their source
// says it) and what the host's data asks at the time: how many pages, what
// each shows of the document's own content, and what tells a page from the
// others of its document when its pages are made again (its identity).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"

namespace fuzz::session {

struct RegistryDocument;

// A document as its pages show it.
struct DocumentShape {
  std::string title;  // escapes removed
  std::string module;
  int32_t numero = 0;
  int32_t modele = 0;  // 0 title in the first page, 1 on a page of its own, 2 none
  bool sommaire = false;
  bool user_page = false;
  bool conditional = false;
};
DocumentShape ShapeOf(const TDocumentPrn& document);
DocumentShape ShapeOf(const RegistryDocument& document);

// One page of a making: what identifies it among its document's pages (the
// page the host's data names, or its rank among the pages showing the same
// text), and the lines of the document's own content it shows (none for the
// table of contents, whose lines follow the numbering).
struct PageMade {
  std::string identity;
  std::vector<std::string> lines;
};

// The pages a making of the document may give now, one list per state of
// the host's data since `since` (a making may have run before the host
// changed it): empty lists for a document whose module fails or answers no
// information block. A document made by program (no module, not a user page
// nor the table of contents) has no entry: its pages are its own.
std::vector<std::vector<PageMade>> PagesOfMaking(const DocumentShape& shape, size_t since);
// The pages a making gives with the host's data as it is now.
std::vector<PageMade> PagesNow(const DocumentShape& shape);

// The host's data behind the pages: the pages the host's data asks of the
// module's document 5 (names, in their order), and whether the host's chart
// fails. Each change is a new state; Epoch() counts them.
constexpr int32_t kPagesFromData = 5;
void SetDataPages(const std::vector<std::string>& names);
void HostDataChanged();
size_t Epoch();
void ResetHostData();

}  // namespace fuzz::session

// What the lists of the report windows must show of the report engine's tree,
// and the tree as the data registry keeps it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vrdengine/element_prn.h"
#include "vrdscreens/scripted_dialogs.h"

class IDataRegistry;

namespace fuzz::session {

// The two kinds of list: the preview's and dialog 1414's (chapters,
// documents and pages shown, the children of an expanded line under it),
// and the printed-file preferences' (chapters and documents only, the
// children of an expanded chapter under it).
enum class ListKind { Print, Preferences };

// The elements a list of that kind shows for the report `root`, in order.
std::vector<const TElementPrn*> ListedElements(const TElementPrn* root, ListKind kind);

// The elements `list` shows, line by line, reading the check state of every
// line, which reads its element. Aborts unless it shows the elements of
// `root` (text and depth): exactly those, or, for a print list while the
// report's show-all position is on, those and maybe the others, in order.
std::vector<const TElementPrn*> ShownElements(const vrdscreens::dialogs::DocumentList& list,
                                              const TElementPrn* root, ListKind kind, const char* window);
void CheckList(const vrdscreens::dialogs::DocumentList& list, const TElementPrn* root, ListKind kind,
               const char* window);

// The element a list of that kind shows on line `line` when it shows
// exactly the elements of `root`, null when none (the list is checked
// first).
const TElementPrn* ElementOnLine(const TElementPrn* root, ListKind kind, int32_t line);

// Where an element stands in its report: the index of each ancestor among
// its siblings, from the root down.
std::vector<int32_t> PathOf(const TElementPrn* element);

// Every element of the report-type trees the root belongs to, with its
// title: an edit that lands on another element shows there.
std::map<const TElementPrn*, std::string> Titles(const TElementPrn* root);

// The chapters and documents of a report as lines "depth:title", in order:
// from the tree, and from the report of that name the registry keeps (empty
// when it keeps none).
std::vector<std::string> ReportLines(const TElementPrn* root);
std::vector<std::string> RegistryReportLines(const std::string& name);
// The same lines for the report `name` of the profile file `file`, read
// aside; empty when the file or the report cannot be read.
std::vector<std::string> ProfileReportLines(const std::string& file, const std::string& name);

// A document of a report as the registry keeps it, with what its pages
// show: its title (escapes removed), its module and number, how its title is
// shown (0 in its first page, 1 on a page of its own, 2 not at all), and
// whether it is the table of contents or a page the user added.
struct RegistryDocument {
  std::string title;
  std::string module;
  int32_t numero = 0;
  int32_t modele = 0;
  bool sommaire = false;
  bool user_page = false;
  bool conditional = false;
};
// The documents of report type `index` (from 0) in the registry (under
// `dossier` of its setup domain), in the report's order; empty when it keeps
// none. Without report types, the temporary report there is the one type,
// as the report engine reads it. The same in a profile file.
std::vector<RegistryDocument> RegistryDocuments(int32_t index, const std::string& dossier = "Edition/Dossier");
std::vector<RegistryDocument> ProfileDocuments(const std::string& file, int32_t index);

// A title without its '&' escapes.
std::string WithoutEscapes(const std::string& title);

// Values of the registry as the host reads them: a text (empty when there
// is none), a boolean (`otherwise` when there is none); whether the element
// key `handle` is a document (a key with an identifier, a user page or the
// table of contents) rather than a chapter; the handle of each element key
// present under the "Elements" key of `handle`, in order.
std::string RegistryText(IDataRegistry& reg, int32_t handle, const char* path);
bool RegistryBoolean(IDataRegistry& reg, int32_t handle, const char* path, bool otherwise);
bool IsRegistryDocument(IDataRegistry& reg, int32_t handle);
void ForEachPresentElement(IDataRegistry& reg, int32_t handle, const std::function<void(int32_t)>& visit);
// A document key of the registry read (its pages aside).
RegistryDocument ReadRegistryDocument(IDataRegistry& reg, int32_t handle);

// Aborts when the report key `report` of the registry, whose name is
// `name`, holds an element of another report the host wrote (as the host
// titled it), `where` naming the registry or file in the report.
void CheckOwnElements(IDataRegistry& reg, int32_t report, const std::string& name, const std::string& where);
// The same for every report type of the registry's "Edition/Dossier".
void CheckRegistryReports();

// The previous sibling of an element, null for a first child.
const TElementPrn* PreviousSibling(const TElementPrn* element);

}  // namespace fuzz::session

/*
 * Reads a report in two forms, the engine's element tree and the keys of the data registry, and
 * turns both into flat lists that can be compared. The tree side walks children in sibling order,
 * and ShownElements matches such a walk against a window's lines, calling Fail when they differ.
 * The registry side opens an "Elements" domain and takes children by rising index until an opening
 * fails, closing each handle before the next index is tried. A profile file is first imported
 * under a scratch key, then read by the same functions as the live registry.
 */
#include "report_session/tree_checks.h"

#include <algorithm>
#include <cstdio>

#include "report_session/report_tree.h"
#include "support/fuzz_target.h"
#include "vrdengine/profil_rapports.h"
#include "wyqmisc/profile_reg.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

bool IsPart(const TElementPrn* e) {
  return e->GetType() == TElementPrn::CHAPITRE || e->GetType() == TElementPrn::DOCUMENT;
}

// A line of a print list: a shown element; its children follow while it is
// expanded.
void AddPrintLines(const TElementPrn* parent, std::vector<const TElementPrn*>& out) {
  // An element not shown takes its whole subtree with it, even where a child below is visible: for
  // A, a hidden B with a visible child C, then D, the lines are A and D.
  for (const TElementPrn* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (!child->IsVisible()) continue;
    out.push_back(child);
    if (child->GetDeveloppe()) AddPrintLines(child, out);
  }
}

// Every element a print list may show while everything is shown: each
// child, whether shown or not; its children follow while it is expanded.
void AddEveryPrintLine(const TElementPrn* parent, std::vector<const TElementPrn*>& out) {
  // Parents come before their children, as in AddPrintLines, so the shown lines come out in the
  // same order with the others between them; ShownElements needs that to match both lists in one
  // pass.
  for (const TElementPrn* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    out.push_back(child);
    if (child->GetDeveloppe()) AddEveryPrintLine(child, out);
  }
}

// A line of the printed-file preferences: a chapter or document it can
// show; a chapter's children follow while it is expanded.
void AddPreferencesLines(const TElementPrn* parent, std::vector<const TElementPrn*>& out) {
  for (const TElementPrn* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (!IsPart(child) || !child->EstAffichable() || child->IsExcluPreferences() || child->GetName().empty()) continue;
    out.push_back(child);
    if (child->GetType() == TElementPrn::CHAPITRE && child->GetDeveloppe()) AddPreferencesLines(child, out);
  }
}

const TElementPrn* Top(const TElementPrn* root) {
  while (root && root->GetParent()) root = root->GetParent();
  return root;
}

void AddTitles(const TElementPrn* element, std::map<const TElementPrn*, std::string>& out) {
  for (const TElementPrn* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
    out.emplace(child, child->GetName());
    AddTitles(child, out);
  }
}

void AddReportLines(const TElementPrn* parent, int depth, std::vector<std::string>& out) {
  for (const TElementPrn* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (!IsPart(child)) continue;
    // Depth grows only on entering a chapter, so a chapter holding one document gives "0:" and its
    // title, then "1:" and the document's. Hidden or collapsed elements are listed too.
    out.push_back(std::to_string(depth) + ":" + child->GetName());
    if (child->GetType() == TElementPrn::CHAPITRE) AddReportLines(child, depth + 1, out);
  }
}

// The elements of `handle`, each as its depth and title.
void AddRegistryLines(IDataRegistry& reg, int32_t handle, int depth, std::vector<std::string>& out) {
  ForEachPresentElement(reg, handle, [&](int32_t h) {
    out.push_back(std::to_string(depth) + ":" + RegistryText(reg, h, vrdengine::profil::kTitre));
    if (!IsRegistryDocument(reg, h)) AddRegistryLines(reg, h, depth + 1, out);
  });
}


void AddRegistryDocuments(IDataRegistry& reg, int32_t handle, std::vector<RegistryDocument>& out) {
  ForEachPresentElement(reg, handle, [&](int32_t h) {
    if (IsRegistryDocument(reg, h))
      out.push_back(ReadRegistryDocument(reg, h));
    else
      AddRegistryDocuments(reg, h, out);
  });
}

// The titles of every element under `handle`, present or not.
void AddElementTitles(IDataRegistry& reg, int32_t handle, std::vector<std::string>& out) {
  using namespace vrdengine::profil;
  // The domain is walked here rather than through ForEachPresentElement, which would pass over
  // elements marked absent: a foreign one must be found even there.
  int32_t elements = -1;
  if (reg.OpenDomain(handle, kElements, &elements) != YWN_OK) return;
  for (int32_t i = 0;; ++i) {
    int32_t h = -1;
    if (reg.OpenChildDomainAt(elements, "", i, &h) != YWN_OK) break;
    out.push_back(RegistryText(reg, h, kTitre));
    AddElementTitles(reg, h, out);
    reg.CloseDomain(h);
  }
  reg.CloseDomain(elements);
}

}  // namespace

void CheckOwnElements(IDataRegistry& reg, int32_t report, const std::string& name, const std::string& where) {
  const std::vector<std::string> own = HostTitles(name);
  std::vector<std::string> names = ReportTypeNames(Client::Dupont), others;
  for (const std::string& other : ReportTypeNames(Client::Martin)) names.push_back(other);
  for (const std::string& other : names)
    if (other != name)
      for (const std::string& title : HostTitles(other)) others.push_back(title);
  // The chapters the host adds by the hundred belong to the first report.
  const bool volumes = name == ReportTypeNames(Client::Dupont).front();
  std::vector<std::string> titles;
  AddElementTitles(reg, report, titles);
  for (const std::string& title : titles) {
    // A title is foreign when another report has it and this one does not; one that both share
    // proves nothing. With own titles A and B and others B and C, A and B pass and C fails. The
    // second test catches a title such as "Volume 12" in a report other than the first of
    // Client::Dupont, whatever the host's lists say.
    const bool foreign = (std::find(others.begin(), others.end(), title) != others.end() &&
                          std::find(own.begin(), own.end(), title) == own.end()) ||
                         (!volumes && title.rfind("Volume ", 0) == 0);
    if (!foreign) continue;
    std::fprintf(stderr, "%s: the report \"%s\" holds \"%s\", an element of another report\n", where.c_str(),
                 name.c_str(), title.c_str());
    Fail("a report holds the elements of another report");
  }
}

void CheckRegistryReports() {
  using namespace vrdengine::profil;
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return;
  reg->SelectValue();
  int32_t rapports = -1;
  if (reg->OpenDomain(DN_SETUP_HANDLE, (std::string(kDossier) + "/" + kRapports).c_str(), &rapports) != YWN_OK)
    return;
  for (int32_t i = 0;; ++i) {
    int32_t h = -1;
    if (reg->OpenChildDomainAt(rapports, "", i, &h) != YWN_OK) break;
    CheckOwnElements(*reg, h, RegistryText(*reg, h, kNom), "the registry");
    reg->CloseDomain(h);
  }
  reg->CloseDomain(rapports);
}

std::string WithoutEscapes(const std::string& title) {
  std::string out;
  for (const char c : title)
    if (c != '&') out += c;
  return out;
}

std::string RegistryText(IDataRegistry& reg, int32_t handle, const char* path) {
  // A missing value, a size of zero or less and a failed read all give an empty text, so a caller
  // cannot tell them apart. Returning through c_str() ends the text at its first NUL: a buffer of
  // 6 bytes holding "Titre" and a NUL comes back as 5 characters.
  int32_t size = 0;
  if (reg.GetSizeData(handle, path, &size) != YWN_OK || size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  if (reg.GetDataString(handle, path, text.data(), size) != YWN_OK) return {};
  return text.c_str();
}

bool RegistryBoolean(IDataRegistry& reg, int32_t handle, const char* path, bool otherwise) {
  bool value = otherwise;
  if (reg.GetDataBoolean(handle, path, &value) != YWN_OK) return otherwise;
  return value;
}

void ForEachPresentElement(IDataRegistry& reg, int32_t handle, const std::function<void(int32_t)>& visit) {
  using namespace vrdengine::profil;
  int32_t elements = -1;
  if (reg.OpenDomain(handle, kElements, &elements) != YWN_OK) return;
  for (int32_t i = 0;; ++i) {
    int32_t h = -1;
    if (reg.OpenChildDomainAt(elements, "", i, &h) != YWN_OK) break;
    // A key without a presence value counts as present. The handle is closed as soon as visit
    // returns, so a visitor must use it at once and not keep it.
    if (RegistryBoolean(reg, h, kPresence, true)) visit(h);
    reg.CloseDomain(h);
  }
  reg.CloseDomain(elements);
}

bool IsRegistryDocument(IDataRegistry& reg, int32_t h) {
  using namespace vrdengine::profil;
  // The identifier only has to exist, while the other two must be stored as true: a user-page flag
  // stored as false does not make the key a document.
  return reg.ExistKey(h, kIdentifiant) == YWN_OK || RegistryBoolean(reg, h, "PageUtilisateur", false) ||
         RegistryBoolean(reg, h, kSommaire, false);
}

RegistryDocument ReadRegistryDocument(IDataRegistry& reg, int32_t h) {
  using namespace vrdengine::profil;
  RegistryDocument d;
  d.title = WithoutEscapes(RegistryText(reg, h, kTitre));
  d.sommaire = RegistryBoolean(reg, h, kSommaire, false);
  d.user_page = RegistryBoolean(reg, h, "PageUtilisateur", false);
  d.module = RegistryText(reg, h, "Identifiant/NomDll");
  int32_t numero = 0;
  if (reg.GetDataInteger(h, "Identifiant/Numero", &numero) == YWN_OK) d.numero = numero;
  const std::string modele = RegistryText(reg, h, kModeleTitre);
  d.modele = modele == kTitreIsole ? 1 : modele == kTitreCache ? 2 : 0;
  d.conditional = RegistryText(reg, h, kTypeImpression) == kImpressionConditionnelle;
  return d;
}

// The documents of the temporary report under `dossier`: the "Chapitre" of
// each item from item 1 on that is present.
std::vector<RegistryDocument> TemporaryDocuments(IDataRegistry& reg, const std::string& dossier) {
  using namespace vrdengine::profil;
  std::vector<RegistryDocument> out;
  int32_t list = -1;
  if (reg.OpenDomain(DN_SETUP_HANDLE, (dossier + "/" + kRapportTemporaire).c_str(), &list) != YWN_OK) return out;
  int32_t items = 0;
  reg.GetNbItems(list, &items);
  // Item 0 is left out: a count of 3 reads items 1 and 2. An item that cannot be positioned on or
  // opened is passed over without ending the loop.
  for (int32_t i = 1; i < items; ++i) {
    int32_t item = -1;
    if (reg.SetPosition(list, i) != YWN_OK || reg.OpenDomain(list, kChapitre, &item) != YWN_OK) continue;
    if (RegistryBoolean(reg, item, kPresence, true)) out.push_back(ReadRegistryDocument(reg, item));
    reg.CloseDomain(item);
  }
  reg.CloseDomain(list);
  return out;
}

std::vector<RegistryDocument> RegistryDocuments(int32_t index, const std::string& dossier) {
  using namespace vrdengine::profil;
  std::vector<RegistryDocument> out;
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return out;
  reg->SelectValue();
  int32_t rapports = -1;
  // Tells a registry without report types from one where only this index is missing; index 0 is
  // opened just to learn that. With two types, index 5 gives an empty list, while with none, index
  // 0 falls to the temporary report and index 1 stays empty.
  bool types = false;
  if (reg->OpenDomain(DN_SETUP_HANDLE, (dossier + "/" + kRapports).c_str(), &rapports) == YWN_OK) {
    int32_t h = -1;
    if (reg->OpenChildDomainAt(rapports, "", 0, &h) == YWN_OK) {
      types = true;
      reg->CloseDomain(h);
    }
    if (reg->OpenChildDomainAt(rapports, "", index, &h) == YWN_OK) {
      AddRegistryDocuments(*reg, h, out);
      reg->CloseDomain(h);
    }
    reg->CloseDomain(rapports);
  }
  // Without report types, the temporary report is the one type.
  if (!types && index == 0) out = TemporaryDocuments(*reg, dossier);
  return out;
}

std::vector<RegistryDocument> ProfileDocuments(const std::string& file, int32_t index) {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return {};
  static constexpr const char* kLecture = "FuzzLectureDocuments";
  // The key is cleared before the import so that nothing left under it mixes with the file, and
  // again at the end, even when the import fails, so that the profile does not stay in the
  // registry. The documents hold their own strings, so they outlive the key.
  reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
  std::vector<RegistryDocument> out;
  if (TWqrProfileReg::ImportYwnstore(file.c_str(), kLecture))
    out = RegistryDocuments(index, std::string(kLecture) + "/Dossier");
  reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
  return out;
}

std::vector<const TElementPrn*> ListedElements(const TElementPrn* root, ListKind kind) {
  std::vector<const TElementPrn*> out;
  if (!root) return out;
  if (kind == ListKind::Print)
    AddPrintLines(root, out);
  else
    AddPreferencesLines(root, out);
  return out;
}

std::vector<const TElementPrn*> ShownElements(const vrdscreens::dialogs::DocumentList& list,
                                              const TElementPrn* root, ListKind kind, const char* window) {
  const std::vector<std::string> lines = list.Lines();
  // Every line's element is read: one the tree no longer holds is a read of
  // freed memory.
  for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
    (void)list.CheckState(i);
    (void)list.Depth(i);
  }
  const std::vector<const TElementPrn*> listed = ListedElements(root, kind);
  // A line shows an element when both text and indent agree; the line number is tested first
  // because the tree may hold more elements than the window has lines.
  const auto shows = [&](size_t line, const TElementPrn* e) {
    return line < lines.size() && lines[line] == e->SupprCaracEchappement() &&
           list.Depth(static_cast<int32_t>(line)) == e->GetIndentLevel();
  };
  // While the show-all position kept in the report's root is on, a print
  // list filled since shows the elements not shown as well: the list holds
  // every shown element, and may hold the others, in the tree's order.
  const bool showAll = kind == ListKind::Print && root && root->GetToutVoir() == 1;
  std::vector<const TElementPrn*> every;
  if (showAll)
    AddEveryPrintLine(root, every);
  else
    every = listed;
  std::vector<const TElementPrn*> shown;
  size_t next = 0;  // the next shown element the list must hold
  bool same = true;
  for (const TElementPrn* e : every) {
    const bool required = next < listed.size() && listed[next] == e;
    if (shows(shown.size(), e)) {
      shown.push_back(e);
      if (required) ++next;
    } else if (required) {
      same = false;
      break;
    }
  }
  // The three tests together mean that no required element was missed, no line is left over
  // without an element, and the required ones were all reached. With show-all off, `every` equals
  // `listed`, so only an exact match passes.
  if (same && shown.size() == lines.size() && next == listed.size()) return shown;
  std::fprintf(stderr, "%s list:\n", window);
  for (size_t i = 0; i < lines.size(); ++i)
    std::fprintf(stderr, "  %d %s\n", list.Depth(static_cast<int32_t>(i)), lines[i].c_str());
  std::fprintf(stderr, "the tree shown%s:\n", showAll ? " (and may show the others: the lines marked +)" : "");
  for (const TElementPrn* e : every) {
    const bool other = std::find(listed.begin(), listed.end(), e) == listed.end();
    std::fprintf(stderr, " %c%d %s\n", other ? '+' : ' ', e->GetIndentLevel(), e->GetName().c_str());
  }
  Fail("a list does not show the report tree");
}

void CheckList(const vrdscreens::dialogs::DocumentList& list, const TElementPrn* root, ListKind kind,
               const char* window) {
  (void)ShownElements(list, root, kind, window);
}

const TElementPrn* ElementOnLine(const TElementPrn* root, ListKind kind, int32_t line) {
  // The line is counted among the required elements, without the extra ones a show-all list may
  // hold.
  const std::vector<const TElementPrn*> listed = ListedElements(root, kind);
  return line >= 0 && line < static_cast<int32_t>(listed.size()) ? listed[static_cast<size_t>(line)] : nullptr;
}

std::vector<int32_t> PathOf(const TElementPrn* element) {
  std::vector<int32_t> path;
  // Climbs from the element and puts each index in front, so the path reads from the top down: the
  // second child of the root's first chapter gives {0, 1}. The root itself and null give an empty
  // path.
  for (; element && element->GetParent(); element = element->GetParent()) {
    int32_t index = 0;
    for (const TElementPrn* e = element->GetParent()->GetFirstChild(); e && e != element; e = e->GetNextSibling())
      ++index;
    path.insert(path.begin(), index);
  }
  return path;
}

std::map<const TElementPrn*, std::string> Titles(const TElementPrn* root) {
  std::map<const TElementPrn*, std::string> out;
  // Starts from the topmost ancestor, so trees beside `root` are included, though the topmost
  // element itself is not. The keys are the elements' addresses, so they serve only as long as
  // those elements exist.
  if (const TElementPrn* top = Top(root)) AddTitles(top, out);
  return out;
}

std::vector<std::string> ReportLines(const TElementPrn* root) {
  std::vector<std::string> out;
  if (root) AddReportLines(root, 0, out);
  return out;
}

namespace {

// The lines of the report `name` under "Rapports" of the key `dossier`.
std::vector<std::string> ReportLinesUnder(IDataRegistry* reg, const std::string& dossier, const std::string& name) {
  using namespace vrdengine::profil;
  std::vector<std::string> out;
  int32_t rapports = -1;
  if (reg->OpenDomain(DN_SETUP_HANDLE, (dossier + "/" + kRapports).c_str(), &rapports) != YWN_OK) return out;
  reg->SelectValue();
  for (int32_t i = 0;; ++i) {
    int32_t h = -1;
    if (reg->OpenChildDomainAt(rapports, "", i, &h) != YWN_OK) break;
    // The match is kept in a flag so that the handle is closed before the loop ends. The first
    // report with the name is taken; a later one of the same name is not read.
    const bool found = RegistryText(*reg, h, kNom) == name;
    if (found) AddRegistryLines(*reg, h, 0, out);
    reg->CloseDomain(h);
    if (found) break;
  }
  reg->CloseDomain(rapports);
  return out;
}

}  // namespace

std::vector<std::string> RegistryReportLines(const std::string& name) {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return {};
  return ReportLinesUnder(reg, vrdengine::profil::kDossier, name);
}

std::vector<std::string> ProfileReportLines(const std::string& file, const std::string& name) {
  static constexpr const char* kLecture = "FuzzLectureRapport";
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) return {};
  // Same order as in ProfileDocuments (clear, import, read, clear), under a key of its own so that
  // neither read disturbs the other.
  reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
  std::vector<std::string> out;
  if (TWqrProfileReg::ImportYwnstore(file.c_str(), kLecture))
    out = ReportLinesUnder(reg, std::string(kLecture) + "/Dossier", name);
  reg->RemoveKey(DN_SETUP_HANDLE, kLecture);
  return out;
}

const TElementPrn* PreviousSibling(const TElementPrn* element) {
  if (!element || !element->GetParent()) return nullptr;
  // Walks from the first child, remembering the one before; for a first child the loop body does
  // not run and null remains.
  const TElementPrn* previous = nullptr;
  for (const TElementPrn* e = element->GetParent()->GetFirstChild(); e && e != element; e = e->GetNextSibling())
    previous = e;
  return previous;
}

}  // namespace fuzz::session

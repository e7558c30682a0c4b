#include "report_session/document_pages.h"

#include <dlfcn.h>

#include <map>

#include "report_session/report_tree.h"
#include "report_session/tree_checks.h"
#include "report_session/world.h"

namespace fuzz::session {
namespace {

// One state of the host's data.
struct HostData {
  std::vector<std::string> pages{"A", "B", "C"};
  bool chart_fails = false;
};

struct History {
  size_t first_epoch = 0;         // the epoch of states.front()
  std::vector<HostData> states{HostData{}};
};

History& Data() {
  static History history;
  return history;
}

// Keeps the states from `epoch` on (the current one at least).
void Forget(size_t epoch) {
  History& h = Data();
  while (h.states.size() > 1 && h.first_epoch < epoch) {
    h.states.erase(h.states.begin());
    ++h.first_epoch;
  }
}

void NewState(HostData state) {
  History& h = Data();
  h.states.push_back(std::move(state));
  // A window keeps the epoch it last looked at; none looks further back than
  // a few dozen changes.
  if (h.states.size() > 64) {
    h.states.erase(h.states.begin());
    ++h.first_epoch;
  }
}

// The module's entry point for the host's data; null for a module that
// builds document 5 as any other.
using DefinePages = void (*)(const char*);
DefinePages DataPagesEntry() { return reinterpret_cast<DefinePages>(dlsym(RTLD_DEFAULT, "DefinirPages")); }

HostData Current() {
  HostData state = Data().states.back();
  state.chart_fails = World::Get().figure == Callback::Throws;
  return state;
}

// The lines of its own content page `page` (from 1) of the document shows,
// its title page (a page of its own) counted.
std::vector<std::string> ContentLines(const DocumentShape& d, int32_t page, const std::string& text) {
  if (d.sommaire) return {};
  if (d.user_page) return {d.title};
  if (d.module == kChartModule)
    return d.modele == 0 && page == 1 ? std::vector<std::string>{d.title} : std::vector<std::string>{};
  if (d.modele == 1) return page == 1 ? std::vector<std::string>{d.title} : std::vector<std::string>{text};
  if (d.modele == 0 && page == 1) return {d.title, text};
  return {text};
}

std::vector<PageMade> Making(const DocumentShape& d, const HostData& data) {
  if (d.sommaire) return {{"(sommaire)", {}}};
  if (d.user_page) return {{"(page utilisateur)", {d.title}}};
  if (d.module == kChartModule) {
    if (data.chart_fails) return {};
    return {{"(graphique)", ContentLines(d, 1, "")}};
  }
  // A module of another host: nothing is known of its pages.
  if (d.module != kModule) return {};
  std::vector<std::string> texts;
  if (d.numero == kPagesFromData && DataPagesEntry()) {
    for (const std::string& name : data.pages) texts.push_back("Feuillet " + name.substr(0, name.find('#')));
  } else {
    texts.assign(static_cast<size_t>(std::max(ModulePages(d.numero), 0)), ModuleText(d.numero));
  }
  std::vector<PageMade> pages;
  if (texts.empty()) return pages;
  if (d.modele == 1) pages.push_back({"(titre)", {d.title}});
  std::map<std::string, int32_t> seen;
  for (const std::string& text : texts) {
    const int32_t page = static_cast<int32_t>(pages.size()) + 1;
    pages.push_back({text + "#" + std::to_string(++seen[text]), ContentLines(d, page, text)});
  }
  return pages;
}

bool MadeByProgram(const DocumentShape& d) { return d.module.empty() && !d.sommaire && !d.user_page; }

}  // namespace

DocumentShape ShapeOf(const TDocumentPrn& document) {
  return {document.SupprCaracEchappement(),
          document.GetNomDll(),
          document.GetNumero(),
          static_cast<int32_t>(document.GetModeleTitre()),
          document.IsSommaire(),
          document.IsPageUtilisateur(),
          document.IsImpressionConditionnelle()};
}

DocumentShape ShapeOf(const RegistryDocument& document) {
  return {document.title,   document.module,    document.numero,    document.modele,
          document.sommaire, document.user_page, document.conditional};
}

std::vector<std::vector<PageMade>> PagesOfMaking(const DocumentShape& shape, size_t since) {
  std::vector<std::vector<PageMade>> makings;
  if (MadeByProgram(shape)) return makings;
  const History& h = Data();
  for (size_t i = 0; i < h.states.size(); ++i) {
    if (h.first_epoch + i < since && i + 1 < h.states.size()) continue;
    HostData state = h.states[i];
    // The chart's failure is the host's callback's, as it is now or was.
    for (const bool fails : {false, true}) {
      state.chart_fails = fails;
      makings.push_back(Making(shape, state));
    }
  }
  return makings;
}

std::vector<PageMade> PagesNow(const DocumentShape& shape) {
  if (MadeByProgram(shape)) return {};
  return Making(shape, Current());
}

void SetDataPages(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  if (DefinePages define = DataPagesEntry()) define(text.c_str());
  HostData state = Data().states.back();
  state.pages = names;
  NewState(std::move(state));
}

void HostDataChanged() { NewState(Data().states.back()); }

size_t Epoch() {
  const History& h = Data();
  return h.first_epoch + h.states.size() - 1;
}

void ResetHostData() {
  SetDataPages({"A", "B", "C"});
  Forget(Epoch());
}

}  // namespace fuzz::session

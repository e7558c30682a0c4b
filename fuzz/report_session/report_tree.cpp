#include "report_session/report_tree.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <map>

#include "support/fuzz_target.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/profil_rapports.h"
#include "vrdengine/toc.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

// An element of the report tree as a host writes it.
struct Element {
  const char* titre;
  const char* module = nullptr;  // none: a chapter (or the table of contents)
  int32_t numero = 0;
  std::vector<Element> elements = {};
  bool conditional = false;
  bool ticked = true;
  bool sommaire = false;
  const char* modele = nullptr;
  bool page_utilisateur = false;
};
struct Report {
  const char* nom;
  std::vector<Element> elements;
};

// Two report types. The first has two documents before its chapters (the
// second printed under a condition, of two pages), a chapter inside a
// chapter, the chart page, a document not ticked and the table of contents;
// the second a document whose module fails, one without a page and one
// whose pages follow the host's data.
const std::vector<Report>& Reports() {
  static const std::vector<Report> reports{
      {"Bilan patrimonial",
       {{"Actif", kModule, 1},
        {"Passif", kModule, 2, {}, true},
        {"Patrimoine",
         nullptr,
         0,
         {{"Immobilier", nullptr, 0, {{"Residence", kModule, 1}, {"Locatif", kModule, 4}}},
          {"Projection", kModule, 2}}},
        {"Annexe", nullptr, 0, {{"Repartition", kChartModule, 1}, {"Notes", kModule, 3, {}, false, false}}},
        {"Sommaire", nullptr, 0, {}, false, true, true}}},
      {"Synthese",
       {{"Synthese", nullptr, 0, {{"Resume", kModule, 1}, {"Panne", kModule, 8}, {"Vide", kModule, 9}}},
        {"Conditions", kModule, 2, {}, true, true, false, "TITRE_ISOLE"},
        {"Feuillets", kModule, 5}}}};
  return reports;
}

// Documents whose module's entry point throws (a standard exception, one of
// no known type), appended to the second report type when the host asks.
const std::vector<Element>& ThrowingDocuments() {
  static const std::vector<Element> documents{{"Refus", kModule, 7}, {"Inconnu", kModule, 6}};
  return documents;
}

// The other client's profile: one report.
const std::vector<Report>& MartinReports() {
  static const std::vector<Report> reports{
      {"Rapport Martin",
       {{"Situation", kModule, 1}, {"Fiscalite", nullptr, 0, {{"Impots", kModule, 3}}}}}};
  return reports;
}

const std::vector<Report>& ReportsOf(Client client) {
  return client == Client::Martin ? MartinReports() : Reports();
}

void AddTitles(const std::vector<Element>& elements, std::vector<std::string>& out) {
  for (const Element& e : elements) {
    out.emplace_back(e.titre);
    AddTitles(e.elements, out);
  }
}

int32_t Create(IDataRegistry& reg, int32_t parent, const std::string& path) {
  int32_t handle = -1;
  if (reg.CreateDomain(parent, path.c_str(), &handle) != YWN_OK) Fail("the host cannot write its registry");
  return handle;
}

// The documents of the tree being written name the module the machine lacks:
// all of them, or those titled in kSomeMissing.
bool g_module_missing = false;
bool g_some_missing = false;
const char* const kSomeMissing[] = {"Actif", "Locatif", "Projection", "Resume"};

bool NamesTheMissingModule(const Element& e) {
  if (g_module_missing) return true;
  if (!g_some_missing) return false;
  return std::find_if(std::begin(kSomeMissing), std::end(kSomeMissing),
                      [&e](const char* titre) { return std::string(titre) == e.titre; }) != std::end(kSomeMissing);
}

void WriteElement(IDataRegistry& reg, int32_t list, int n, const Element& e);

void WriteElements(IDataRegistry& reg, int32_t parent, const std::vector<Element>& elements, int32_t extra = 0) {
  const int32_t list = Create(reg, parent, vrdengine::profil::kElements);
  int n = 0;
  for (const Element& e : elements) WriteElement(reg, list, ++n, e);
  for (int32_t i = 1; i <= extra; ++i) {
    const std::string titre = "Volume " + std::to_string(i);
    WriteElement(reg, list, ++n, {titre.c_str()});
  }
  reg.CloseDomain(list);
}

void WriteElement(IDataRegistry& reg, int32_t list, int n, const Element& e) {
  using namespace vrdengine::profil;
  const int32_t h = Create(reg, list, "E" + std::to_string(n));
  reg.SetDataString(h, kTitre, e.titre);
  reg.SetDataBoolean(h, kPresenceUser, e.ticked);
  if (e.module) {
    reg.SetDataString(h, "Identifiant/NomDll", NamesTheMissingModule(e) ? kMissingModule : e.module);
    reg.SetDataInteger(h, "Identifiant/Numero", e.numero);
    if (e.conditional) reg.SetDataString(h, kTypeImpression, kImpressionConditionnelle);
    if (e.modele) reg.SetDataString(h, kModeleTitre, e.modele);
  } else if (e.sommaire) {
    reg.SetDataBoolean(h, kSommaire, true);
  } else if (e.page_utilisateur) {
    reg.SetDataBoolean(h, kPageUtilisateur, true);
  } else {
    WriteElements(reg, h, e.elements);
  }
  reg.CloseDomain(h);
}

}  // namespace

IDataRegistry& Registry() {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) Fail("no data registry");
  return *reg;
}


std::vector<std::string> ReportTypeNames(Client client) {
  std::vector<std::string> names;
  for (const Report& r : ReportsOf(client)) names.emplace_back(r.nom);
  return names;
}

std::vector<std::string> HostTitles(const std::string& name) {
  std::vector<std::string> titles;
  for (const Client client : {Client::Dupont, Client::Martin})
    for (const Report& r : ReportsOf(client))
      if (r.nom == name) AddTitles(r.elements, titles);
  if (name == Reports()[1].nom) AddTitles(ThrowingDocuments(), titles);
  if (name == Reports()[0].nom) titles.emplace_back(kUserPage);
  return titles;
}

void WriteReportTree(int32_t extra, bool throwing, Client client, bool module_missing, bool some_missing) {
  using namespace vrdengine::profil;
  IDataRegistry& reg = Registry();
  g_module_missing = module_missing;
  g_some_missing = some_missing;
  reg.RemoveKey(DN_SETUP_HANDLE, kDossier);
  const int32_t dossier = Create(reg, DN_SETUP_HANDLE, kDossier);
  reg.SetDataInteger(dossier, kSelectionRapport, 0);
  const int32_t rapports = Create(reg, dossier, kRapports);
  int n = 0;
  for (const Report& r : ReportsOf(client)) {
    const int32_t h = Create(reg, rapports, "R" + std::to_string(++n));
    reg.SetDataString(h, kNom, r.nom);
    std::vector<Element> elements = r.elements;
    if (throwing && n == 2) elements.insert(elements.end(), ThrowingDocuments().begin(), ThrowingDocuments().end());
    if (some_missing && n == 1 && client == Client::Dupont) {
      Element page{kUserPage};
      page.page_utilisateur = true;
      elements.push_back(page);
    }
    WriteElements(reg, h, elements, n == 1 ? extra : 0);
    reg.CloseDomain(h);
  }
  reg.CloseDomain(rapports);
  reg.CloseDomain(dossier);
  g_module_missing = false;
  g_some_missing = false;
}

namespace {

// Whether the module's entry point throws for document `numero`: asked of
// the module itself once (a host's module of an older release builds those
// documents as any other).
bool EntryPointThrows(int32_t numero) {
  static std::map<int32_t, bool> known;
  if (const auto found = known.find(numero); found != known.end()) return found->second;
  using EventDocInit = TZelDocInfos* (*)(TZelParam*);
  // The module is linked in: found loaded, by its library's name.
  void* module = dlopen("libvrddocumentstest.so", RTLD_NOW | RTLD_NOLOAD);
  const auto entry = module ? reinterpret_cast<EventDocInit>(dlsym(module, "EventDocInit")) : nullptr;
  bool throws = false;
  if (entry) {
    TZelParam param;
    param.chart_page = numero;
    try {
      delete entry(&param);
    } catch (...) {
      throws = true;
    }
  }
  if (module) dlclose(module);
  return known[numero] = throws;
}

}  // namespace

int32_t ModulePages(int32_t numero) {
  if (numero == 8 || numero == 9) return 0;
  if ((numero == 6 || numero == 7) && EntryPointThrows(numero)) return 0;
  return numero == 2 ? 2 : 1;
}

std::string ModuleText(int32_t numero) { return "Document " + std::to_string(numero); }

}  // namespace fuzz::session

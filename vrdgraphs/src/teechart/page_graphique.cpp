#include "vrdgraphs/page_graphique.h"

#include <new>
#include <stdexcept>
#include <string>

#include "vrd/IInterfaceVrd.h"  // this library keeps its default chart interface while loaded
#include "wyq/assert.h"
#include "wyq/loader.h"
#include "wyqchart/figure.h"
#include "ywnkeeper/data_registry.h"

namespace {

constexpr const char* kUnit = "src/teechart/page_graphique";
constexpr int32_t kPlacementGraphique = 3;

// Reports a failed check at level 1, with the value it was about, and ends
// the page build.
[[noreturn]] void echec(const char* expression, int line, const wyq::AssertValue& value, const std::string& message) {
  wyq::Assert::Error(expression, kUnit, line, 1, message, {value});
  throw std::runtime_error(message);
}

// The registry of ywnkeeper, loaded by name (beside this library first;
// loaded again at each call, never unloaded): null when the library, its
// GetYwnstore or the host's registry is missing.
void LoadYwnstore(IDataRegistry** registry) {
  *registry = nullptr;
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  if (library == nullptr) return;
  auto get = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  if (get == nullptr) return;
  get(registry);
}

// The figure whose address the report component stored under "Edition".
const WYQCHART::TFigure* FigureEnregistree() {
  IDataRegistry* ywnstore = nullptr;
  LoadYwnstore(&ywnstore);
  if (ywnstore == nullptr) echec("ywnstore", __LINE__, {"ywnstore", ywnstore}, "DataRegistry is untraceable");
  int32_t edition = -1;
  int32_t result = ywnstore->OpenDomain(DN_SETUP_HANDLE, "Edition", &edition);
  if (result != 0L)
    echec("result == 0L", __LINE__, {"result", result}, "Erreur lors de l'ouverture du domaine \"Edition\".");
  void* figure = nullptr;
  result = ywnstore->GetDataPointer(edition, "FigurePtr", &figure);
  ywnstore->CloseDomain(edition);
  if (result != 0L)
    echec("result == 0L", __LINE__, {"result", result},
          "Erreur lors de la récupération du pointeur des données FigurePtr.");
  return static_cast<const WYQCHART::TFigure*>(figure);
}

}  // namespace

TZelDocInfos* EventDocInit(TZelParam* param) {
  if (param == nullptr || param->chart_page != 1) return nullptr;
  try {
    auto* infos = new TZelDocInfos(param, BuildChartDocument, ChartDocumentStatus);
    infos->ModuleDocument = true;
    return infos;
  } catch (const std::bad_alloc&) {
    return nullptr;  // no memory for the page: the engine makes none
  }
}

void BuildChartDocument(TZelParam* param, IDocumentRTF*& document, TZelDocInfos*) {
  NEW_DOCUMENT(document);
  IPageRTF* page = NEW_PAGE(document, 1);
  const IStyleRTF* corps = document->FindStyle("Corps de Texte");
  document->FindStyle("Graphique");
  AffichageTitreDocument(document, page, param, "", nullptr);
  document->AddText(page, "\n\n\n", corps);

  const WYQCHART::TFigure* figure = FigureEnregistree();
  if (figure == nullptr) return;  // nothing to draw: the title only
  const intptr_t picture = figure->GetImageChart(100, 7, 14, 3, document->PageValue(page));
  if (picture == 0) return;
  document->AddPicture(page, picture, kPlacementGraphique);
}

int ChartDocumentStatus(TZelParam*, TZelDocInfos*) { return 1; }

#include "vrd/vrdteechart.h"

#include "assertion.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "ywnstore.h"

namespace VRDCHART {
namespace {

constexpr const char* kUnitVrdTeeChart = "src/vrd/vrdteechart";
constexpr const char* kFigurePtr = "FigurePtr";

// Stores the figure's address as "FigurePtr"; answers the address held
// there before (null when none): the figure of a chart preview still open
// when a host's callback previews another chart.
void* StoreFigurePtr(boost::shared_ptr<const WYQCHART::TFigure> figure) {
  IDataRegistry* ywn_store = nullptr;
  vrd::detail::LoadYwnstore(&ywn_store);
  VRD_CHECK(ywn_store, kUnitVrdTeeChart, 1, "DataRegistry is untraceable", {{"ywn_store", ywn_store}});
  int32_t edition = -1;
  int32_t result = ywn_store->OpenDomain(DN_SETUP_HANDLE, vrd::detail::kEdition, &edition);
  if (result != 0L) wyq::Assert::Warn("result == 0L", kUnitVrdTeeChart, __LINE__, 1, "Domaine introuvable");
  void* previous = nullptr;
  if (ywn_store->GetDataPointer(edition, kFigurePtr, &previous) != 0L) previous = nullptr;
  if (ywn_store->ExistKey(edition, kFigurePtr) == 0) ywn_store->RemoveKey(edition, kFigurePtr);
  result = ywn_store->SetDataPointer(edition, kFigurePtr, const_cast<WYQCHART::TFigure*>(figure.get()));
  if (result != 0L)
    wyq::Assert::Warn("result == 0L", kUnitVrdTeeChart, __LINE__, 1, "Impossible d'enregistrer le pointeur de données",
                      {{"entry_name", kFigurePtr}});
  ywn_store->CloseDomain(edition);
  return previous;
}

// Once the preview is over the figure is the host's again, free to go: the
// registry keeps no address of it. "FigurePtr" gets back what it held
// before: null, so that a chart page made later (a print of a report naming
// the chart module) has no figure and shows its title only; or, for a chart
// previewed by a host's callback while another chart's preview is open, the
// figure of that preview, which its chart page is made from again.
class FigureWithdrawal {
 public:
  explicit FigureWithdrawal(void* previous) : _previous(previous) {}
  FigureWithdrawal(const FigureWithdrawal&) = delete;
  FigureWithdrawal& operator=(const FigureWithdrawal&) = delete;
  ~FigureWithdrawal() {
    IDataRegistry* ywn_store = nullptr;
    vrd::detail::LoadYwnstore(&ywn_store);
    if (ywn_store == nullptr) return;
    vrd::detail::RegistryKey edition(*ywn_store);
    if (!edition.open(DN_SETUP_HANDLE, vrd::detail::kEdition)) return;
    if (ywn_store->SetDataPointer(edition.handle(), kFigurePtr, _previous) != 0L)
      wyq::Assert::Warn("result == 0L", kUnitVrdTeeChart, __LINE__, 1, "Impossible de retirer le pointeur de données",
                        {{"entry_name", kFigurePtr}});
  }

 private:
  void* _previous;
};

}  // namespace

void PreviewChart(HWND parent, boost::shared_ptr<const WYQCHART::TFigure> figure, const std::string& titre) {
  const FigureWithdrawal withdrawal(StoreFigurePtr(figure));
  vrd::RapportManuel rapport("Edition simulateur");
  rapport.add_document(titre, "vrdgraphs.dll", 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  vrd::Vrd vrd;
  vrd.lancer_apercu_graphique_autonome(parent, rapport, titre);
}

}  // namespace VRDCHART

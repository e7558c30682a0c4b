/*
 * Builds the modal export dialog and connects its form to the model. CreeIHMSuiviEtudes sets the
 * help file and creates the dialog, whose constructor assembles the sequencer, the page presenter
 * and the button bar on one model. The page presenter registers the factory that makes the form.
 * Calls from the form then go through the page presenter straight to the model, while the
 * letter-list operations travel as command objects through ExecuteCommande.
 */
#include "PrSuiviEtudes.h"

#include "TMdSuiviEtudes.h"
#include "Tsuivietudes.h"
#include "vcl/wyqcxvcl.h"
#include "vtqdonnee/configuration.h"
#include "vtqlistedll/dll_singleton.h"

const char* const kTitreSuiviEtudes = "Exporter des dossiers au format XML";

namespace {
constexpr int32_t kEcranSuiviEtudes = 12500;
constexpr ENUM_STATE kEtatEcran{1};
constexpr ENUM_FAMILLE_ECRANS kFamilleEcran{17};
constexpr int32_t kChaineFichierAide = 51;
constexpr int kContexteAide = 13016;
constexpr size_t kTailleChemin = 260;
}  // namespace

// ---- sequencer ----

TCinematicManagerSuiviEtudes::TCinematicManagerSuiviEtudes(TModelAbstract* model) : TCinematicManagerAbstract(model) {
  // Within a constructor, virtual calls resolve to this class's own versions, so an override in a
  // further derived class would not run here.
  CreateScreenList();
  Rafraichit();
}

void TCinematicManagerSuiviEtudes::CreateScreenList() {
  // The entry is appended and nothing here empties the list first, so a second call would list the
  // screen twice.
  ScreenList().emplace_back("Suivi Etudes", "", 0, kEcranSuiviEtudes, 1, 0, false, kEtatEcran, kFamilleEcran);
}

// ---- page presenter ----

TPrSuiviEtudes::TPrSuiviEtudes(TComponent* panel, TPrComposite* parent, TModelAbstract* model,
                               TMgtModelInvoker* invoker, TCinematicManagerAbstract* cinematic)
    : TPrEcranVCL(panel, parent, model, invoker, cinematic) {
  // This factory answers kind 0 with the TSuiviEtudes form; without it the page would have no
  // maker for its view.
  AddFactory(new TxFactorySuiviEtudes);
  SauveDataInit();
}

void TPrSuiviEtudes::DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) {
  // The command is a temporary that ends with this statement, so a pointer to it kept after the
  // call would dangle.
  ExecuteCommande(TMgtModelCmdDVL(getModel(), values, labels));
}

void TPrSuiviEtudes::LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) {
  ExecuteCommande(TMgtModelCmdLVD(getModel(), values, labels));
}

void TPrSuiviEtudes::Calcul() { ExecuteCommande(TMgtModelCmdCalcul(getModel())); }

void TPrSuiviEtudes::Select(structListeLettres* list) { ExecuteCommande(TMgtModelCmdSelect(getModel(), list)); }

// The cast gives null both for a missing model and for one of another type, which is why the
// forwarding methods below test the result before using it.
TMdSuiviEtudes* TPrSuiviEtudes::model() const { return dynamic_cast<TMdSuiviEtudes*>(getModel()); }

void TPrSuiviEtudes::SetFolder(const std::string& folder) {
  if (TMdSuiviEtudes* m = model()) m->SetFolder(folder);
}
std::string TPrSuiviEtudes::GetFolder() const {
  const TMdSuiviEtudes* m = model();
  return m != nullptr ? m->GetFolder() : std::string();
}
// Hands out the address of the model's own list, not a copy: what is added through it is in the
// model at once, and the pointer lasts no longer than the model.
std::vector<std::string>* TPrSuiviEtudes::FoundFiles() {
  TMdSuiviEtudes* m = model();
  return m != nullptr ? m->FoundFiles() : nullptr;
}
// A copy of the ticks as HasTickedFiles last gathered them; call that first, or the answer may be
// out of date.
std::vector<bool> TPrSuiviEtudes::TickedFiles() const {
  const TMdSuiviEtudes* m = model();
  return m != nullptr ? m->TickedFiles() : std::vector<bool>();
}
void TPrSuiviEtudes::SetEditedRow(int row) {
  if (TMdSuiviEtudes* m = model()) m->SetEditedRow(row);
}
// Acts on the row given by the last SetEditedRow, so the row has to be set before its check.
void TPrSuiviEtudes::SetEditedRowCheck(int value) {
  if (TMdSuiviEtudes* m = model()) m->SetEditedRowCheck(value);
}
void TPrSuiviEtudes::SetAllChecks(const std::string& value) {
  if (TMdSuiviEtudes* m = model()) m->SetAllChecks(value);
}
void TPrSuiviEtudes::ResetChecks(bool value) {
  if (TMdSuiviEtudes* m = model()) m->ResetChecks(value);
}
// Files and check states are separate lists: this empties the first, ClearChecks the second.
void TPrSuiviEtudes::ClearFiles() {
  if (TMdSuiviEtudes* m = model()) m->ClearFiles();
}
void TPrSuiviEtudes::ClearChecks() {
  if (TMdSuiviEtudes* m = model()) m->ClearChecks();
}
bool TPrSuiviEtudes::HasFiles() const {
  const TMdSuiviEtudes* m = model();
  return m != nullptr && m->HasFiles();
}
// Not const, because asking makes the model rebuild the list that TickedFiles returns.
bool TPrSuiviEtudes::HasTickedFiles() {
  TMdSuiviEtudes* m = model();
  return m != nullptr && m->HasTickedFiles();
}
// Exceptions raised by the export pass through here; the form's click handler catches them and
// shows their text.
void TPrSuiviEtudes::ExportTickedFiles() {
  if (TMdSuiviEtudes* m = model()) m->ExportTickedFiles();
}

std::string TPrSuiviEtudes::GetHelpText(int index) const {
  switch (index) {
    case 0:
      return "Cliquez sur Exporter une fois les dossiers sélectionnés. Ils seront exportés dans le répertoire de "
             "votre choix sous la forme d'un fichier unique au format XML.";
    case 1:
      return "Le bouton Rechercher permet de retrouver automatiquement tous les dossiers Taxoria pro contenus dans "
             "le répertoire sélectionné.";
    default:
      return "";
  }
}

// ---- view factory ----

bool TxFactorySuiviEtudes::create(int kind, TComponent* owner, TPrEcranVCL* presenter) {
  if (kind != 0) return false;
  // The pointer is not kept because the view's constructor registers the form with the presenter
  // through setView.
  new TSuiviEtudes(owner, presenter);  // owned by `owner`
  return true;
}

// ---- dialog ----

TPrBaseFormSuiviEtudes::TPrBaseFormSuiviEtudes(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker)
    : TPrBaseForm(owner, model, invoker), DllSingleton(TDllsingleton::GetInstance()) {
  AssembleScreen<TCinematicManagerSuiviEtudes, TPrSuiviEtudes, TPrManagementButtonsSuiviEtudes>(model, invoker, DllSingleton->GetNomDll());
  for (const auto& child : Children()) child->MoveLeft();
  TViewBaseForm* view = getFormView();
  view->InitView();
  // The client area is fixed at 573 by 378 with no automatic scroll bars and a border that cannot
  // be dragged, so a control placed beyond those limits would be out of reach.
  view->AutoScroll = false;
  view->FixClientWidth(573);
  view->FixClientHeight(378);
  view->BorderStyle = TBorderStyle::Single;
}

void TPrBaseFormSuiviEtudes::Update() {
  getFormView()->setScreenName(kTitreSuiviEtudes);
  // Calls TPrComposite's version by name, so an Update defined in TPrBaseForm would not run from
  // here.
  TPrComposite::Update();
}

namespace {
// The host's help file comes back when the dialog is over, however it ends.
class HelpFileGuard {
 public:
  HelpFileGuard() : saved_(TWyqCxVclConfig::getHelpFile()) {}
  ~HelpFileGuard() { TWyqCxVclConfig::setHelpFile(saved_); }
  // A copy would put the saved help file back a second time, at the end of its own life.
  HelpFileGuard(const HelpFileGuard&) = delete;
  HelpFileGuard& operator=(const HelpFileGuard&) = delete;

 private:
  std::string saved_;
};
}  // namespace

extern "C" void CreeIHMSuiviEtudes(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker, void*) {
  // Declared before the dialog and therefore destroyed after it: the dialog's help file stays in
  // force until the dialog is gone.
  HelpFileGuard helpFile;
  char buffer[kTailleChemin] = {};
  // A result of 0 leaves the host's help file in place.
  if (GetChaineDansVestraREF(kChaineFichierAide, buffer, sizeof buffer) != 0) TWyqCxVclConfig::setHelpFile(buffer);
  TPrBaseFormSuiviEtudes dialog(owner, model, invoker);
  dialog.setHelpContext(kContexteAide);
  dialog.CenterWindow();
  dialog.Execute();
}

namespace {
// Callers of the form unit's start-up entry not yet gone through its shutdown.
int g_utilisationsUnite = 0;
}  // namespace

namespace Tsuivietudes {
void Initialize() { ++g_utilisationsUnite; }
// Two calls to Initialize and one to Finalize leave 1; a Finalize at 0 leaves 0, so the count
// cannot go negative.
void Finalize() {
  if (g_utilisationsUnite > 0) --g_utilisationsUnite;
}
}  // namespace Tsuivietudes

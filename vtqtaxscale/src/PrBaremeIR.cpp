/*
 * Shows a modal dialog that edits the limits and rates of the income-tax scale. CreeIHMBaremeIR
 * builds the dialog, whose constructor assembles a sequencer, a page presenter and a button bar.
 * The page presenter wraps each data move in a command and lets the invoker run it on the model.
 * The values live in the parameter singleton shared with the host, so an edit is in force before
 * OK is pressed. Cancel copies the reference half of the parameters back over the current half,
 * and the modified mark compares the two halves.
 */
#include "PrBaremeIR.h"

#include <cmath>

#include "TC_BAREME_IR.h"
#include "dmqparams/param_ir.h"
#include "ltr42/ltr42.h"
#include "vtqlistedll/dll_singleton.h"
#include "wyqmisc/wyqmisc.h"

const char* const kTitreBaremeIR = "Barème de l'impôt sur le revenu";

namespace {

constexpr int32_t kEcranBaremeIR = 12000;
constexpr ENUM_STATE kEtatEcran{1};
constexpr ENUM_FAMILLE_ECRANS kFamilleEcran{16};
constexpr int kAppeleBaremeIR = 9;

// The tax parameters: current values 0-13, references 14-27. The references
// are the host's: this screen reads them and never writes them.
ParamIRSingleton& params() { return *ParamIRSingleton::GetInstance(); }

// Callers of the unit's start-up entry not yet gone through its shutdown.
int g_utilisationsUnite = 0;

}  // namespace

// ---- sequencer ----

TCinematicManagerBaremeIR::TCinematicManagerBaremeIR(TModelAbstract* model) : TCinematicManagerAbstract(model) {
  // Filled here because a virtual call made from the base constructor could not reach these
  // overrides.
  InitLettrageToScreens();
  CreateScreenList();
  Rafraichit();
}

void TCinematicManagerBaremeIR::InitLettrageToScreens() {
  TCinematicManagerAbstract::InitLettrageToScreens();
  // Limits 3 to 6 and rates 2 to 6, the same nine letters that the view's edit table binds, so the
  // two lists have to change together.
  for (int16_t letter : {ltr42::kLettreTranche3, ltr42::kLettreTranche4, ltr42::kLettreTranche5,
                         ltr42::kLettreTranche6, ltr42::kLettreTaux2, ltr42::kLettreTaux3, ltr42::kLettreTaux4,
                         ltr42::kLettreTaux5, ltr42::kLettreTaux6}) {
    addScreenFromLettrageEntry(letter, 0);
  }
}

void TCinematicManagerBaremeIR::CreateScreenList() {
  ScreenList().emplace_back(kTitreBaremeIR, "", 0, kEcranBaremeIR, 1, 0, false, kEtatEcran, kFamilleEcran);
}

// ---- page presenter ----

TPrBaremeIR::TPrBaremeIR(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                         TCinematicManagerAbstract* cinematic)
    : TPrEcranVCL(panel, parent, model, invoker, cinematic) {
  AddFactory(new TxFactoryBaremeIR);
  // The number travels in the run report, which CreeIHMBaremeIR copies to the caller.
  getCompteRendu()->setAppele(kAppeleBaremeIR);
  SauveDataInit();
}

void TPrBaremeIR::DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) {
  // The command is a temporary that dies at the end of this statement, so the invoker has to run
  // it at once. The same holds for the three commands below.
  ExecuteCommande(TMgtModelCmdDVL(getModel(), values, labels));
}

void TPrBaremeIR::LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) {
  ExecuteCommande(TMgtModelCmdLVD(getModel(), values, labels));
}

void TPrBaremeIR::Calcul() { ExecuteCommande(TMgtModelCmdCalcul(getModel())); }

void TPrBaremeIR::Select(structListeLettres* list) { ExecuteCommande(TMgtModelCmdSelect(getModel(), list)); }

void TPrBaremeIR::RestaureDataInit() {
  // Puts back all seven limits and seven rates, also the low ones that have no edit on the page.
  // Rate 3, for example, goes from kReference + kTaux + 3 to kTaux + 3.
  for (size_t i = 0; i < 7; ++i) {
    params().Set(ParamIRSingleton::kSeuils + i, params().Get(ParamIRSingleton::kReference + ParamIRSingleton::kSeuils + i));
    params().Set(ParamIRSingleton::kTaux + i, params().Get(ParamIRSingleton::kReference + ParamIRSingleton::kTaux + i));
  }
}

bool TPrBaremeIR::CheckIsModified() {
  // A value that is no number is no change from its reference that is none either.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  // Exact comparison without tolerance: rate 3 at 12 against a reference of 11 marks the data as
  // modified, while typing 11 again clears the mark. The result is both stored in the report and
  // returned.
  bool modified = false;
  for (size_t i = 0; i < ParamIRSingleton::kReference; ++i) {
    modified = modified || !same(params().Get(i), params().Get(ParamIRSingleton::kReference + i));
  }
  getCompteRendu()->setModified(modified);
  return modified;
}

bool TPrBaremeIR::DonneesValide(bool) {
  TViewEcranVCL* view = getPageView();
  // Without a view there is no control to focus, so the limits are not compared at all.
  if (view == nullptr) return true;
  const double t3 = params().Seuil(3), t4 = params().Seuil(4), t5 = params().Seuil(5), t6 = params().Seuil(6);
  // Strictly increasing: two equal limits are refused. A NaN makes its comparisons false and so
  // falls through to the refusal as well.
  if (t3 < t4 && t4 < t5 && t5 < t6) return true;
  const std::string title = getModel() != nullptr && getModel()->getInfo() != nullptr
                                ? getModel()->getInfo()->getApplicationName()
                                : std::string();
  WYQ_STATEMENT("Les tranches du barème doivent être croissantes.", 1, title);
  // The first limit that breaks the order; a limit that is no number breaks
  // it wherever it stands, and is the one to put right.
  const double limits[] = {t3, t4, t5, t6};
  const int16_t letters[] = {ltr42::kLettreTranche3, ltr42::kLettreTranche4, ltr42::kLettreTranche5,
                             ltr42::kLettreTranche6};
  // The focus goes to the upper limit of the first bad pair. With 10, 20, 20, 30 the first pair
  // holds and the second fails, which gives limit 5. If both hold, only the last pair can be
  // wrong, so it needs no test.
  int16_t focus = t3 < t4 ? (t4 < t5 ? ltr42::kLettreTranche6 : ltr42::kLettreTranche5) : ltr42::kLettreTranche4;
  // Overrides the choice above, which would name limit 4 when limit 3 is the NaN. The first NaN
  // wins.
  for (size_t i = 0; i < 4; ++i) {
    if (std::isnan(limits[i])) {
      focus = letters[i];
      break;
    }
  }
  view->SetControlFocus(focus);
  return false;
}

uintptr_t TPrBaremeIR::getMessageManagerHandle() {
  auto* dialog = dynamic_cast<TPrBaseForm*>(getRoot());
  return dialog != nullptr ? reinterpret_cast<uintptr_t>(dialog->getMessageManager()) : 0;
}

// ---- view factory ----

bool TxFactoryBaremeIR::create(int kind, TComponent* owner, TPrEcranVCL* presenter) {
  // Kind 0 is the single page made here; for another kind nothing is created and the caller learns
  // it from the result.
  if (kind != 0) return false;
  new TC_BAREME_IR(owner, presenter);  // owned by `owner`
  return true;
}

// ---- button bar ----

TViewManagementButtonsBaremeIR::TViewManagementButtonsBaremeIR(TComponent* owner, TPrManagementButtons* presenter)
    : TViewManagementButtons(owner, presenter) {
  Width = MaxWidth = ClientWidth = 441;
  // Distances from the right edge of the bar: with a width of 441 the OK button starts at 441 -
  // 310 = 131.
  PlaceBoutons(310, 210, 110);
}

// ---- dialog ----

TPrBaseFormBaremeIR::TPrBaseFormBaremeIR(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker)
    : TPrBaseForm(owner, model, invoker), DllSingleton(TDllsingleton::GetInstance()) {
  // Makes the page presenter the first child of the dialog and the button bar the second.
  // DllSingleton is already set by the initializer list, so its name can be passed on.
  AssembleScreen<TCinematicManagerBaremeIR, TPrBaremeIR, TPrManagementButtonsBaremeIR>(model, invoker, DllSingleton->GetNomDll());
  TViewBaseForm* view = getFormView();
  view->InitView();
  view->AutoScroll = false;
  view->FixClientWidth(438);
  view->FixClientHeight(235);
  view->BorderStyle = TBorderStyle::Single;
}

void TPrBaseFormBaremeIR::Update() {
  getFormView()->setScreenName(kTitreBaremeIR);
  getCinematicManager()->Rafraichit();
  TPrBaseForm::Update();
}

extern "C" void CreeIHMBaremeIR(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker,
                                TCompteRendu* report) {
  TPrBaseFormBaremeIR dialog(owner, model, invoker);
  dialog.CenterWindow();
  dialog.Execute();
  // Copied while the dialog still exists, since the report belongs to it and goes away on return.
  // A null report is accepted when the caller wants no result.
  if (report != nullptr) *report = *dialog.getCompteRendu();
}

namespace Cd42_bareme_ir {
void Initialize() { ++g_utilisationsUnite; }
void Finalize() {
  // A surplus Finalize leaves the count at 0 instead of taking it negative, which would swallow
  // the next Initialize.
  if (g_utilisationsUnite > 0) --g_utilisationsUnite;
}
}  // namespace Cd42_bareme_ir

/*
 * Shows the page and turns its events into calls on the page presenter. The constructor makes the
 * folder box and the model agree, the tick handlers change the model's check states and enable or
 * disable the export, and the export handler checks the count before starting. Handlers that
 * change the list end with rafraichit, which collects the worker's finds before telling the
 * presenter, so the new rows are already in the model.
 */
#include "Tsuivietudes.h"

#include <charconv>
#include <chrono>

#include "PrSuiviEtudes.h"
#include "TComplexDataDirectoryFiles.h"
#include "TMdSuiviEtudes.h"
#include "vcl/application.h"
#include "vcl/wyqcxvcl.h"
#include "wyqmisc/wyqmisc.h"

namespace {
constexpr int kGenreMessage = 3;
constexpr int kGenreErreur = 2;
constexpr int kDecalageBoutonFermer = 180;
}  // namespace

// ---- page view ----

PTSuiviEtudes::PTSuiviEtudes(TComponent* owner, TPrEcranVCL* presenter) : TViewEcranVCL(owner, presenter) {
  // This is how the presenter comes to know the form, since the factory does not pass the pointer
  // on.
  if (presenter != nullptr) presenter->setView(this);
}

void PTSuiviEtudes::SetControlColor(TControl* control) {
  // Copies of the class constants: bound by reference, a constant would be
  // emitted as a unique symbol, which keeps the library loaded.
  if (control != nullptr) control->Color = TColor{kCouleurSaisie};
}

void PTSuiviEtudes::DeclareControls() {
  // The adapter stands between the framework and the tree list; other methods find it again by
  // calling getControl with the same control.
  auto* adapter = new TdCTreeList;
  adapter->setLettre(0);
  adapter->setControl(o_NL_FilesTreeList);
  AjouteControl(adapter);
}

// ---- form ----

TSuiviEtudes::TSuiviEtudes(TComponent* owner, TPrEcranVCL* presenter) : PTSuiviEtudes(owner, presenter) {
  // Comes first because the lines below use the form's controls.
  LoadForm();
  NL_TXT_1->Color = TColor{kCouleurAide};
  NL_TXT_2->Color = TColor{kCouleurAide};
  if (TPrSuiviEtudes* p = pagePresenter()) {
    // A folder already in the model wins over the box; an empty one takes the box's path.
    // folderText_ is read back afterwards and so holds the agreed folder in both cases.
    if (p->GetFolder().empty()) {
      p->SetFolder(cxShellComboBox->Path());
    } else {
      cxShellComboBox->SetPath(p->GetFolder());
    }
    folderText_ = p->GetFolder();
    NL_TXT_1->Caption = p->GetHelpText(0);
    NL_TXT_2->Caption = p->GetHelpText(1);
  }
  PBSearch->Visible = false;
  PBSearch->Position = 20;
  // With Position at 20 this gives 0; the line must follow the one that sets Position.
  PBSearch->Properties.OverloadValue = PBSearch->Position - 20;
}

TSuiviEtudes::~TSuiviEtudes() {
  if (recherche_) {
    // Raised before the search is ended, because the walk tests this flag at each entry and can
    // then stop early instead of covering the whole tree.
    recherche_->stop = true;
    termineRecherche();
  }
  // Leaves no idle handler that could call into the destroyed form.
  Application()->OnIdle = nullptr;
}

TPrSuiviEtudes* TSuiviEtudes::pagePresenter() const { return dynamic_cast<TPrSuiviEtudes*>(getPresenter()); }

// During a search, the page shows what the worker found so far.
void TSuiviEtudes::rafraichit() {
  if (recherche_) recherche_->TransfereTrouves();
  if (TPrEcranVCL* p = getPresenter()) p->OnChange();
}

void TSuiviEtudes::AttachComplexData() {
  auto* adapter = dynamic_cast<TdCTreeList*>(getControl(o_NL_FilesTreeList));
  auto* model = getPresenter() != nullptr ? dynamic_cast<TMdSuiviEtudes*>(getPresenter()->getModel()) : nullptr;
  // The model may be null here: the data source tests for that and then offers no rows.
  if (adapter != nullptr) adapter->setDataSource(new TComplexDataDirectoryFiles(model));
}

void TSuiviEtudes::FormShow(TObject*) {
  ButtonExporter->Enabled = false;
  ButtonArreter->Enabled = false;
  btnDeselectionnerFichiers->Enabled = false;
  btnSelectionnerFichiers->Enabled = false;
  buttonRecherche->Enabled = true;
  // Files kept in the model from before make the two selection buttons usable at once; the export
  // button still waits for a tick.
  if (TPrSuiviEtudes* p = pagePresenter(); p != nullptr && p->HasFiles()) {
    btnDeselectionnerFichiers->Enabled = true;
    btnSelectionnerFichiers->Enabled = true;
  }
}

void TSuiviEtudes::cxShellComboBoxPropertiesChange(TObject*) {
  btnDeselectionnerFichiers->Enabled = false;
  btnSelectionnerFichiers->Enabled = false;
  if (TPrSuiviEtudes* p = pagePresenter()) {
    p->SetFolder(cxShellComboBox->Text());
    // The files listed belong to the former folder, so they are dropped when the folder changes.
    p->ClearFiles();
  }
  rafraichit();
}

void TSuiviEtudes::Image1Click(TObject*) {
  TPrSuiviEtudes* p = pagePresenter();
  if (p == nullptr) return;
  std::string folder = p->GetFolder();
  const size_t last = folder.find_last_of("/\\");
  // Keeps the text up to and including the last separator: "/a/b/c" becomes "/a/b/". A name
  // without a separator is left as it is.
  if (last != std::string::npos) folder.erase(last + 1);
  cxShellComboBox->SetPath(folder);
}

void TSuiviEtudes::infoTreeListColumnExportPropertiesEditValueChanged(TObject* sender) {
  // Disabled first, so that the early return below leaves it disabled; only a remaining tick
  // enables it again.
  ButtonExporter->Enabled = false;
  auto* edit = dynamic_cast<TcxCustomEdit*>(sender);
  TcxTreeListNode* focused = o_NL_FilesTreeList->FocusedNode();
  TPrSuiviEtudes* p = pagePresenter();
  if (edit == nullptr || focused == nullptr || p == nullptr) return;
  p->SetEditedRow(focused->AbsoluteIndex);
  int value = 0;
  // from_chars leaves value untouched when it reads no number, so an empty or unreadable text
  // counts as 0 and unticks the row.
  std::from_chars(edit->EditValue.data(), edit->EditValue.data() + edit->EditValue.size(), value);
  p->SetEditedRowCheck(value);
  if (p->HasTickedFiles()) ButtonExporter->Enabled = true;
}

void TSuiviEtudes::btnDeselectionnerFichiersClick(TObject*) {
  if (TPrSuiviEtudes* p = pagePresenter()) p->SetAllChecks("0");
  ButtonExporter->Enabled = false;
  rafraichit();
}

void TSuiviEtudes::btnSelectionnerFichiersClick(TObject*) {
  if (TPrSuiviEtudes* p = pagePresenter()) p->SetAllChecks("1");
  // Enabled without counting; the export handler counts the ticks again and does nothing when
  // there are none.
  ButtonExporter->Enabled = true;
  rafraichit();
}

void TSuiviEtudes::ButtonExporterClick(TObject*) {
  TPrSuiviEtudes* p = pagePresenter();
  if (p == nullptr || !p->HasTickedFiles()) return;
  // Correct only after the HasTickedFiles call above, which refreshes this list.
  const size_t n = p->TickedFiles().size();
  const std::string title = TWyqCxVclConfig::getApplicationName();
  // Exactly kMaximumExport files are still accepted. The message spells out 30, so the text and
  // the constant have to change together.
  if (n > kMaximumExport) {
    WYQ_STATEMENT("Vous pouvez exporter un nombre maximum de 30 dossiers en même temps. Vous avez sélectionné : " +
                      std::to_string(n) + " dossiers.",
                  kGenreMessage, title);
    return;
  }
  // A failure of the export (the export folder cannot be made, a household
  // identifier the binding refuses) ends it without writing and is shown,
  // instead of leaving the handler.
  try {
    p->ExportTickedFiles();
  } catch (const std::exception& e) {
    WYQ_STATEMENT(e.what(), kGenreErreur, title);
  }
}

void TSuiviEtudes::o_NL_FilesTreeListFocusedNodeChanged(TObject*, TcxTreeListNode*, TcxTreeListNode* focused) {
  if (pagePresenter() == nullptr || focused == nullptr) return;
  auto* adapter = dynamic_cast<TdCTreeList*>(getControl(o_NL_FilesTreeList));
  if (adapter == nullptr) return;
  // The refresh keeps the row the user moved to.
  const bool saved = adapter->RecentreFocus;
  adapter->RecentreFocus = false;
  rafraichit();
  // Puts back the earlier setting, whichever it was, so that other refreshes behave as before.
  adapter->RecentreFocus = saved;
}

// ---- button bar ----

TViewManagementButtonsSuiviEtudes::TViewManagementButtonsSuiviEtudes(TComponent* owner,
                                                                     TPrManagementButtons* presenter)
    : TViewManagementButtons(owner, presenter) {
  BoutonOk()->Visible = false;
  // Measured from the right edge: a Width of 573 would place the button at 393.
  BoutonAnnuler()->Left = Width - kDecalageBoutonFermer;
}

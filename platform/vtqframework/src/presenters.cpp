/*
 * Runs a dialog as a tree of presenters: the root passes showing, loading, checking and saving
 * down to its children. A page moves data between the model and its controls through the view's
 * two letter lists, and the button bar reaches the dialog by climbing to the root. Execute opens
 * the dialog, and OK, Cancel or the close box all end in close(), which writes the root's report
 * before marking the dialog closed.
 */
#include "vtqframework/presenters.h"

#include <algorithm>

namespace {
// One script shared by all dialogs; it stays set for later Execute calls until SetModalScript
// replaces it.
TPrBaseForm::ModalScript& modalScript() {
  static TPrBaseForm::ModalScript script;
  return script;
}
}  // namespace

// ---- TPrComposite ----

TPrComposite::TPrComposite(TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                           TCinematicManagerAbstract* cinematic)
    : parent_(parent), model_(model), invoker_(invoker), cinematic_(cinematic) {}

TPrComposite::~TPrComposite() = default;

void TPrComposite::Add(TPrComposite* child) {
  if (child == nullptr) return;
  // Overrides the parent given to the constructor, so getRoot climbs through the node that owns
  // the child.
  child->parent_ = this;
  children_.emplace_back(child);
}

void TPrComposite::Remove(TPrComposite* child) {
  auto found = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (found == children_.end()) return;
  // Releasing first keeps the child alive; erasing a pointer that still owned it would delete the
  // presenter the caller takes back.
  found->release();
  children_.erase(found);
}

void TPrComposite::Accept(const std::function<void(TPrComposite&)>& visit) {
  visit(*this);
  for (auto& c : children_) c->Accept(visit);
}

void TPrComposite::SaveData() {
  for (auto& c : children_) c->SaveData();
}
void TPrComposite::LoadData() {
  for (auto& c : children_) c->LoadData();
}
void TPrComposite::Show() {
  for (auto& c : children_) c->Show();
}
void TPrComposite::Hide() {
  for (auto& c : children_) c->Hide();
}
void TPrComposite::SauveDataInit() {
  for (auto& c : children_) c->SauveDataInit();
}
void TPrComposite::RestaureDataInit() {
  for (auto& c : children_) c->RestaureDataInit();
}
bool TPrComposite::CheckIsModified() {
  bool modified = false;
  // The call stands left of || so every child is asked even after one reports a change;
  // DonneesValide, by contrast, stops at the first refusal.
  for (auto& c : children_) modified = c->CheckIsModified() || modified;
  return modified;
}
void TPrComposite::Update() {
  for (auto& c : children_) c->Update();
}
bool TPrComposite::DonneesValide(bool showMessage) {
  for (auto& c : children_) {
    if (!c->DonneesValide(showMessage)) return false;
  }
  return true;
}

void TPrComposite::MoveLeft() {
  if (auto* control = dynamic_cast<TControl*>(view_)) control->Left = 0;
}

TPrComposite* TPrComposite::getRoot() {
  TPrComposite* p = this;
  while (p->parent_ != nullptr) p = p->parent_;
  return p;
}

// Each node carries a report, but this accessor reaches the root's from anywhere in the tree.
TCompteRendu* TPrComposite::getCompteRendu() { return &getRoot()->compteRendu_; }

void TPrComposite::ExecuteCommande(TMgtModelCmd&& commande) {
  if (model_ != nullptr && invoker_ != nullptr) invoker_->executeCommand(commande);
}

// ---- TPrEcranVCL ----

TPrEcranVCL::TPrEcranVCL(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                         TCinematicManagerAbstract* cinematic)
    : TPrComposite(parent, model, invoker, cinematic), panel_(panel) {}

bool TPrEcranVCL::CreateView(int kind) {
  for (auto& f : factories_) {
    if (f->create(kind, panel_, this)) return true;
  }
  return false;
}

void TPrEcranVCL::ChangeView() {
  // A view already attached is reused, while OnShow fires on each call. CreateView returns just a
  // bool, so the view is read again below: a factory has to attach it with setView.
  if (getPageView() == nullptr) CreateView(0);
  if (TViewEcranVCL* view = getPageView()) {
    view->Prepare();
    view->Visible = true;
    if (view->OnShow) view->OnShow(view);
  }
}

void TPrEcranVCL::MajUnLibelle(structListeLettres* letter) {
  if (getModel() != nullptr) getModel()->MajUnLibelle(letter);
}

void TPrEcranVCL::Show() {
  ChangeView();
  // The letters the page edits are the model's selection while it shows.
  if (TViewEcranVCL* view = getPageView()) Select(view->LettresSaisies());
  LoadData();
}

void TPrEcranVCL::LoadData() {
  TViewEcranVCL* view = getPageView();
  if (view == nullptr) return;
  DonneesVersLettrage(view->LettresSaisies(), view->LettresLibelles());
  view->LettresVersControles();
}

void TPrEcranVCL::SaveData() {
  TViewEcranVCL* view = getPageView();
  if (view == nullptr) return;
  view->ControlesVersLettres();
  LettrageVersDonnees(view->LettresSaisies(), nullptr);
}

void TPrEcranVCL::ControlChanged(TObject*) {
  TViewEcranVCL* view = getPageView();
  if (view == nullptr) return;
  view->ControlesVersLettres();
  LettrageVersDonnees(view->LettresSaisies(), nullptr);
  Calcul();
  // Null leaves the edited letters out of this exchange, as SaveData leaves out the labels. A
  // page's overrides must therefore accept null for either list.
  DonneesVersLettrage(nullptr, view->LettresLibelles());
  view->LettresVersControles();
  getCompteRendu()->setModified(CheckIsModified());
}

// ---- TPrBaseForm ----

TPrBaseForm::TPrBaseForm(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker)
    : TPrComposite(nullptr, model, invoker, nullptr), form_(std::make_unique<TViewBaseForm>(nullptr)) {
  // The dialog owns its window; the owner is the window it stands over.
  form_->SetParent(dynamic_cast<TControl*>(owner));
  form_->OnCloseQuery = [this](TObject* sender, bool& canClose) { OnCloseQuery(sender, canClose); };
  form_->OnClose = [this](TObject* sender, TCloseAction& action) { OnClose(sender, action); };
  setView(form_.get());
}

// The children belong to the base class, whose members are destroyed after form_. Without the
// explicit clearing they would outlive the window and its panels.
TPrBaseForm::~TPrBaseForm() {
  // Presenters go before the views they point at.
  DeleteChildren();
  form_.reset();
}

// Set the sequencer before building pages and bars: they copy the raw pointer in their
// constructors, and a replacement destroys the previous sequencer.
void TPrBaseForm::setCinematicManager(std::unique_ptr<TCinematicManagerAbstract> cinematic) {
  ownedCinematic_ = std::move(cinematic);
  setCinematic(ownedCinematic_.get());
}

void TPrBaseForm::CenterWindow() {
  constexpr int kScreenWidth = 1024;
  constexpr int kScreenHeight = 768;
  // A window 400 wide gets Left (1024 - 400) / 2 = 312; one 1100 wide would get -38 and is held at
  // 0.
  form_->Left = std::max(0, (kScreenWidth - form_->Width) / 2);
  form_->Top = std::max(0, (kScreenHeight - form_->Height) / 2);
}

int TPrBaseForm::Execute() {
  // Must be set before the script runs, because Ok and Cancel do nothing on a dialog that is not
  // open.
  open_ = true;
  result_ = mrNone;
  form_->Visible = true;
  Update();
  Show();
  if (modalScript()) modalScript()(*this);
  if (open_) form_->Close();
  return result_;
}

bool TPrBaseForm::Ok() {
  // Refused data leave the dialog open with nothing saved, so the user can correct them and press
  // OK again.
  if (!open_ || !DonneesValide(true)) return false;
  SaveData();
  // Closing comes before SauveDataInit because close() compares the data with their starting
  // state; taking the new start first would hide the changes from the report.
  close(mrOk);
  // What was accepted is where a later Cancel goes back to.
  SauveDataInit();
  return true;
}

void TPrBaseForm::Cancel() {
  if (!open_) return;
  // Restoring first lets close() judge the data as put back, not the abandoned edits.
  RestaureDataInit();
  close(mrCancel);
}

void TPrBaseForm::OnCloseQuery(TObject*, bool& canClose) { canClose = true; }

void TPrBaseForm::OnClose(TObject*, TCloseAction& action) {
  // After OK or Cancel, open_ is already false, so a later window close neither restores data nor
  // changes the result.
  if (open_) Cancel();
  action = TCloseAction::caHide;
}

void TPrBaseForm::close(int result) {
  // The run report tells whether any page's data differ from their start.
  bool modified = false;
  for (const auto& child : Children()) modified = child->CheckIsModified() || modified;
  getCompteRendu()->setModified(modified);
  // Runs after the modified flag is set, so an override can read or adjust it before Execute
  // returns.
  MiseAJourCompteRendu();
  open_ = false;
  result_ = result;
  form_->Visible = false;
}

void TPrBaseForm::SetModalScript(ModalScript script) { modalScript() = std::move(script); }

// ---- TPrManagementButtons ----

TPrManagementButtons::TPrManagementButtons(TComponent* panel, TPrComposite* parent, TModelAbstract* model,
                                           TMgtModelInvoker* invoker, TCinematicManagerAbstract* cinematic)
    : TPrComposite(parent, model, invoker, cinematic), panel_(panel) {}

void TPrManagementButtons::Show() {
  TPrComposite::Show();
  if (buttons_ != nullptr) buttons_->Show();
}

void TPrManagementButtons::Hide() {
  TPrComposite::Hide();
  if (buttons_ != nullptr) buttons_->Hide();
}

void TPrManagementButtons::setButtonsView(TViewManagementButtons* view) {
  buttons_ = view;
  setView(view);
  if (view == nullptr) return;
  view->InitCouleurs();
  // The clicks go through the bar's virtual Ok and Cancel, so a derived bar can step in before the
  // dialog is reached.
  view->BoutonOk()->OnClick = [this](TObject*) { Ok(); };
  view->BoutonAnnuler()->OnClick = [this](TObject*) { Cancel(); };
}

// Null when the root is not a dialog; then Ok returns false, and Cancel and Defaut do nothing.
TPrBaseForm* TPrManagementButtons::dialog() { return dynamic_cast<TPrBaseForm*>(getRoot()); }

void TPrManagementButtons::Cancel() {
  if (TPrBaseForm* d = dialog()) d->Cancel();
}

bool TPrManagementButtons::Ok() {
  TPrBaseForm* d = dialog();
  return d != nullptr && d->Ok();
}

void TPrManagementButtons::Defaut() {
  if (TPrBaseForm* d = dialog()) d->Defaut();
}


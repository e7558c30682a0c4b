/*
 * Moves values between letters, which are numbered text slots, and the controls of a page, and
 * lays out the dialog with its button bar. A page view holds adapters that each tie one control to
 * one letter number. Prepare has to run first, because it builds the adapters;
 * LettresVersControles then fills the controls and ControlesVersLettres collects what was typed.
 * Input letters and label letters sit in two separate lists, and an adapter's Saisissable decides
 * which one it is looked up in.
 */
#include "vtqframework/views.h"

#include <charconv>
#include <cstring>

#include "vtqframework/presenters.h"

// ---- adapters ----

// The edit shows the value the letter holds, whatever it is (an infinity,
// not-a-number); a text that is no number shows as 0.
void TdCcxEditNum::LettreVersControle(const structListeLettres* letter) {
  if (edit_ == nullptr) return;
  double value = 0;
  if (letter != nullptr && !LitDoubleLettre(letter->texte, value)) value = 0;
  edit_->SetValue(value);
}

void TdCcxEditNum::ControleVersLettre(structListeLettres* letter) const {
  if (edit_ == nullptr || letter == nullptr) return;
  double value = edit_->Value();
  TransfertDouble(&value, letter->texte, kChampVersTexte);
}

void TdCLabel::LettreVersControle(const structListeLettres* letter) {
  if (label_ != nullptr) label_->Caption = letter != nullptr && letter->texte != nullptr ? letter->texte : "";
}

void TdCTreeList::ChargeDonneesComplexes() {
  if (list_ == nullptr || !source_) return;
  const TcxTreeListNode* focused = list_->FocusedNode();
  // Has to be read before Clear empties the list; -1 records that no row had the focus.
  const int keep = focused != nullptr ? focused->AbsoluteIndex : -1;
  list_->Clear();
  const int columns = static_cast<int>(list_->Columns().size());
  for (bool row = source_->First(); row; row = source_->Next()) {
    std::vector<std::string> values(static_cast<size_t>(columns));
    // A row starts as empty strings, so a column the source leaves untouched shows blank.
    for (int c = 0; c < columns; ++c) source_->GetColumnText(c, values[static_cast<size_t>(c)]);
    list_->AddNode(std::move(values));
  }
  // RecentreFocus sends the focus to the first row; otherwise it returns to the same position,
  // which may now show another record.
  list_->SetFocusedIndex(RecentreFocus ? 0 : keep);
}

// ---- TViewEcranVCL ----

TViewEcranVCL::TViewEcranVCL(TComponent* owner, TPrEcranVCL* presenter) : TForm(owner), presenter_(presenter) {
  // An owner that is null or not a TControl gives a null parent here.
  SetParent(dynamic_cast<TControl*>(owner));
}

void TViewEcranVCL::AjouteControl(TdControl* adapter) {
  // The raw pointer goes into a smart pointer, so the view owns the adapter from here on and the
  // caller must not delete it.
  if (adapter != nullptr) adapters_.emplace_back(adapter);
}

TdControl* TViewEcranVCL::getControl(const TControl* control) const {
  for (const auto& a : adapters_) {
    // A null argument matches nothing, not even an adapter whose control is still null.
    if (control != nullptr && a->getControl() == control) return a.get();
  }
  return nullptr;
}

void TViewEcranVCL::AjouteLettreSaisie(int16_t letter) { AjouteLettre(saisies_.address(), letter, "", 0, 0, 1, 0); }

void TViewEcranVCL::AjouteLettreLibelle(int16_t letter) { AjouteLettre(libelles_.address(), letter, "", 0, 0, 1, 0); }

void TViewEcranVCL::OnChangeControl(TObject* sender) {
  if (!loading_ && presenter_ != nullptr) presenter_->ControlChanged(sender);
}

void TViewEcranVCL::SetControlFocus(int16_t letter) {
  for (const auto& a : adapters_) {
    if (a->getLettre() == letter && a->getControl() != nullptr) {
      a->getControl()->SetFocus();
      return;
    }
  }
}

void TViewEcranVCL::Prepare() {
  if (prepared_) return;
  // Set before the hooks run, so a nested call returns at once instead of declaring the controls
  // twice.
  prepared_ = true;
  DeclareControls();
  ConnectChangeEvents();
  AttachComplexData();
  for (const auto& a : adapters_) {
    if (a->Saisissable() && a->getControl() != nullptr) SetControlColor(a->getControl());
  }
}

void TViewEcranVCL::LettresVersControles() {
  // Setting a control's value can raise its change event; OnChangeControl drops those events while
  // this flag is on, so a fill is not taken for typing.
  loading_ = true;
  for (const auto& a : adapters_) {
    structListeLettres* list = a->Saisissable() ? saisies_.get() : libelles_.get();
    if (structListeLettres* letter = CherchePremiereLettre(list, a->getLettre())) a->LettreVersControle(letter);
    a->ChargeDonneesComplexes();
  }
  loading_ = false;
}

void TViewEcranVCL::ControlesVersLettres() {
  for (const auto& a : adapters_) {
    if (!a->Saisissable()) continue;
    if (structListeLettres* letter = CherchePremiereLettre(saisies_.get(), a->getLettre())) a->ControleVersLettre(letter);
  }
}

// ---- TViewBaseForm ----

namespace {
constexpr int kButtonPanelHeight = 40;
// The client area of the dialog as the framework's form is designed, before
// a screen fixes its own.
constexpr int kDesignClientWidth = 450;
constexpr int kDesignClientHeight = 300;
}  // namespace

TViewBaseForm::TViewBaseForm(TComponent* owner)
    : TForm(owner), page_(new TPanel(this)), buttons_(new TPanel(this)) {
  page_->SetName("PanelPage");
  buttons_->SetName("PanelBoutons");
  BorderStyle = TBorderStyle::Dialog;
  Width = ClientWidth = kDesignClientWidth;
  Height = ClientHeight = kDesignClientHeight;
  InitPanels();
}

void TViewBaseForm::FixClientWidth(int width) {
  ClientWidth = width;
  Width = width;
  InitPanels();
}

void TViewBaseForm::FixClientHeight(int height) {
  // The height given is that of the page alone: 260 makes a client area of 300, the last 40 being
  // the bar.
  ClientHeight = height + kButtonPanelHeight;
  Height = ClientHeight;
  InitPanels();
}

void TViewBaseForm::InitPanels() {
  page_->SetParent(this);
  buttons_->SetParent(this);
  // A client height of 30 gives a page height of 0, not -10, and the bar then starts at the top.
  const int pageHeight = std::max(0, ClientHeight - kButtonPanelHeight);
  page_->SetBounds(0, 0, ClientWidth, pageHeight);
  buttons_->SetBounds(0, pageHeight, ClientWidth, kButtonPanelHeight);
}

// ---- TViewManagementButtons ----

TViewManagementButtons::TViewManagementButtons(TComponent* owner, TPrManagementButtons*)
    : TPanel(owner), ok_(new TButton(this)), cancel_(new TButton(this)), help_(new TButton(this)) {
  // The bar fills the panel it is made on.
  auto* panel = dynamic_cast<TControl*>(owner);
  SetParent(panel);
  if (panel != nullptr) {
    Width = ClientWidth = panel->Width;
    Height = ClientHeight = panel->Height;
  }
  ok_->SetName("BoutonOk");
  ok_->Caption = "OK";
  cancel_->SetName("BoutonAnnuler");
  cancel_->Caption = "Annuler";
  help_->SetName("BoutonAide");
  help_->Caption = "Aide";
  for (TButton* b : {ok_, cancel_, help_}) {
    b->SetParent(this);
    b->Width = 90;
    b->Height = 25;
    b->Top = 8;
  }
}

void TViewManagementButtons::PlaceBoutons(int ok, int cancel, int help) {
  // The arguments are distances from the bar's right edge to a button's left edge: in a bar 450
  // wide, 290 puts the button at 160, and it ends at 250.
  ok_->Left = Width - ok;
  cancel_->Left = Width - cancel;
  help_->Left = Width - help;
}

void TViewManagementButtons::InitCouleurs() {
  Color = clBtnFace;
  for (TButton* b : {ok_, cancel_, help_}) b->Color = clBtnFace;
}

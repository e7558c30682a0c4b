/*
 * Shows the advance of an export and lets the user stop it. JaugeExport owns the dialog, turns
 * document and page counts into percentages, and pumps waiting messages after each change of a bar
 * or of the text. That pumping lets a click on Cancel reach the dialog while the export is
 * running; the click clears Continue, which the export reads through is_cancelled. While the
 * dialog is up a window is kept disabled, and Destroy enables it again.
 */
#include "dialogs_OWL/Jauge.h"

#include "dialogs_OWL/OuvreDocument.h"
#include "dialogs_OWL/del_ampersand.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/scripts.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/trace.h"

namespace vrdscreens {

OWL::TDialogTemplate GaugeDialogTemplate() {
  using Control = OWL::TDialogControl;
  OWL::TDialogTemplate dialog = LibraryDialogTemplate("Générer un document RTF...", 229, 94);
  dialog.x = 10;
  dialog.y = 10;
  dialog.controls = {
      {OWL::IDCANCEL, Control::PushButton, "Annuler", 89, 78, 50, 14, false, false, false},
      {-1, Control::Static, "Génération du document :", 5, 4, 71, 28, false, false, false},
      {IDC_GAUGE_INFO, Control::Static, "<Info Texte>", 80, 4, 144, 28, false, false, false},
      {-1, Control::Static, "Documents :", 5, 40, 46, 11, false, false, false},
      {IDC_GAUGE_DOCUMENTS_PLACE, Control::PushButton, "Button2", 51, 38, 173, 14, false, true, true},
      {-1, Control::Static, "Pages :", 5, 61, 38, 12, false, false, false},
      {IDC_GAUGE_PAGES_PLACE, Control::PushButton, "Button3", 51, 58, 173, 14, false, true, true},
  };
  return dialog;
}

}  // namespace vrdscreens

TDialogGaugeTI::TDialogGaugeTI(OWL::TWindow* parent, bool centerScreen)
    : TDialogWqr(parent, vrdscreens::kGaugeDialogTemplate, &vrdscreens::Module()),
      InfoText(this, vrdscreens::IDC_GAUGE_INFO, 100),
      PagesPlace(this, vrdscreens::IDC_GAUGE_PAGES_PLACE),
      DocumentsPlace(this, vrdscreens::IDC_GAUGE_DOCUMENTS_PLACE),
      center_screen(centerScreen),
      CancelButton(this, OWL::IDCANCEL) {
  wyq::Trace trace("TDialogGaugeTI::TDialogGaugeTI", "parent", parent, "center_screen", centerScreen);
  if (const OWL::TDialogTemplate* dialog = GetModule()->LoadDialog(vrdscreens::kGaugeDialogTemplate)) {
    UseTemplate(*dialog);
    // Template 1500 has to keep the information control, since its text is the starting value of
    // InfoText.
    InfoText.SetText(dialog->Control(vrdscreens::IDC_GAUGE_INFO)->text.c_str());
  }
  SetOption(true);
}

TDialogGaugeTI::~TDialogGaugeTI() {
  wyq::Trace trace("TDialogGaugeTI::~TDialogGaugeTI");
  // Inside a destructor the call resolves to this class's own Destroy, which also enables the
  // disabled window again.
  if (IsCreated()) Destroy(OWL::IDCANCEL);
}

void TDialogGaugeTI::SetupWindow() {
  wyq::Trace trace("TDialogGaugeTI::SetupWindow");
  TDialogWqr::SetupWindow();

  const std::string label = vrd::GlobalConfig::GetInstance().libelle_rtf.get();
  // An empty label leaves the title of the template.
  if (!label.empty()) Caption = del_ampersand(label) + "...";

  // Creates a gauge over a placeholder's rectangle, under an identifier of its own. Create is
  // called explicitly because the dialog's set-up has already run by then.
  auto make_bar = [this](int32_t place, int32_t id) {
    const OWL::TRect r = GetControlRect(place);
    auto bar = std::make_unique<OWL::TGauge>(this, "%d%%", id, r.left, r.top, r.Width(), r.Height(), true, 1);
    bar->Create();
    return bar;
  };
  PagesGauge = make_bar(vrdscreens::IDC_GAUGE_PAGES_PLACE, vrdscreens::IDC_GAUGE_PAGES);
  DocumentsGauge = make_bar(vrdscreens::IDC_GAUGE_DOCUMENTS_PLACE, vrdscreens::IDC_GAUGE_DOCUMENTS);

  OWL::TApplication* app = GetApplication();
  auto* main = dynamic_cast<OWL::TWindowEx*>(app ? app->GetMainWindow() : nullptr);
  // Without a main window the dialog is neither centred nor does it disable anything.
  if (!main) return;
  auto* frame = dynamic_cast<OWL::TFrameWindow*>(main);
  OWL::TWindowEx* client = frame ? frame->GetClientWindow() : nullptr;
  // The client area is used for centring only if the dialog is strictly smaller in both
  // directions; otherwise the main window serves.
  if (!client || center_screen) {
    CentreFenetre(this);
  } else if (Attr.W < client->Attr.W && Attr.H < client->Attr.H) {
    KLB::CentrerFenetreInParent(this, client);
  } else {
    KLB::CentrerFenetreInParent(this, main);
  }
  OWL::TWindow* parent = GetParentO();
  // For an MDI child the whole main window is disabled, not just the child. A null parent disables
  // nothing.
  _disabled = dynamic_cast<OWL::TMDIChild*>(parent) ? main : dynamic_cast<OWL::TWindowEx*>(parent);
  if (_disabled) _disabled->EnableWindow(false);
}

void TDialogGaugeTI::Destroy(int32_t retval) {
  wyq::Trace trace("TDialogGaugeTI::Destroy", "retval", retval);
  // The window is enabled before the dialog disappears; otherwise Windows could not give it the
  // activation and might bring another application forward. Clearing the pointer makes a second
  // call skip this step.
  if (_disabled) {
    _disabled->EnableWindow(true);
    _disabled = nullptr;
  }
  TDialogWqr::Destroy(retval);
}

void TDialogGaugeTI::CmCancel() {
  wyq::Trace trace("TDialogGaugeTI::CmCancel");
  // The flag belongs to the dialog object, which JaugeExport keeps after the window closes, so it
  // can still be read then.
  Continue = false;
  TDialogWqr::CmCancel();
}

void TDialogGaugeTI::EvClose() {
  wyq::Trace trace("TDialogGaugeTI::EvClose");
  // Disabling the button alone would leave the close box as another way to cancel.
  if (!IsControlEnabled(OWL::IDCANCEL)) return;
  Continue = false;
  TDialogWqr::EvClose();
}

void TDialogGaugeTI::EvUserInput() { vrdscreens::dialogs::RunScript(*this); }

JaugeExport::JaugeExport(OWL::TWindow* owner) : _owner(owner) {
  wyq::Trace trace("JaugeExport::JaugeExport", "owner", owner);
}

JaugeExport::~JaugeExport() { wyq::Trace trace("JaugeExport::~JaugeExport"); }

void JaugeExport::create(OWL::TWindow* parent, bool center_screen) {
  wyq::Trace trace("JaugeExport::create", "parent", parent, "center_screen", center_screen);
  _dialog = std::make_unique<TDialogGaugeTI>(parent, center_screen);
  _dialog->Create();
  // The bars exist only once Create has run SetupWindow. The range 0 to 100 makes every value
  // passed to them a percentage.
  _dialog->PagesGauge->SetRange(0, 100);
  _dialog->DocumentsGauge->SetRange(0, 100);
}

void JaugeExport::close() {
  wyq::Trace trace("JaugeExport::close");
  // Only the window is closed; _dialog is kept, so is_cancelled still has an answer.
  if (_dialog && _dialog->IsCreated()) _dialog->CloseWindow(OWL::IDCANCEL);
}

bool JaugeExport::is_cancelled() const {
  wyq::Trace trace("JaugeExport::is_cancelled");
  // Before create there is no dialog, and the answer is false.
  return trace.result(_dialog && !_dialog->Continue);
}

void JaugeExport::disable_cancel() {
  wyq::Trace trace("JaugeExport::disable_cancel");
  if (_dialog) _dialog->EnableControl(OWL::IDCANCEL, false);
}

// Handlers, Cancel's included, can run inside any setter that ends here. Without an owner or
// application nothing is pumped.
void JaugeExport::pump() {
  OWL::TApplication* app = _owner ? _owner->GetApplication() : nullptr;
  if (app) app->PumpWaitingMessages();
}

void JaugeExport::set_bar(OWL::TGauge* bar, int32_t value) {
  if (!_dialog || !bar) return;
  bar->SetValue(value);
  pump();
}

void JaugeExport::set_text(const char* text) {
  wyq::Trace trace("JaugeExport::set_text", "text", text);
  if (!_dialog) return;
  _dialog->InfoText.SetText(text);
  pump();
}

void JaugeExport::set_nb_documents(int32_t count) {
  wyq::Trace trace("JaugeExport::set_nb_documents", "count", count);
  // A count of zero or less keeps the previous total, initially 1, so next_document cannot divide
  // by zero. The counter restarts in either case.
  if (count > 0) _nb_documents = count;
  _documents = 0;
  set_bar(_dialog ? _dialog->DocumentsGauge.get() : nullptr, 0);
}

void JaugeExport::next_document() {
  wyq::Trace trace("JaugeExport::next_document");
  ++_documents;
  // Documents fill the bar up to 95 only: with 4 of them it shows 23, 47, 71, then 95.
  // set_document_position can take it further.
  set_bar(_dialog ? _dialog->DocumentsGauge.get() : nullptr, _documents * 95 / _nb_documents);
}

void JaugeExport::set_nb_pages(int32_t count) {
  wyq::Trace trace("JaugeExport::set_nb_pages", "count", count);
  if (count > 0) _nb_pages = count;
  _pages = 0;
  set_bar(_dialog ? _dialog->PagesGauge.get() : nullptr, 0);
}

void JaugeExport::next_page() {
  wyq::Trace trace("JaugeExport::next_page");
  ++_pages;
  // Integer division: 3 pages give 33, 66 and 100.
  set_bar(_dialog ? _dialog->PagesGauge.get() : nullptr, _pages * 100 / _nb_pages);
}

void JaugeExport::set_document_position(int32_t value) {
  wyq::Trace trace("JaugeExport::set_document_position", "value", value);
  // Moves the bar without touching the counter, so the following next_document computes its value
  // from the count as before.
  set_bar(_dialog ? _dialog->DocumentsGauge.get() : nullptr, value);
}

void JaugeExport::set_page_position(int32_t value) {
  wyq::Trace trace("JaugeExport::set_page_position", "value", value);
  set_bar(_dialog ? _dialog->PagesGauge.get() : nullptr, value);
}

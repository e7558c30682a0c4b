/*
 * Runs the zoom list and the report-type list. In both, command 101 and three notifications
 * (selection change, 0x100, loss of focus) lead to a single handler that reads the control and
 * sends a message to another window. That window is looked up again at every send through
 * TrouveClientPrint, except that a report-type list in a dialog sends to its parent. The
 * report-type list is rebuilt from the element tree at set-up and at each SetElements, and
 * remembers an index so that repeated notifications for one line send only once.
 */
#include "dialogs_OWL/ComboGadget.h"

#include <cctype>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/edition_param.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/cp1252.h"
#include "wyq/trace.h"

namespace {

std::unique_ptr<OWL::TFont> ComboFont() {
  auto font = std::make_unique<OWL::TFont>();
  font->face = "WYQ Dialog";
  font->height = -11;
  font->weight = 400;
  font->pitch_and_family = 0x22;
  font->out_precision = 2;
  font->quality = 2;
  return font;
}

// The leading integer of a text, blanks skipped; digits past 4 cannot give a
// zoom in range and are capped so that long texts do not overflow.
int32_t LeadingInteger(const std::string& text) {
  // An empty or blank text gives npos, so the loop is not entered and the result is 0, which
  // TrtComboZoom treats as out of range.
  size_t i = text.find_first_not_of(" \t");
  int32_t value = 0;
  // Reading stops at the first non-digit: " 75 %" gives 75 and "abc" gives 0. The value stops
  // growing once above 100000, so it cannot exceed 1000009.
  for (; i != std::string::npos && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = value > 100000 ? value : value * 10 + (text[i] - '0');
  return value;
}

// Lists the report types under the root: each present, named and not hidden
// element becomes one entry; chapters are opened and their children listed.
struct AjouteElementProprietes {
  TComboBoxGadget1* combo;
  // Count of the types skipped so far because the configuration hides them; it shifts the item
  // data of the lines that follow.
  int32_t hidden;
  bool no_mark;

  void operator()(TElementPrn* element, bool& continuer) {
    wyq::Trace trace("AjouteElementProprietes::operator()", "element", element, "continuer", continuer);
    if (!element || !combo || !element->IsPresent() || element->GetName().empty()) return;
    const std::string name = element->SupprCaracEchappement();
    for (const std::string& h : vrd::GlobalConfig::GetInstance().SplitRapportToHide())
      if (h == name) {
        // A hidden chapter returns before its children are visited, so they are left out with it.
        ++hidden;
        return;
      }
    const int32_t index = combo->AddString(name + (!no_mark && element->IsPersonalised() ? " *" : ""));
    // The data is the line's index plus the hidden count: index 1 after one hidden type stores 2.
    combo->SetItemData(index, static_cast<uintptr_t>(index + hidden));
    if (element->GetType() == TElementPrn::CHAPITRE) {
      element->SetDeveloppe(true);
      // The children are listed by a copy of this functor, which starts from the current hidden
      // count.
      PourChaqueEnfant(element, AjouteElementProprietes{*this}, true);
    } else {
      element->SetDeveloppe(false);
    }
  }
};

}  // namespace

// A dynamic_cast of null gives null, so a missing application, frame, client or child falls
// through to a null result. When the session has a frame, the MDI route is not tried, even if that
// frame's client is of another type.
OWL::TWindowEx* TrouveClientPrint(ZelEditionParam* param) {
  if (param && param->Frame) return dynamic_cast<TClientPrint*>(param->Frame->GetClientWindow());
  OWL::TApplication* app = OWL::GetApplicationObject();
  auto* frame = dynamic_cast<OWL::TMDIFrame*>(app ? app->GetMainWindow() : nullptr);
  OWL::TMDIClient* client = frame ? frame->GetMDIClient() : nullptr;
  auto* child = dynamic_cast<OWL::TMDIChildWithClient*>(client ? client->GetActiveMDIChild() : nullptr);
  return child ? dynamic_cast<TClientPrint*>(child->GetClientWindow()) : nullptr;
}

TComboBoxGadget::TComboBoxGadget(OWL::TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                                 uint32_t style, uint32_t textLimit, OWL::TModule* module)
    : TComboBoxTessaly(parent, id, x, y, w, h, style, textLimit, module, 0, 10) {
  wyq::Trace trace("TComboBoxGadget::TComboBoxGadget", "parent", parent, "id", id, "x", x, "y", y, "w", w, "h", h,
                   "style", style, "textLimit", textLimit, "module", module);
  // Sorting has to be off before the window is created: SetupWindow selects by position and counts
  // on the lines staying in the order they were added.
  Attr.Style &= ~(CBS_SORT | WS_BORDER);
  _font = ComboFont();
  SetAcceleratorTable(kComboAccelerators);
}

TComboBoxGadget::~TComboBoxGadget() { wyq::Trace trace("TComboBoxGadget::~TComboBoxGadget"); }

void TComboBoxGadget::SetupWindow() {
  wyq::Trace trace("TComboBoxGadget::SetupWindow");
  TComboBoxTessaly::SetupWindow();
  // SetFont receives a bare pointer; the font still belongs to _font.
  SetFont(_font.get(), true);
  for (const char* zoom : {"200 %", "150 %", "100 %", " 75 %", " 50 %", " 10 %"}) AddString(zoom);
  // Index 2 is "100 %", the third text added above. Move it if the list of percentages changes.
  SetSelIndex(2);
  LoadAcceleratorTable();
}

// A selected line wins over typed text, of which the first 10 characters are read. Values outside
// 10 to 500 become 100: "7" and "1000" both give "100 %", while "75" is rewritten as " 75 %", the
// padded form used in the list. The message goes out even when the zoom has not changed.
void TComboBoxGadget::TrtComboZoom() {
  wyq::Trace trace("TComboBoxGadget::TrtComboZoom");
  const int32_t sel = GetSelIndex();
  const std::string text = sel >= 0 ? GetString(sel) : GetText().substr(0, 10);
  int32_t value = LeadingInteger(text);
  if (value < 10 || value > 500) {
    SetText("100 %");
    value = 100;
  } else {
    char shown[16];
    std::snprintf(shown, sizeof shown, "%3d %%", static_cast<int>(value));
    SetText(shown);
  }
  if (OWL::TWindowEx* client = TrouveClientPrint(EditionParam)) OWL::SendMessage(client, WM_ZOOM_COMBO, value, 0);
}

void TComboBoxGadget::EvCommand(int32_t id) {
  if (id == CM_COMBO_VALIDE) TrtComboZoom();
}

namespace {
// The notifications of the combos' response tables.
bool InTable(uint32_t code) { return code == CBN_SELCHANGE || code == CBN_COMBO_VALIDE || code == CBN_KILLFOCUS; }
}  // namespace

bool TComboBoxGadget::EvNotify(uint32_t code) {
  if (!InTable(code)) return false;
  TrtComboZoom();
  return true;
}

TComboBoxGadget1::TComboBoxGadget1(OWL::TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                                   uint32_t style, uint32_t textLimit, OWL::TModule* module)
    : TComboBoxTessaly(parent, id, x, y, w, h, style, textLimit, module, 0, 10), _in_dialog(false), _no_mark(false) {
  wyq::Trace trace("TComboBoxGadget1::TComboBoxGadget1", "parent", parent, "id", id, "x", x, "y", y, "w", w, "h", h,
                   "style", style, "textLimit", textLimit, "module", module);
  // Unsorted, the lines follow the order in which the tree is walked, which the index sent by
  // TrtSelection and the item data depend on.
  Attr.Style &= ~(CBS_SORT | WS_BORDER);
  _font = ComboFont();
  SetAcceleratorTable(kComboAccelerators);
}

// _font stays null on this path, which is why SetupWindow tests it before calling SetFont.
TComboBoxGadget1::TComboBoxGadget1(OWL::TWindow* parent, int32_t resId, uint32_t textLimit, OWL::TModule* module,
                                   int32_t value1, int32_t value2, bool noMark)
    : TComboBoxTessaly(parent, resId, textLimit, module, value1, value2), _in_dialog(true), _no_mark(noMark) {
  wyq::Trace trace("TComboBoxGadget1::TComboBoxGadget1", "parent", parent, "resId", resId, "textLimit", textLimit,
                   "module", module, "value1", value1, "value2", value2, "noMark", noMark);
}

TComboBoxGadget1::~TComboBoxGadget1() { wyq::Trace trace("TComboBoxGadget1::~TComboBoxGadget1"); }

void TComboBoxGadget1::SetupWindow() {
  wyq::Trace trace("TComboBoxGadget1::SetupWindow");
  TComboBoxTessaly::SetupWindow();
  if (_font) SetFont(_font.get(), true);
  // Covers elements given before the window existed. With no root yet the list is just emptied,
  // and SetElements fills it later.
  TrtComboTypeRapport();
  LoadAcceleratorTable();
}

void TComboBoxGadget1::SetElements(TElementPrn* current, TElementPrn* root) {
  wyq::Trace trace("TComboBoxGadget1::SetElements", "current", current, "root", root);
  _current = current;
  _root = root;
  TrtComboTypeRapport();
}

// Rebuilds the whole list. A null root leaves it empty with its visibility unchanged; a root that
// yields no line hides the control.
void TComboBoxGadget1::TrtComboTypeRapport() {
  wyq::Trace trace("TComboBoxGadget1::TrtComboTypeRapport");
  ClearList();
  if (!_root) return;
  PourChaqueEnfant(_root, AjouteElementProprietes{this, 0, _no_mark}, true);
  if (GetCount() == 0) {
    ShowWindow(SW_HIDE);
    return;
  }
  // An earlier fill may have hidden the control, so it is shown again once there are lines.
  ShowWindow(SW_SHOW);
  if (_current) {
    // This text must be built exactly as AjouteElementProprietes builds it, " *" included, or
    // FindExact would not find the line.
    const std::string text = _current->SupprCaracEchappement() + (!_no_mark && _current->IsPersonalised() ? " *" : "");
    const int32_t found = FindExact(text, -1);
    if (found >= 0) {
      SetSelIndex(found);
      // Recording the index here keeps the next notification on this same line from being sent as
      // a new choice.
      _last_index = found;
    }
  } else {
    SetSelIndex(0);
  }
}

// Gives the raw name of the element last passed to SetElements, not of a line picked since:
// TrtSelection leaves _current alone.
std::string TComboBoxGadget1::GetNomSelection() const {
  wyq::Trace trace("TComboBoxGadget1::GetNomSelection");
  return trace.result(_current ? _current->GetName() : std::string());
}

// FindString may stop on a line that merely begins with the text, so each hit is compared in full,
// ignoring case. Looking for "Report" among "Report A" and "Report", hit 0 is refused and hit 1
// returned. The search wraps round, so coming back to the first hit ends it with -1.
int32_t TComboBoxGadget1::FindExact(const std::string& text, int32_t start) const {
  wyq::Trace trace("TComboBoxGadget1::FindExact", "text", text, "start", start);
  const int32_t first = FindString(text, start);
  for (int32_t hit = first; hit >= 0;) {
    if (wyq::cp1252::EqualIgnoringCase(GetString(hit), text)) return trace.result(hit);
    hit = FindString(text, hit);
    if (hit == first) break;
  }
  return trace.result(-1);
}

void TComboBoxGadget1::TrtSelection() {
  wyq::Trace trace("TComboBoxGadget1::TrtSelection");
  const int32_t index = GetSelIndex();
  if (index < 0 || index == _last_index) return;
  // Stored before the send: SendMessage returns only after the target has handled it, and a
  // notification raised meanwhile must find the index already known.
  _last_index = index;
  OWL::TWindowEx* target = nullptr;
  if (_in_dialog && GetParentO())
    target = dynamic_cast<OWL::TWindowEx*>(GetParentO());
  else
    target = TrouveClientPrint(EditionParam);
  // The message carries the index in the list, not the item data.
  if (target) OWL::SendMessage(target, WM_TYPE_RAPPORT_COMBO, index, 0);
}

void TComboBoxGadget1::EvCommand(int32_t id) {
  if (id == CM_COMBO_VALIDE) TrtSelection();
}

bool TComboBoxGadget1::EvNotify(uint32_t code) {
  // False reports the code as not handled here.
  if (!InTable(code)) return false;
  TrtSelection();
  return true;
}

// The host's scripts for the report screens' windows, and what each script
// sees: the real window behind a small view that reads it and works it as a
// user would.
#include "dialogs_OWL/scripts.h"

#include <algorithm>
#include <utility>

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/Jauge.h"
#include "dialogs_OWL/Lboxparam.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/PrevLayout.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/TraitementTexte.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "dialogs_OWL/pdfprinter.h"
#include "owl/message_loop.h"
#include "owl/printer.h"
#include "owl/user_input.h"
#include "rvexport/doc_dialogs.h"
#include "vrdengine/edition_print.h"
#include "vrdscreens/edition_autonome.h"
#include "wyqctrl/docking.h"

namespace vrdscreens::dialogs {
namespace {

struct Scripts {
  std::function<void(Preview&)> preview;
  std::function<void(PrintDialog&)> print;
  std::function<void(PreferencesDialog&)> preferences;
  std::function<void(WordProcessorDialog&)> word_processor;
  std::function<bool(OpenFileRequest&)> open_file;
  std::function<bool(PageSetup&)> page_setup;
  std::function<void(ExportWindow&)> export_window;
  std::function<void(AbortDialog&)> pdf_abort;
  std::function<void(ProgressDialog&)> progress;
};
Scripts& scripts() {
  static Scripts* const s = new Scripts;  // never destroyed: windows may close at the program's exit
  return *s;
}

// What the user does is handled; the application's loop then runs dry: the
// messages posted meanwhile are delivered and the open windows go idle, so
// that buttons show their enablers' states before the user's next gesture.
void Settle() { OWL::RunDry(); }

// Runs with the Ctrl key held or not, as the user pressed it.
class CtrlKey {
 public:
  explicit CtrlKey(bool held) : _before(OWL::GetKeyState(VK_CONTROL) < 0) { OWL::SetKeyDown(VK_CONTROL, held); }
  ~CtrlKey() { OWL::SetKeyDown(VK_CONTROL, _before); }
  CtrlKey(const CtrlKey&) = delete;
  CtrlKey& operator=(const CtrlKey&) = delete;

 private:
  bool _before;
};

// The mouse's left button, held from a press until its release, as the
// keyboard state keeps it.
bool ButtonHeld() { return OWL::GetKeyState(VK_LBUTTON) < 0; }

// A message of the mouse at `point` of `window`'s client area, the pointer
// going there: the window holding the capture gets it, else the window when
// the point lies on it (elsewhere another window of the screen gets it).
// The message's keys say whether the button is held, a press holding it
// and a release letting it go.
void Pointer(OWL::TWindowEx& window, uint32_t message, const OWL::TPoint& point) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) OWL::SetKeyDown(VK_LBUTTON, true);
  if (message == WM_LBUTTONUP) OWL::SetKeyDown(VK_LBUTTON, false);
  const OWL::TPoint origin = window.ScreenOrigin();
  OWL::SetCursorPos({origin.x + point.x, origin.y + point.y});
  if (!OWL::GetCapture() && !window.GetClientRect().Contains(point)) return;
  OWL::MouseInput(&window, message, point, ButtonHeld() ? uint32_t{MK_LBUTTON} : 0u);
}

// A gesture that presses the button begins by letting go of a button held,
// where the pointer is.
void ReleaseHeldButton(OWL::TWindowEx& window) {
  if (!ButtonHeld()) return;
  Pointer(window, WM_LBUTTONUP, window.ScreenToClient(OWL::GetCursorPos()));
}

// The user scrolls the list with its scroll bar's thumb until `line` is in
// view, when it is not (a list without a height shows nothing to scroll):
// the line comes to the top, or the last page is shown. True when the list
// was scrolled.
bool RevealLine(OWL::TListBox& list, int32_t line) {
  OWL::TRect place;
  if (list.Attr.H <= 0 || list.GetItemRect(line, place) < 0) return false;
  if (place.top >= 0 && place.bottom <= list.Attr.H) return false;
  const auto thumb = static_cast<uint32_t>(line) << 16 | static_cast<uint32_t>(SB_THUMBPOSITION);
  OWL::SendMessage(&list, WM_VSCROLL, static_cast<intptr_t>(thumb), 0);
  return true;
}

// How a line was drawn, from what its drawing left on a device context, the
// places taken back by (dx, dy).
DrawnLine ReadLine(const std::vector<OWL::DrawOp>& ops, int32_t dx = 0, int32_t dy = 0) {
  DrawnLine drawn;
  for (const OWL::DrawOp& op : ops) {
    if (op.op == "TextOut") {
      drawn.text = op.text;
      drawn.text_left = op.rect.left - dx;
      drawn.text_top = op.rect.top - dy;
      drawn.text_colour = op.color;
      drawn.text_transparent = op.transparent;
    } else if (op.op == "FillRect") {
      drawn.background = op.color;
    } else if (op.op == "BitBlt") {
      // The strip's images are stacked from the top, each as high as the box it is copied to.
      drawn.image = op.rect.Height() > 0 ? op.source.y / op.rect.Height() : -1;
      drawn.image_left = op.rect.left - dx;
    } else if (op.op == "DrawFocusRect") {
      drawn.focus = true;
    }
  }
  return drawn;
}

// The lines of a tree list; the list tells its parent window of what the
// user does. The keys of a list in the preview pass through the
// application's message loop (the windows above it may keep them); a modal
// dialog's list gets them straight from the dialog's own loop.
class ListView final : public DocumentList {
 public:
  explicit ListView(OWL::TListBox& list, bool applicationLoop = false)
      : _list(list), _application_loop(applicationLoop) {}

  // The system asks the list's owner to draw the line (WM_DRAWITEM), which
  // hands the request to the list.
  DrawnLine Draw(int32_t line) const override {
    DrawnLine drawn;
    OWL::DRAWITEMSTRUCT d{line, ODA_DRAWENTIRE, 0, nullptr, {}, _list.GetItemData(line), _list.GetId()};
    if (_list.GetItemRect(line, d.rcItem) < 0) return drawn;
    if (line == _list.GetSelIndex()) d.itemState = ODS_SELECTED | ODS_FOCUS;
    OWL::TRecordingDC dc;
    d.hDC = &dc;
    OWL::SendMessage(_list.GetParentO(), WM_DRAWITEM, 0, reinterpret_cast<intptr_t>(&d));
    return ReadLine(dc.ops);
  }
  // The system paints the list (WM_PAINT, on a device context over its
  // parent's client area); each line drawn is read from what was drawn in
  // its band.
  std::vector<DrawnLine> Paint() override {
    std::vector<DrawnLine> lines;
    if (!_list.IsWindowVisible()) return lines;
    OWL::TRecordingDC dc;
    OWL::SendMessage(&_list, WM_PAINT, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc)), 0);
    const int32_t dx = _list.Attr.X, dy = _list.Attr.Y;
    OWL::TRect band;
    for (int32_t line = _list.GetTopIndex(); _list.GetItemRect(line, band) == 0 && band.top < _list.Attr.H; ++line) {
      std::vector<OWL::DrawOp> ops;
      for (const OWL::DrawOp& op : dc.ops)
        if (op.rect.top - dy >= band.top && op.rect.top - dy < band.bottom) ops.push_back(op);
      if (!ops.empty()) lines.push_back(ReadLine(ops, dx, dy));
    }
    return lines;
  }
  int32_t Count() const override { return _list.GetCount(); }
  std::vector<std::string> Lines() const override {
    std::vector<std::string> lines;
    char buffer[512];
    for (int32_t i = 0; i < _list.GetCount(); ++i) {
      const int32_t length = _list.GetString(buffer, sizeof buffer, i);
      lines.emplace_back(length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string());
    }
    return lines;
  }
  int32_t CheckState(int32_t line) const override {
    const TElementPrn* element = Element(line);
    return element ? element->GetEtatSelectionEx(true) : 0;
  }
  int32_t Depth(int32_t line) const override {
    const TElementPrn* element = Element(line);
    return element ? element->GetIndentLevel() : 0;
  }
  int32_t Selected() const override { return _list.GetSelIndex(); }
  // The mouse's gestures are the messages the system sends the list for
  // them, each handled by the list's own handler.
  void Click(int32_t line, Spot spot) override {
    OWL::TPoint point;
    if (!InView(line, spot, point)) return;
    Mouse(WM_LBUTTONDOWN, point);
    Mouse(WM_LBUTTONUP, point);
    Settle();
  }
  void DoubleClick(int32_t line, Spot spot) override {
    OWL::TPoint point;
    if (InView(line, spot, point)) DoubleClickAt(point, point);
  }
  void DoubleClickOverEdge(int32_t line, Spot spot) override {
    OWL::TPoint point;
    OWL::TRect place;
    if (line + 1 >= _list.GetCount() || !InView(line, spot, point) || _list.GetItemRect(line, place) < 0) return;
    DoubleClickAt({point.x, place.bottom - 1}, {point.x, place.bottom});
  }
  void ToggleCheck(int32_t line) override { Click(line, CheckMark); }
  void Select(int32_t line) override { Click(line, Text); }
  void DoubleClick(int32_t line) override { DoubleClick(line, Text); }
  void Key(uint32_t key) override { Key(key, false); }
  void Key(uint32_t key, bool ctrl) {
    if (_application_loop && !(_list.IsWindowVisible() && _list.IsWindowEnabled())) return;
    OWL::SetFocus(_list.GetHandle());
    CtrlKey control(ctrl);
    if (_application_loop) {
      OWL::ProcessKeyMessage(&_list, {WM_KEYDOWN, static_cast<intptr_t>(key), 0});
    } else {
      OWL::SendMessage(&_list, WM_KEYDOWN, static_cast<intptr_t>(key), 0);
    }
    Settle();
  }
  bool SpotPoint(int32_t line, Spot spot, int32_t& x, int32_t& y) const override {
    OWL::TPoint point;
    if (!PointOn(line, spot, point)) return false;
    x = point.x;
    y = point.y;
    return true;
  }
  void ButtonDown(int32_t x, int32_t y) override {
    ReleaseHeldButton(_list);
    Atom(WM_LBUTTONDOWN, {x, y});
  }
  void MoveMouse(int32_t x, int32_t y) override { Atom(WM_MOUSEMOVE, {x, y}); }
  void ButtonUp(int32_t x, int32_t y) override {
    if (ButtonHeld()) Atom(WM_LBUTTONUP, {x, y});
  }
  void LoseMouseCapture() override {
    OWL::ReleaseCapture();
    Settle();
  }
  bool ButtonHeld() const override { return dialogs::ButtonHeld(); }
  // The key goes to the list when it has the keyboard focus and can take it.
  bool HasFocus() const {
    return OWL::GetFocus() == _list.GetHandle() && _list.IsWindowVisible() && _list.IsWindowEnabled();
  }

 private:
  TElementPrn* Element(int32_t line) const {
    if (line < 0 || line >= _list.GetCount()) return nullptr;
    return reinterpret_cast<TElementPrn*>(_list.GetItemData(line));
  }
  // The indentation step of the list's lines, which is also the width of
  // their check mark.
  int32_t Step() const {
    if (auto* print = dynamic_cast<const TListBoxPrint*>(&_list)) return print->StripWidth();
    if (auto* param = dynamic_cast<const TListBoxParam*>(&_list)) return param->StripWidth();
    return 0;
  }
  // The middle of a spot of the line, in the list's pixels; false when the
  // list cannot be clicked or the line has no such spot.
  bool PointOn(int32_t line, Spot spot, OWL::TPoint& point) const {
    OWL::TRect place;
    if (!_list.IsWindowVisible() || !_list.IsWindowEnabled() || _list.GetItemRect(line, place) < 0) return false;
    const int32_t step = Step(), indentation = step * Depth(line);
    int32_t x = place.left;
    switch (spot) {
      case Indentation:
        if (indentation == 0) return false;
        x += indentation / 2;
        break;
      case CheckMark: x += indentation + step / 2; break;
      case Text: x += indentation + step + (place.Width() - indentation - step) / 2; break;
    }
    point = {x, (place.top + place.bottom) / 2};
    return true;
  }
  void Mouse(uint32_t message, const OWL::TPoint& point) {
    const intptr_t keys = message == WM_LBUTTONUP ? 0 : intptr_t{MK_LBUTTON};
    OWL::SetKeyDown(VK_LBUTTON, message != WM_LBUTTONUP);
    OWL::SendMessage(&_list, message, keys, OWL::MakePointLParam(point));
  }
  // One message of the mouse, when the list can take the user's input.
  void Atom(uint32_t message, const OWL::TPoint& point) {
    if (!_list.IsWindowVisible() || !_list.IsWindowEnabled()) {
      // The hand lets go all the same.
      if (message == WM_LBUTTONUP) OWL::SetKeyDown(VK_LBUTTON, false);
      return;
    }
    Pointer(_list, message, point);
    Settle();
  }
  // Before a gesture that presses the button on a spot of a line: a button
  // held is let go, and the line brought into view; then the spot's point.
  // False where the gesture does nothing.
  bool InView(int32_t line, Spot spot, OWL::TPoint& point) {
    if (!PointOn(line, spot, point)) return false;
    ReleaseHeldButton(_list);
    if (RevealLine(_list, line)) PointOn(line, spot, point);
    return true;
  }
  // The messages of a double click whose first click is at `first` and
  // second at `second`.
  void DoubleClickAt(const OWL::TPoint& first, const OWL::TPoint& second) {
    Mouse(WM_LBUTTONDOWN, first);
    Mouse(WM_LBUTTONUP, first);
    Mouse(WM_LBUTTONDBLCLK, second);
    Mouse(WM_LBUTTONUP, second);
    Settle();
  }
  OWL::TListBox& _list;
  bool _application_loop;
};

// The lines of a combo's list.
std::vector<std::string> ComboLines(const OWL::TComboBox& combo) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < combo.GetCount(); ++i) lines.push_back(combo.GetString(i));
  return lines;
}

// A line picked from a combo's list: the combo selects it and tells its
// parent, which hands the notification to the combo's own response table.
void PickLine(OWL::TComboBox& combo, int32_t line) {
  combo.PickFromList(line);
  Settle();
}

// A report-type combo (absent: no types).
class TypesView {
 public:
  explicit TypesView(TComboBoxGadget1* combo) : _combo(combo) {}
  std::vector<std::string> Types() const {
    return _combo && _combo->Shown ? ComboLines(*_combo) : std::vector<std::string>();
  }
  int32_t Chosen() const { return _combo ? _combo->GetSelIndex() : -1; }
  void Choose(int32_t line) {
    if (_combo) PickLine(*_combo, line);
  }

 private:
  TComboBoxGadget1* _combo;
};

// What dialogs 1414 and 2050 share: buttons, report types, caption and list.
OWL::TListBox& ListOf(TApercuVRDForm& dialog) { return *dialog.Liste(); }
OWL::TListBox& ListOf(TParamEditionDlg& dialog) { return dialog.Liste(); }

template <class Interface, class Dialog>
class ListDialogView : public Interface {
 public:
  explicit ListDialogView(Dialog& dialog) : _dialog(dialog), _list(ListOf(dialog)), _types(dialog.Combo()) {}
  // A button is enabled as its enabler last set it while the dialog was idle.
  bool IsEnabled(int32_t id) const override { return IsVisible(id) && _dialog.IsControlEnabled(id); }
  bool IsVisible(int32_t id) const override { return _dialog.IsCreated() && _dialog.IsControlVisible(id); }
  void Press(int32_t id) override {
    OWL::ClickButton(_dialog, id);
    Settle();
  }
  std::vector<std::string> Types() const override { return _types.Types(); }
  int32_t Chosen() const override { return _types.Chosen(); }
  // The user clicks the dialog's combo, which takes the keyboard focus, and
  // picks the line from its list.
  void Choose(int32_t line) override {
    if (TComboBoxGadget1* combo = _dialog.Combo(); combo && combo->IsCreated()) combo->SetFocus();
    _types.Choose(line);
  }
  std::string Caption() const override { return _dialog.Caption; }
  DocumentList& List() override { return _list; }

 protected:
  Dialog& _dialog;

 private:
  ListView _list;
  TypesView _types;
};

class PrintDialogView final : public ListDialogView<PrintDialog, TApercuVRDForm> {
 public:
  using ListDialogView::ListDialogView;
  std::string PrinterLabel() const override { return _dialog.PrinterLabel()->GetText(); }
};

class PreferencesView final : public ListDialogView<PreferencesDialog, TParamEditionDlg> {
 public:
  using ListDialogView::ListDialogView;
  bool Editing() const override { return _dialog.Editeur().Editing(); }
  // Typed over the editor's selection (its whole text as it opens).
  void TypeTitle(const std::string& text) override {
    if (Editing()) _dialog.Editeur().Insert(text);
  }
  // The button pressed on the source line, the mouse moved with it held
  // (to the list holding the capture, or wherever it is), released on the
  // target line.
  void Drag(int32_t from, int32_t onto) override {
    TListBoxParam& list = _dialog.Liste();
    OWL::TRect source, target;
    if (list.GetItemRect(from, source) < 0 || list.GetItemRect(onto, target) < 0) return;
    ReleaseHeldButton(list);
    if (RevealLine(list, from)) list.GetItemRect(from, source);
    const OWL::TPoint start{source.left + list.Attr.W / 2, (source.top + source.bottom) / 2};
    OWL::SendMessage(&list, WM_LBUTTONDOWN, MK_LBUTTON, OWL::MakePointLParam(start));
    OWL::MouseInput(&list, WM_MOUSEMOVE, {start.x, start.y + 8}, MK_LBUTTON);
    // The pointer taken to the list's edge makes it scroll until the target
    // line shows.
    if (RevealLine(list, onto)) list.GetItemRect(onto, target);
    const OWL::TPoint end{target.left + list.Attr.W / 2, (target.top + target.bottom) / 2};
    OWL::MouseInput(&list, WM_MOUSEMOVE, end, MK_LBUTTON);
    OWL::MouseInput(&list, WM_LBUTTONUP, end, 0);
    OWL::SetKeyDown(VK_LBUTTON, false);
    Settle();
  }
  void SlowClick(int32_t line) override {
    TListBoxParam& list = _dialog.Liste();
    OWL::TRect place;
    if (list.GetItemRect(line, place) < 0) return;
    ReleaseHeldButton(list);
    if (RevealLine(list, line)) list.GetItemRect(line, place);
    const OWL::TPoint on_text{place.left + list.Attr.W / 2, (place.top + place.bottom) / 2};
    OWL::SendMessage(&list, WM_LBUTTONDOWN, MK_LBUTTON, OWL::MakePointLParam(on_text));
    OWL::MouseInput(&list, WM_LBUTTONUP, on_text, 0);
    OWL::SetKeyDown(VK_LBUTTON, false);
    // No second click comes: twice a double click's time passes, and the
    // timers running go off.
    OWL::LetTimePass(2 * OWL::GetDoubleClickTime());
    Settle();
  }
  Place WindowPlace() const override { return PlaceOf(_dialog.GetWindowRect()); }
  Place TitleEditorPlace() const override {
    const TEditList& editor = _dialog.Editeur();
    return editor.IsWindowVisible() ? PlaceOf(editor.Place()) : Place{};
  }
  void MoveMouse(int32_t x, int32_t y) override {
    if (!_dialog.IsCreated()) return;
    const OWL::TPoint origin = _dialog.ScreenOrigin();
    OWL::SetCursorPos({origin.x + x, origin.y + y});
    OWL::MouseInput(&_dialog, WM_MOUSEMOVE, {x, y}, ButtonHeld() ? uint32_t{MK_LBUTTON} : 0u);
    Settle();
  }
  Capture MouseCapture() const override {
    const HWND holder = OWL::GetCapture();
    if (!holder) return Capture::Nothing;
    return holder == _dialog.Editeur().GetHandle() ? Capture::TitleEditor : Capture::Other;
  }
  DrawnTitleEditor PaintTitleEditor() override {
    DrawnTitleEditor drawn;
    TEditList& editor = _dialog.Editeur();
    if (!editor.IsWindowVisible()) return drawn;
    OWL::TRecordingDC dc;
    OWL::SendMessage(&editor, WM_PAINT, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc)), 0);
    drawn.painted = true;
    for (const OWL::DrawOp& op : dc.ops) {
      if (op.op == "FillRect") {
        drawn.cleared = PlaceOf(op.rect);
        drawn.cleared_colour = op.color;
      } else if (op.op == "TextOut") {
        drawn.text = op.text;
        drawn.text_left = op.rect.left;
        drawn.text_top = op.rect.top;
        drawn.text_font = op.font;
      } else if (op.op == "FrameRect") {
        drawn.frame = PlaceOf(op.rect);
        drawn.frame_colour = op.color;
      }
    }
    return drawn;
  }

 private:
  static Place PlaceOf(const OWL::TRect& r) { return {r.left, r.top, r.right, r.bottom}; }
};

class WordProcessorView final : public WordProcessorDialog {
 public:
  explicit WordProcessorView(TDialogTraitementTexte& dialog) : _dialog(dialog) {}
  bool IsEnabled(int32_t id) const override { return IsVisible(id); }
  bool IsVisible(int32_t) const override { return _dialog.IsCreated(); }
  void Press(int32_t id) override {
    OWL::ClickButton(_dialog, id);
    Settle();
  }
  std::string Caption() const override { return _dialog.Caption; }
  std::string Text(int32_t field) const override { return _dialog.GetText(field); }
  void Type(int32_t field, const std::string& text) override {
    if (_dialog.IsCreated()) _dialog.SetText(field, text);
  }

 private:
  TDialogTraitementTexte& _dialog;
};

class PreviewView final : public Preview {
 public:
  PreviewView(TFramePrint& frame, TClientPrint& client)
      : _frame(frame),
        _client(client),
        _list(*client.ListBox, true),
        _types(frame.EditionParam() ? frame.EditionParam()->ComboTypeRap : nullptr) {}

  std::vector<std::string> Types() const override { return _types.Types(); }
  int32_t Chosen() const override { return _types.Chosen(); }
  void Choose(int32_t line) override {
    if (Open()) _types.Choose(line);
  }
  std::string Caption() const override { return _frame.Caption(); }
  std::vector<int32_t> MenuCommands() const override {
    std::vector<int32_t> commands;
    for (const auto& item : _frame.Menu().Items)
      if (item.popup)
        for (const auto& entry : item.popup->Items)
          if (!entry.separator && !entry.popup) commands.push_back(entry.id);
    return commands;
  }
  std::string MenuText(int32_t command) const override {
    for (const auto& item : _frame.Menu().Items)
      if (item.popup)
        if (const OWL::TMenu::Item* entry = item.popup->FindCommand(command)) return entry->text;
    return {};
  }
  // A command is enabled as the enablers of the frame's command chain say:
  // the session's rights, then the client window's enablers.
  bool IsEnabled(int32_t command) const override { return Open() && _frame.IsCommandEnabled(command); }
  bool IsChecked(int32_t command) const override { return Open() && _client.IsCommandChecked(command); }
  // The menu's command goes to the frame, through the application's loop,
  // only while it is enabled; the frame handles it or passes it on to its
  // client window. "Fermer l'aperçu" asks the active window, the frame, to
  // close.
  void Command(int32_t command) override {
    if (!IsEnabled(command)) return;
    OWL::ProcessKeyMessage(&_frame, {WM_COMMAND, command, 0});
    Settle();
  }
  DocumentList& List() override { return _list; }
  std::string ShownPage() const override {
    return _client.PreviewPage && _client.PreviewPage->PagePrn ? _client.PreviewPage->PagePrn->GetName()
                                                               : std::string();
  }
  DrawnPage PaintPage() override {
    DrawnPage drawn;
    TBigPreviewPage* page = _client.PreviewPage;
    if (!Open() || !page || !page->PagePrn) return drawn;
    OWL::TRect client = page->GetClientRect();
    drawn.window_width = client.Width();
    drawn.window_height = client.Height();
    drawn.page_left = page->Attr.X;
    drawn.page_top = page->Attr.Y;
    if (_client.PrevLayout) {
      drawn.area_width = _client.PrevLayout->Attr.W;
      drawn.area_height = _client.PrevLayout->Attr.H;
    }
    OWL::TRecordingDC dc;
    page->Paint(&dc, true, client);
    for (const OWL::DrawOp& op : dc.ops) {
      if (op.op == "TextOut") drawn.texts.push_back({op.text, op.rect.left, op.rect.top});
      if (op.op == "StretchBlt")
        drawn.pictures.push_back(
            {op.rect.left, op.rect.top, op.rect.right, op.rect.bottom, op.picture.cx, op.picture.cy});
    }
    return drawn;
  }
  int32_t ZoomPercent() const override { return _client.Zoom; }
  bool Zoomed() const override { return _client.bZoome; }
  void ClickPage() override {
    if (const TBigPreviewPage* page = _client.PreviewPage)
      ClickPage(std::max(0, -page->Attr.X), std::max(0, -page->Attr.Y));
  }
  void ClickPage(int32_t x, int32_t y) override {
    TBigPreviewPage* page = _client.PreviewPage;
    if (!Open() || !page || !InView(*page, x, y)) return;
    // The button is released with the mouse over the point; the message
    // carries the point as the system's does.
    const OWL::TPoint origin = page->ScreenOrigin();
    OWL::SetCursorPos({origin.x + x, origin.y + y});
    OWL::SendMessage(page, WM_LBUTTONUP, 0, OWL::MakePointLParam({x, y}));
    Settle();
  }
  std::string ZoomText() const override { return ZoomCombo() ? ZoomCombo()->GetText() : std::string(); }
  // The text typed in the combo's edit field, then Enter: the combo's
  // accelerator table turns the key into its command.
  void TypeZoom(const std::string& text) override {
    TComboBoxGadget* combo = ZoomCombo();
    if (!Open() || !combo || !ZoomComboEnabled()) return;
    combo->TypeText(text);
    OWL::SetFocus(combo->GetHandle());
    CtrlKey control(false);
    OWL::ProcessKeyMessage(combo, {WM_KEYDOWN, VK_RETURN, 0});
    Settle();
  }
  bool ZoomComboEnabled() const override {
    return ZoomCombo() && ZoomCombo()->IsCreated() && ZoomCombo()->IsWindowEnabled();
  }
  std::vector<std::string> ZoomLines() const override {
    return ZoomCombo() ? ComboLines(*ZoomCombo()) : std::vector<std::string>();
  }
  int32_t ZoomLine() const override { return ZoomCombo() ? ZoomCombo()->GetSelIndex() : -1; }
  void PickZoom(int32_t line) override {
    if (Open() && ZoomComboEnabled()) PickLine(*ZoomCombo(), line);
  }
  void Key(uint32_t key, bool ctrl) override {
    if (!Open()) return;
    if (_list.HasFocus()) {
      _list.Key(key, ctrl);
      return;
    }
    // The page area once clicked; else the frame hands its keys to its
    // client window, which passes them to the page area.
    OWL::TWindow* target = &_client;
    if (_client.PrevLayout && OWL::GetFocus() == _client.PrevLayout->GetHandle()) target = _client.PrevLayout;
    CtrlKey control(ctrl);
    OWL::ProcessKeyMessage(target, {WM_KEYDOWN, static_cast<intptr_t>(key), 0});
    Settle();
  }
  void DockToolBar(int32_t edge) override {
    TDockableControlBarWyq* bar = ShownDockBar();
    if (!bar) return;
    // The bar's corner dropped halfway along the edge, inside its docking zone.
    const OWL::TRect frame = _frame.GetWindowRect();
    const int32_t inside = THarborWyq::kDockZone / 2;
    const OWL::TPoint middle{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    OWL::TPoint drop;
    switch (edge) {
      case ToolBarPlace::Top: drop = {middle.x, frame.top + inside}; break;
      case ToolBarPlace::Bottom: drop = {middle.x, frame.bottom - inside}; break;
      case ToolBarPlace::Left: drop = {frame.left + inside, middle.y}; break;
      case ToolBarPlace::Right: drop = {frame.right - inside, middle.y}; break;
      default: return;
    }
    DragBar(*bar, drop);
  }
  void FloatToolBar(int32_t left, int32_t top) override {
    if (TDockableControlBarWyq* bar = ShownDockBar()) DragBar(*bar, {left, top});
  }
  ToolBarPlace ToolBar() const override {
    ToolBarPlace place;
    TDockableControlBarWyq* bar = ShownDockBar();
    TDockingSlipWyq* slip = bar ? bar->GetSlip() : nullptr;
    if (!slip) return place;
    place.location = slip->GetLocation();
    if (place.location == ToolBarPlace::Floating) {
      place.left = slip->Attr.X;
      place.top = slip->Attr.Y;
    }
    place.enabled = bar->IsWindowEnabled() && slip->IsWindowEnabled();
    return place;
  }
  void Resize(int32_t width, int32_t height) override {
    if (!Open()) return;
    OWL::ResizeWindow(_frame, width, height);
    Settle();
  }
  int32_t Width() const override { return _frame.Attr.W; }
  int32_t Height() const override { return _frame.Attr.H; }

 private:
  bool Open() const { return _frame.IsCreated(); }
  // The bar dragged by its grip until its top-left corner is at `drop` on
  // the screen: pressed on the grip, moved with the button held (the bar
  // holding the capture), released.
  static void DragBar(TDockableControlBarWyq& bar, const OWL::TPoint& drop) {
    const OWL::TPoint grip{TDockableControlBarWyq::kGripWidth / 2, 2};
    const OWL::TPoint origin = bar.ScreenOrigin();
    const OWL::TPoint end{drop.x - origin.x + grip.x, drop.y - origin.y + grip.y};
    OWL::MouseInput(&bar, WM_LBUTTONDOWN, grip, MK_LBUTTON);
    OWL::MouseInput(&bar, WM_MOUSEMOVE, end, MK_LBUTTON);
    OWL::MouseInput(&bar, WM_LBUTTONUP, end, 0);
    Settle();
  }
  // The dockable bar while it is shown in the open preview, else null.
  TDockableControlBarWyq* ShownDockBar() const {
    ZelEditionParam* param = _frame.EditionParam();
    if (!Open() || !param || !param->Harbor || !param->DockBar || !param->DockBar->Shown) return nullptr;
    return param->DockBar;
  }
  // The point lies on the page window and on the part of the page area it
  // is seen in.
  bool InView(const TBigPreviewPage& page, int32_t x, int32_t y) const {
    if (!page.GetClientRect().Contains({x, y})) return false;
    return !_client.PrevLayout || _client.PrevLayout->GetClientRect().Contains({page.Attr.X + x, page.Attr.Y + y});
  }
  TComboBoxGadget* ZoomCombo() const { return _frame.EditionParam() ? _frame.EditionParam()->ComboZoom : nullptr; }
  TFramePrint& _frame;
  TClientPrint& _client;
  ListView _list;
  TypesView _types;
};

// The RTF export window: each Export writes the edition's report.
class ExportWindowView final : public ExportWindow {
 public:
  explicit ExportWindowView(TEditionPrint& edition) : _edition(edition) {}
  bool IsVisible(int32_t id) const override { return _open && (id == Export || id == Close); }
  bool IsEnabled(int32_t id) const override { return IsVisible(id); }
  void Press(int32_t id) override {
    if (!IsEnabled(id)) return;
    if (id == Close) {
      _open = false;
    } else if (_edition.ExportRtf()) {
      exported = true;
    }
  }
  bool exported = false;

 private:
  TEditionPrint& _edition;
  bool _open = true;
};

// The abort dialog of a print or a PDF.
class AbortView final : public AbortDialog {
 public:
  explicit AbortView(OWL::TPrinterAbortDlg& dialog) : _dialog(dialog) {}
  bool IsVisible(int32_t id) const override {
    const bool control = id == Cancel || id == TitleText || id == PrinterText || id == PageText;
    return control && _dialog.IsCreated() && _dialog.IsControlVisible(id);
  }
  bool IsEnabled(int32_t id) const override { return id == Cancel && IsVisible(id) && _dialog.IsControlEnabled(id); }
  void Press(int32_t id) override {
    if (id == Cancel && IsVisible(id)) OWL::ClickButton(_dialog, id);
  }
  std::string Text(int32_t control) const override {
    const bool text = control == TitleText || control == PrinterText || control == PageText;
    return text ? _dialog.GetDlgItemText(control) : std::string();
  }
  std::string Title() const override { return _dialog.Title(); }
  std::string Device() const override { return _dialog.Device(); }
  int32_t Page() const override {
    const auto& sent = _dialog.SentMessages();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->control == kAbortPageControl && it->message == OWL::WM_USER + 100)
        return static_cast<int32_t>(it->wparam);
    return 0;
  }

 private:
  OWL::TPrinterAbortDlg& _dialog;
};

// The progress dialog of an RTF export.
class ProgressView final : public ProgressDialog {
 public:
  explicit ProgressView(TDialogGaugeTI& dialog) : _dialog(dialog) {}
  bool IsVisible(int32_t id) const override { return id == Cancel && _dialog.IsCreated(); }
  bool IsEnabled(int32_t id) const override { return IsVisible(id) && _dialog.IsControlEnabled(id); }
  void Press(int32_t id) override {
    if (id == Cancel && IsVisible(id)) OWL::ClickButton(_dialog, id);
  }
  std::string Caption() const override { return _dialog.Caption; }
  std::string Text() const override { return _dialog.InfoText.GetText(); }
  int32_t Documents() const override { return _dialog.DocumentsGauge ? _dialog.DocumentsGauge->GetValue() : 0; }
  int32_t Pages() const override { return _dialog.PagesGauge ? _dialog.PagesGauge->GetValue() : 0; }
  void CloseBox() override {
    if (_dialog.IsCreated()) OWL::SendMessage(&_dialog, WM_CLOSE);
  }

 private:
  TDialogGaugeTI& _dialog;
};

}  // namespace

void RunScript(TApercuVRDForm& dialog) {
  if (!scripts().print) return;
  PrintDialogView view(dialog);
  scripts().print(view);
}

void RunScript(TParamEditionDlg& dialog) {
  if (!scripts().preferences) return;
  PreferencesView view(dialog);
  scripts().preferences(view);
}

void RunScript(TDialogTraitementTexte& dialog) {
  if (!scripts().word_processor) return;
  WordProcessorView view(dialog);
  scripts().word_processor(view);
}

void RunScript(TFramePrint& frame) {
  auto* client = dynamic_cast<TClientPrint*>(frame.GetClientWindow());
  if (!scripts().preview || !client || !client->ListBox) return;
  PreviewView view(frame, *client);
  scripts().preview(view);
}

bool RunOpenFileScript(OpenFileRequest& request) {
  return scripts().open_file && scripts().open_file(request);
}

bool RunPageSetupScript(PageSetup& setup) { return scripts().page_setup && scripts().page_setup(setup); }

bool RunExportWindowScript(TEditionPrint& edition) {
  ExportWindowView view(edition);
  // A copy: the script may replace itself.
  if (auto script = scripts().export_window) script(view);
  return view.exported;
}

void RunScript(TDialogGaugeTI& dialog) {
  ProgressView view(dialog);
  if (auto script = scripts().progress) script(view);
}

void RunScript(TPDFPrinterAbortDlg& dialog) {
  AbortView view(dialog);
  if (auto script = scripts().pdf_abort) script(view);
}

void SetPreviewScript(std::function<void(Preview&)> script) { scripts().preview = std::move(script); }
void SetPrintDialogScript(std::function<void(PrintDialog&)> script) { scripts().print = std::move(script); }
void SetPreferencesScript(std::function<void(PreferencesDialog&)> script) {
  scripts().preferences = std::move(script);
}
void SetWordProcessorScript(std::function<void(WordProcessorDialog&)> script) {
  scripts().word_processor = std::move(script);
}
void SetOpenFileScript(std::function<bool(OpenFileRequest&)> script) { scripts().open_file = std::move(script); }
void SetPageSetupScript(std::function<bool(PageSetup&)> script) { scripts().page_setup = std::move(script); }
void SetExportWindowScript(std::function<void(ExportWindow&)> script) { scripts().export_window = std::move(script); }
void SetPdfAbortScript(std::function<void(AbortDialog&)> script) { scripts().pdf_abort = std::move(script); }
void SetProgressScript(std::function<void(ProgressDialog&)> script) { scripts().progress = std::move(script); }

void SetPrintAbortScript(std::function<void(AbortDialog&)> script) {
  if (!script) {
    OWL::SetPrinterAbortScript(nullptr);
    return;
  }
  OWL::SetPrinterAbortScript([script = std::move(script)](OWL::TPrinterAbortDlg& dialog) {
    AbortView view(dialog);
    script(view);
  });
}

void SetPrinterSetupScript(std::function<bool(PrinterSetup&)> script) {
  if (!script) {
    OWL::SetPrintDialogScript(nullptr);
    return;
  }
  OWL::SetPrintDialogScript([script = std::move(script)](OWL::TPrintDialog::TData& data) {
    PrinterSetup setup;
    setup.device = data.GetDeviceName() ? data.GetDeviceName() : "";
    setup.driver = data.GetDriverName() ? data.GetDriverName() : "";
    setup.output = data.GetOutputName() ? data.GetOutputName() : "";
    const OWL::DevMode* mode = data.GetDevMode();
    if (mode && (mode->dmFields & OWL::DM_ORIENTATION)) setup.orientation = mode->dmOrientation;
    if (!script(setup)) return false;
    const bool other = setup.device != (data.GetDeviceName() ? data.GetDeviceName() : "");
    if (other) data.SetDevNames(setup.driver.c_str(), setup.device.c_str(), setup.output.c_str());
    OWL::DevMode changed = (mode && !other) ? *mode : OWL::DevMode{};
    changed.device = setup.device;
    if (setup.orientation != changed.dmOrientation || (changed.dmFields & OWL::DM_ORIENTATION)) {
      changed.dmFields |= OWL::DM_ORIENTATION;
      changed.dmOrientation = setup.orientation;
    }
    data.SetDevMode(&changed);
    return true;
  });
}

void SetSaveScript(std::function<std::string(const SaveRequest&)> script) {
  if (!script) {
    docdialogs::SetSaveScript(nullptr);
    return;
  }
  docdialogs::SetSaveScript([script = std::move(script)](const docdialogs::SaveCall& call) {
    return script(SaveRequest{call.folder, call.extension, call.filter, call.initial_name});
  });
}

void SetEndOfOutputAnswer(int32_t answer) { docdialogs::SetTraiteDocAnswer(answer); }

std::vector<EndOfOutput> EndOfOutputsShown() {
  std::vector<EndOfOutput> shown;
  for (const auto& call : docdialogs::TraiteDocCalls()) shown.push_back({call.message, call.open_caption, call.mail});
  return shown;
}

void ResetScripts() {
  scripts().preview = nullptr;
  scripts().print = nullptr;
  scripts().preferences = nullptr;
  scripts().word_processor = nullptr;
  scripts().open_file = nullptr;
  scripts().page_setup = nullptr;
  scripts().export_window = nullptr;
  scripts().pdf_abort = nullptr;
  scripts().progress = nullptr;
  OWL::SetPrintDialogScript(nullptr);
  OWL::SetPrinterAbortScript(nullptr);
  docdialogs::Reset();
  OWL::SetKeyDown(VK_LBUTTON, false);
}

}  // namespace vrdscreens::dialogs

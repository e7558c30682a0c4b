/*
 * Gives the window classes their behaviour without a real screen: input state is held in globals,
 * positions in Attr, and drawings are recorded as operations. Messages reach a window through
 * SendMessage and its WindowProc; a list box handles its own there and reports to its parent by
 * WM_COMMAND and WM_DRAWITEM. Dialogs build labels and controls from a template, exchange data
 * with a packed buffer and refresh their buttons when idle. Scrollers turn scroll codes into moves
 * of the child windows, and the preview context redirects printer drawing to a rectangle of the
 * screen.
 */
#include "owl/controls.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "latest.h"
#include "owl/traitement_defaut.h"
#include "owl/user_input.h"

namespace OWL {
namespace {
std::map<uint32_t, bool>& keys() {
  static auto* const k = new std::map<uint32_t, bool>;  // never destroyed: see window.cpp
  return *k;
}
TPoint g_cursor;
// The presses of the left button so far: which press holds it now.
uint64_t g_left_presses = 0;
}  // namespace

void SetKeyDown(uint32_t key, bool down) {
  bool& held = keys()[key];
  // Only the passage from up to down is a new press: down, down, up, down counts two. Lists
  // compare this number to tell whether the press they follow is still the current one.
  if (key == VK_LBUTTON && down && !held) ++g_left_presses;
  held = down;
}
int16_t GetKeyState(uint32_t key) {
  auto it = keys().find(key);
  // The high bit makes the answer negative while the key is held. A key never set reads as up, and
  // asking does not add it to the map.
  return (it != keys().end() && it->second) ? static_cast<int16_t>(0x8000) : 0;
}
void SetCursorPos(TPoint screen) { g_cursor = screen; }
TPoint GetCursorPos() { return g_cursor; }

namespace {
int32_t g_current_cursor = IDC_ARROW;
std::vector<int32_t>& cursor_changes() {
  static auto* const changes = new std::vector<int32_t>;  // never destroyed: see window.cpp
  return *changes;
}
}  // namespace

int32_t SetCurrentCursor(int32_t id) {
  const int32_t previous = g_current_cursor;
  g_current_cursor = id;
  // Recorded even when the cursor asked for is the one already shown.
  KeepLatest(cursor_changes(), id);
  return previous;
}
int32_t GetCurrentCursor() { return g_current_cursor; }
const std::vector<int32_t>& CursorChanges() { return cursor_changes(); }
void ClearCursorChanges() { cursor_changes().clear(); }

TPoint TWindowEx::ScreenOrigin() const {
  TPoint p{Attr.X, Attr.Y};
  // Positions are relative to the parent, so they add up: a list at (5, 5) in a dialog at (100,
  // 50) starts at (105, 55). The climb stops at the first parent that is not a TWindowEx.
  for (auto* w = dynamic_cast<const TWindowEx*>(GetParentO()); w; w = dynamic_cast<const TWindowEx*>(w->GetParentO())) {
    p.x += w->Attr.X;
    p.y += w->Attr.Y;
  }
  return p;
}

TPoint TWindowEx::ScreenToClient(TPoint screen) const {
  const TPoint o = ScreenOrigin();
  return {screen.x - o.x, screen.y - o.y};
}

void TWindowEx::SetWindowPos(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags) {
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  _pos_flags = flags;
}

namespace {
bool Empty(const TRect& r) { return r.right <= r.left || r.bottom <= r.top; }
// The smallest rectangle holding both (an empty one holds nothing).
TRect Union(const TRect& a, const TRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
// Whether a drawing lies in `area`: its rectangle overlaps it, or, for a
// text drawn at a point, the point is in it.
bool Inside(const DrawOp& op, const TRect& area) {
  // Widened to at least one pixel each way: a text drawn at (10, 5) has an empty rectangle, which
  // could overlap nothing, and counts here as 10 to 11 by 5 to 6. Edges that merely touch do not
  // overlap.
  const TRect r{op.rect.left, op.rect.top, std::max(op.rect.right, op.rect.left + 1),
                std::max(op.rect.bottom, op.rect.top + 1)};
  return r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom;
}
}  // namespace

void TWindowEx::Invalidate(bool erase) { InvalidateRect(GetClientRect(), erase); }

void TWindowEx::InvalidateRect(const TRect& rect, bool) {
  ++_invalidations;
  // One rectangle holds all that is invalid, including what lies between: {0, 0, 10, 10} then {50,
  // 50, 60, 60} gives {0, 0, 60, 60}. The counter above goes up even for an empty rectangle.
  _invalid = Union(_invalid, rect);
}

void TWindowEx::UpdateWindow() {
  if (Empty(_invalid)) return;
  // The window paints that part again: what was drawn there outside its
  // painting is gone.
  const TRect invalid = _invalid;
  _screen.erase(std::remove_if(_screen.begin(), _screen.end(), [&](const DrawOp& op) { return Inside(op, invalid); }),
                _screen.end());
  _invalid = {};
}

void TWindowEx::SetWindowFont(TFont* font, bool redraw) {
  SendMessage(this, WM_SETFONT, reinterpret_cast<intptr_t>(font), redraw ? 1 : 0);
}

TFont* TWindowEx::GetWindowFont() { return reinterpret_cast<TFont*>(SendMessage(this, WM_GETFONT)); }

// What was drawn reaches the window's record only when the context is destroyed, so the window
// must outlive it.
TClientDC::~TClientDC() { _window._screen.insert(_window._screen.end(), ops.begin(), ops.end()); }

intptr_t SendMessage(TWindow* target, uint32_t msg, intptr_t wparam, intptr_t lparam) {
  return target ? target->WindowProc(msg, wparam, lparam) : 0;
}

void MoveMouse(TWindowEx* window, const TPoint& point) { MouseInput(window, WM_MOUSEMOVE, point, 0); }

void ProcessKeyMessage(TWindow* target, const Message& msg) {
  // The target is asked first, then its parents up to the top; the first to take the message keeps
  // it from the target's WindowProc. With a null target nobody is asked and nothing is sent.
  for (TWindow* w = target; w; w = w->GetParentO())
    if (w->PreProcessMsg(msg)) return;
  SendMessage(target, msg.msg, msg.wparam, msg.lparam);
}

bool TFrameWindow::SetIcon(TModule* module, int32_t id) { return Take(_icon, module, id); }

bool TFrameWindow::SetIconSm(TModule* module, int32_t id) { return Take(_icon_sm, module, id); }

bool TFrameWindow::Take(Icon& icon, TModule* module, int32_t id) {
  // A refusal leaves the icon set before in place.
  if (!module || !module->HasIcon(static_cast<uint32_t>(id))) return false;
  icon = {module, id};
  return true;
}

void TFrameWindow::EvCommand(int32_t id) {
  if (_client) SendMessage(_client, WM_COMMAND, id, 0);
}

void TFrameWindow::EvCommandEnable(TCommandEnabler& ce) {
  if (_client) _client->EvCommandEnable(ce);
}

bool TWindowEx::IsCommandEnabled(int32_t id) {
  // The state is asked for afresh through the same path that idle updates use; a command no
  // handler touches answers with the enabler's initial state.
  TCommandEnabler ce(id);
  EvCommandEnable(ce);
  return ce.GetEnabled();
}

bool TWindowEx::IsCommandChecked(int32_t id) {
  TCommandEnabler ce(id);
  EvCommandEnable(ce);
  return ce.GetCheck() == TCommandEnabler::Checked;
}

void TDialog::TransferData(TTransferDirection direction) {
  auto* at = static_cast<char*>(_transfer_buffer);
  if (!at) return;
  // The buffer is packed, without gaps, in the order of the children: two statics of 10 and 20
  // bytes take bytes 0 to 9 and 10 to 29. Changing the order of the children, or which of them
  // transfer, changes the layout the caller's structure must have.
  for (TWindow* child : GetChildren())
    if (child->IsTransferEnabled()) at += child->Transfer(at, direction);
}

void TDialog::SetupWindow() {
  TWindowEx::SetupWindow();
  TransferData(tdSetData);
}

uint32_t TStatic::Transfer(void* buffer, TTransferDirection direction) {
  auto* data = static_cast<char*>(buffer);
  // The size is answered even when nothing is copied, so that the caller can still step to the
  // next child's place.
  if (!data || _limit == 0) return _limit;
  if (direction == tdSetData) {
    // The length is bounded by the field, whose text may fill it without a terminator.
    SetText(std::string(data, strnlen(data, _limit)).c_str());
  } else {
    // One byte is kept for the terminator: with a limit of 5, "bonjour" is stored as "bonj". The
    // bytes after the terminator keep their old contents.
    const size_t n = std::min<size_t>(_text.size(), _limit - 1);
    std::memcpy(data, _text.data(), n);
    data[n] = '\0';
  }
  return _limit;
}

void TWindowEx::ScrollWindow(int32_t dx, int32_t dy) {
  // Only direct children move; their own children follow, since their positions are relative to
  // them.
  for (TWindow* child : CreatedChildren(this))
    if (auto* window = dynamic_cast<TWindowEx*>(child)) {
      window->Attr.X += dx;
      window->Attr.Y += dy;
    }
}

// Font, background mode and the rest are copied into the entry, so later changes to the context do
// not alter it. The reference returned leads into `ops` and holds only until the next drawing:
// callers complete the entry at once.
DrawOp& TRecordingDC::Record(const char* op, const TRect& rect, TColor color, const std::string& text) {
  DrawOp drawn;
  drawn.op = op;
  drawn.rect = rect;
  drawn.color = color;
  drawn.text = text;
  drawn.font = _font;
  drawn.transparent = _bk_mode == TRANSPARENT;
  ops.push_back(std::move(drawn));
  return ops.back();
}

void TRecordingDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  Record("TextOut", {x, y, x, y}, _text_color, text);
}

void TRecordingDC::SelectObject(const TFont& font) { _font = font.face; }

int32_t TRecordingDC::SetBkMode(int32_t mode) {
  const int32_t previous = _bk_mode;
  _bk_mode = mode;
  return previous;
}

void TRecordingDC::DrawText(const std::string& text, TRect& rect, uint32_t format) {
  // Only measures: the right and bottom edges are set from the text's extent, and no drawing is
  // recorded.
  if (format & DT_CALCRECT) {
    const TSize extent = GetTextExtent(text);
    rect.right = rect.left + extent.cx;
    rect.bottom = rect.top + extent.cy;
    return;
  }
  Record("DrawText", rect, _text_color, text);
}

int32_t TRecordingDC::GetDeviceCaps(int32_t index) const {
  return (index == LOGPIXELSX || index == LOGPIXELSY) ? 96 : 0;
}

TSize TRecordingDC::GetTextExtent(const std::string& text) const {
  // The width counts bytes, so a character encoded in two bytes is twice as wide as a plain
  // letter.
  return {static_cast<int32_t>(text.size()) * kCharWidth, kTextHeight};
}

void TRecordingDC::BitBlt(const TRect& dest, const TBitmap& src, TPoint from) {
  Record("BitBlt", dest, 0).source = from;
  // The drawing is recorded in any case; pixels are copied, one for one from `from`, only when a
  // surface is attached.
  if (!surface) return;
  for (int32_t y = 0; y < dest.Height(); ++y) {
    for (int32_t x = 0; x < dest.Width(); ++x) {
      surface->SetPixel(dest.left + x, dest.top + y, src.GetPixel(from.x + x, from.y + y));
    }
  }
}

bool TRecordingDC::StretchBitmap(const TRect& dest, const TBitmap& bitmap) {
  Record("StretchBlt", dest, 0).picture = {bitmap.Width(), bitmap.Height()};
  return true;
}

TListBox::TListBox(TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, TModule* module)
    : TWindowEx(parent, nullptr, module) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

TListBox::TListBox(TWindow* parent, int32_t resId, TModule* module) : TWindowEx(parent, nullptr, module) {
  Attr.Id = resId;
}

// The handlers below give this address to Compte, and a later list may be created at the same
// address.
TListBox::~TListBox() { traitement_defaut::Oublie(this); }

namespace {
// Totals over all the lists, which only grow: a caller measures an operation by the difference
// before and after it.
int64_t g_rows_measured = 0;
int64_t g_rows_visited = 0;
}  // namespace

int64_t RowsMeasured() { return g_rows_measured; }
int64_t RowsVisited() { return g_rows_visited; }

int32_t TListBox::AddString(const std::string& text) { return InsertString(text, -1); }

int32_t TListBox::InsertString(const std::string& text, int32_t index) {
  ++g_rows_visited;
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return LB_ERR;
  // Counts the work a real insertion would cost: inserting at 2 in a list of 5 visits 1 + 3 = 4
  // rows.
  g_rows_visited += GetCount() - index;  // the rows below move down
  // The owner tells the new row's height once, as the system asks it.
  MEASUREITEMSTRUCT m{index, 0, GetId()};
  MeasureItem(m);
  ++g_rows_measured;
  _rows.insert(_rows.begin() + index, Row{text, 0, m.itemHeight});
  // The selection stays on the same row, which has moved down by one. No selection, -1, is below
  // any valid index and stays as it is.
  if (_sel >= index) ++_sel;
  RowsChangedFrom(index);
  return index;
}

int32_t TListBox::DeleteString(int32_t index) {
  ++g_rows_visited;
  if (index < 0 || index >= GetCount()) return LB_ERR;
  g_rows_visited += GetCount() - 1 - index;  // the rows below move up
  _rows.erase(_rows.begin() + index);
  if (_sel == index) {
    _sel = -1;
  } else if (_sel > index) {
    --_sel;
  }
  RowsChangedFrom(index);
  // The top row shown stays in the list: past the last page once rows went,
  // the list shows its last page.
  _top = std::clamp(_top, 0, std::max(0, GetCount() - RowsShown()));
  return GetCount();
}

void TListBox::ClearList() {
  g_rows_visited += GetCount();
  _rows.clear();
  _sel = -1;
  _top = 0;
  RowsChangedFrom(0);
}

void TListBox::RowsChangedFrom(int32_t index) {
  // The rows before `index` keep their places.
  _tops_valid = std::min(_tops_valid, static_cast<size_t>(index) + 1);
}

int32_t TListBox::TopOf(int32_t index) const {
  // `_tops` holds the place of each row and, last, the bottom of the list: heights 10, 20, 30 give
  // 0, 10, 30, 60. `_tops_valid` counts the leading places still right, so `index` may go up to
  // the number of rows, and a run of changes costs one rebuild, at the next question.
  const size_t wanted = static_cast<size_t>(index) + 1;
  if (_tops_valid < wanted) {
    _tops.resize(_rows.size() + 1);
    for (size_t i = _tops_valid; i < _tops.size(); ++i) _tops[i] = _tops[i - 1] + _rows[i - 1].height;
    _tops_valid = _tops.size();
  }
  return _tops[static_cast<size_t>(index)];
}

int32_t TListBox::GetString(char* buf, int32_t size, int32_t index) const {
  ++g_rows_visited;
  if (index < 0 || index >= GetCount() || size <= 0) return LB_ERR;
  const std::string& t = _rows[index].text;
  // Cut to leave room for the terminator: a size of 4 gets "abc" from "abcdef" and the answer 3.
  // GetStringLen gives the full length.
  const size_t n = std::min(t.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, t.data(), n);
  buf[n] = '\0';
  return static_cast<int32_t>(n);
}

int32_t TListBox::GetStringLen(int32_t index) const {
  ++g_rows_visited;
  if (index < 0 || index >= GetCount()) return LB_ERR;
  return static_cast<int32_t>(_rows[static_cast<size_t>(index)].text.size());
}

uintptr_t TListBox::GetItemData(int32_t index) const {
  ++g_rows_visited;
  // An index outside the list answers 0, just as a row whose data is 0 does.
  return (index < 0 || index >= GetCount()) ? 0 : _rows[index].data;
}

int32_t TListBox::SetItemData(int32_t index, uintptr_t data) {
  ++g_rows_visited;
  if (index < 0 || index >= GetCount()) return LB_ERR;
  _rows[index].data = data;
  return 0;
}

int32_t TListBox::SetSelIndex(int32_t index) {
  if (index < -1 || index >= GetCount()) {
    // An index out of range also clears the selection, as -1 does.
    _sel = -1;
    return LB_ERR;
  }
  _sel = index;
  return index;
}

int32_t TListBox::GetItemRect(int32_t index, TRect& rect) const {
  ++g_rows_visited;
  if (index < 0 || index >= GetCount()) return LB_ERR;
  // Rows are stacked from the top row shown; those above it lie above the
  // client area.
  const int32_t top = TopOf(index) - TopOf(_top);
  rect = {0, top, Attr.W, top + _rows[static_cast<size_t>(index)].height};
  return 0;
}

int32_t TListBox::RowAtHeight(int32_t y) const {
  if (_rows.empty()) return -1;
  const int64_t from_first = int64_t{y} + TopOf(_top);
  TopOf(GetCount());  // every place up to date
  // The last row starting at or above the height; it holds the height when
  // its bottom lies below it (a row 0 high holds nothing).
  const auto after = std::upper_bound(_tops.begin(), _tops.begin() + GetCount(), from_first);
  if (after == _tops.begin()) return -1;
  const auto row = static_cast<int32_t>(after - _tops.begin()) - 1;
  return from_first < TopOf(row + 1) ? row : -1;
}

int32_t TListBox::RowAt(const TPoint& point) const {
  if (point.x < 0 || point.x >= Attr.W) return -1;
  return RowAtHeight(point.y);
}

int32_t TListBox::RowsShown() const {
  // The first row's height stands for all: with rows 20 high, a list of 105 shows 5. The answer is
  // at least 1, so that paging always moves.
  const int32_t height = _rows.empty() ? 0 : _rows.front().height;
  return height > 0 ? std::max(1, Attr.H / height) : 1;
}

void TListBox::PaintRows(HDC dc) {
  for (int32_t i = _top; i < GetCount(); ++i) {
    DRAWITEMSTRUCT d{i, ODA_DRAWENTIRE, i == _sel ? uint32_t{ODS_SELECTED | ODS_FOCUS} : 0u, dc, {}, GetItemData(i),
                     GetId()};
    GetItemRect(i, d.rcItem);
    // Tested before the shift to the parent's area, where Attr.H would no longer be the limit. A
    // row cut by the bottom edge is still drawn.
    if (d.rcItem.top >= Attr.H) break;
    // At the list's place in its parent's client area.
    d.rcItem = {d.rcItem.left + Attr.X, d.rcItem.top + Attr.Y, d.rcItem.right + Attr.X, d.rcItem.bottom + Attr.Y};
    SendMessage(GetParentO(), WM_DRAWITEM, GetId(), reinterpret_cast<intptr_t>(&d));
  }
}

void TListBox::Notify(uint32_t code) {
  if (!(Attr.Style & LBS_NOTIFY)) return;
  SendMessage(GetParentO(), WM_COMMAND, MakeCommandWParam(GetId(), code), reinterpret_cast<intptr_t>(GetHandle()));
}

void TListBox::EvLButtonDown(uint32_t, const TPoint& point) {
  traitement_defaut::Compte(this, traitement_defaut::Evenement::ButtonDown);
  SetFocus();
  const int32_t row = RowAt(point);
  if (row < 0) return;
  _tracking = true;
  // Remembers which press began the tracking, for EvMouseMove to notice that another has replaced
  // it.
  _tracked_press = g_left_presses;
  // Selected before the parent is told, so that it reads the new row when it handles the notice.
  SetSelIndex(row);
  Notify(LBN_SELCHANGE);
}

void TListBox::EvLButtonUp(uint32_t, const TPoint&) {
  traitement_defaut::Compte(this, traitement_defaut::Evenement::ButtonUp);
  _tracking = false;
}

void TListBox::EvMouseMove(uint32_t modKeys, const TPoint& point) {
  // The button went up where the list did not hear it (and may be held by
  // another press since): the press is over.
  if (!(modKeys & MK_LBUTTON) || _tracked_press != g_left_presses) _tracking = false;
  if (!_tracking) return;
  const int32_t row = RowAt(point);
  if (row >= 0) SetSelIndex(row);
}

void TListBox::EvVScroll(uint32_t scrollCode, uint32_t thumbPos, HWND) {
  // `last` is the highest top row that still fills the list: 10 rows with 4 shown give 6, and a
  // page down from 4 asks for 8 and stops at 6.
  const int32_t shown = RowsShown(), last = std::max(0, GetCount() - shown);
  int32_t top = _top;
  switch (static_cast<int32_t>(scrollCode)) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= shown; break;
    case SB_PAGEDOWN: top += shown; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = static_cast<int32_t>(thumbPos); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last; break;
    default: break;
  }
  _top = std::clamp(top, 0, last);
}

void TListBox::EvLButtonDblClk(uint32_t, const TPoint&) {
  traitement_defaut::Compte(this, traitement_defaut::Evenement::DblClk);
  Notify(LBN_DBLCLK);
}

void TListBox::EvKeyDown(uint32_t key, uint32_t, uint32_t) {
  traitement_defaut::Compte(this, traitement_defaut::Evenement::Key);
  if (GetCount() == 0) return;
  // One row less than is shown, so that a page keeps a row in common with the one before.
  const int32_t page = std::max(1, RowsShown() - 1);
  // Without a selection, -1, the up and down keys both lead to row 0, and page down counts from
  // row 0.
  int32_t line = _sel;
  switch (key) {
    case VK_UP: line = std::max(_sel - 1, 0); break;
    case VK_DOWN: line = _sel + 1; break;
    case VK_PRIOR: line = std::max(_sel - page, 0); break;
    case VK_NEXT: line = std::max(_sel, 0) + page; break;
    case VK_HOME: line = 0; break;
    case VK_END: line = GetCount() - 1; break;
    default: return;
  }
  line = std::min(line, GetCount() - 1);
  // A key that moves nothing, such as down on the last row, sends no notice.
  if (line == _sel) return;
  SetSelIndex(line);
  Notify(LBN_SELCHANGE);
}

intptr_t TListBox::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  // The base class handles the message first and its answer is returned, except for
  // WM_COMPAREITEM, whose answer is the comparison. For the item messages `lparam` must point to
  // the matching structure, which is used in place.
  const intptr_t answer = TWindowEx::WindowProc(msg, wparam, lparam);
  const auto keys = static_cast<uint32_t>(wparam);
  switch (msg) {
    case WM_KEYDOWN: EvKeyDown(keys, 1, static_cast<uint32_t>(lparam)); break;
    case WM_LBUTTONDOWN: EvLButtonDown(keys, PointFromLParam(lparam)); break;
    case WM_LBUTTONUP: EvLButtonUp(keys, PointFromLParam(lparam)); break;
    case WM_LBUTTONDBLCLK: EvLButtonDblClk(keys, PointFromLParam(lparam)); break;
    case WM_MOUSEMOVE: EvMouseMove(keys, PointFromLParam(lparam)); break;
    case WM_VSCROLL: EvVScroll(keys & 0xFFFF, keys >> 16, reinterpret_cast<HWND>(lparam)); break;
    case WM_CAPTURECHANGED: EvCaptureChanged(reinterpret_cast<HWND>(lparam)); break;
    case WM_PAINT: PaintRows(reinterpret_cast<HDC>(wparam)); break;
    case WM_MEASUREITEM: MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)); break;
    case WM_DRAWITEM: DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam)); break;
    case WM_COMPAREITEM: return CompareItem(*reinterpret_cast<COMPAREITEMSTRUCT*>(lparam));
    case WM_DELETEITEM: DeleteItem(*reinterpret_cast<DELETEITEMSTRUCT*>(lparam)); break;
    default: break;
  }
  return answer;
}

}  // namespace OWL

namespace OWL {
namespace {

// A control's window object takes `place`, in pixels.
void SetPlace(TWindowEx& control, const TRect& place) {
  control.Attr.X = place.left;
  control.Attr.Y = place.top;
  control.Attr.W = place.Width();
  control.Attr.H = place.Height();
}

}  // namespace

// Returns a list of its own, so that the callers' loops do not walk the dialog's children while
// they create or enable buttons.
std::vector<TButton*> TDialog::PushButtons() const {
  std::vector<TButton*> buttons;
  for (TWindow* child : GetChildren())
    if (auto* button = dynamic_cast<TButton*>(child)) buttons.push_back(button);
  return buttons;
}

TDialog::~TDialog() = default;

bool TDialog::Create() {
  for (TButton* button : PushButtons()) {
    // Buttons and labels already created are passed over, so a second call does not create them
    // again.
    if (button->IsCreated()) continue;
    // A button over a template's control shows the template's caption.
    auto caption = _captions.find(button->GetId());
    // A text the program gave the button wins over the template's.
    if (caption != _captions.end() && button->GetWindowText().empty()) button->SetWindowText(caption->second);
    button->Create();
  }
  for (const std::unique_ptr<TStatic>& label : _labels)
    if (!label->IsCreated()) label->Create();
  return TWindowEx::Create();
}

bool TDialog::IdleAction(int32_t idleCount) {
  const bool more = TWindowEx::IdleAction(idleCount);
  for (TButton* button : PushButtons()) {
    TCommandEnabler ce(button->GetId());
    EvCommandEnable(ce);
    // Applied only when a handler answered: a button the template disabled, and that no handler
    // speaks for, stays disabled.
    if (ce.WasHandled()) EnableControl(button->GetId(), ce.GetEnabled());
  }
  return more;
}

void TDialog::EvCommand(int32_t id) {
  if (id == IDOK) CmOk();
  if (id == IDCANCEL) CmCancel();
}

TButton::TButton(TDialog* parent, int32_t resId) : TWindowEx(parent), _dialog(parent) { Attr.Id = resId; }

void TDialog::SetTemplateSize(int32_t w, int32_t h) {
  const TRect px = MapDialogRect({0, 0, w, h});
  Attr.W = px.right;
  Attr.H = px.bottom;
}

void TDialog::UseTemplate(const TDialogTemplate& dialog) {
  Caption = dialog.caption;
  SetTemplateSize(dialog.width, dialog.height);
  const TRect origin = MapDialogRect({dialog.x, dialog.y, dialog.x, dialog.y});
  Attr.X = origin.left;
  Attr.Y = origin.top;
  // Labels and captions of a template used before are dropped, so that they do not mix with the
  // new ones.
  _labels.clear();
  _captions.clear();
  for (const TDialogControl& control : dialog.controls) {
    // Controls with a negative id cannot be looked up later: the static ones become labels the
    // dialog owns, the others are passed over.
    if (control.id < 0) {
      if (control.kind == TDialogControl::Static) {
        auto label = std::make_unique<TStatic>(this, -1, 0);
        label->SetText(control.text.c_str());
        SetPlace(*label, MapDialogRect({control.x, control.y, control.x + control.w, control.y + control.h}));
        if (control.hidden) label->Attr.Style &= ~uint32_t{WS_VISIBLE};
        _labels.push_back(std::move(label));
      }
      continue;
    }
    DefineControl(control.id, {control.x, control.y, control.w, control.h});
    if (control.kind == TDialogControl::PushButton || control.kind == TDialogControl::DefPushButton)
      _captions[control.id] = control.text;
    if (control.hidden) ShowControl(control.id, false);
    if (control.disabled) EnableControl(control.id, false);
  }
}

TRect TDialog::GetControlRect(int32_t id) const {
  auto it = _controls.find(id);
  if (it == _controls.end()) return {};
  const TRect& du = it->second;
  // The stored right and bottom are a width and a height, not edges: {10, 20, 50, 14} is mapped as
  // {10, 20, 60, 34}. An unknown id gives an empty rectangle above.
  return MapDialogRect({du.left, du.top, du.left + du.right, du.top + du.bottom});
}

void TDialog::PlaceControl(TWindowEx& control, int32_t id) { SetPlace(control, GetControlRect(id)); }

TGauge::TGauge(TWindow* parent, const char* format, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
               bool horizontal, int32_t margin)
    : TWindowEx(parent), _format(format ? format : ""), _id(id), _horizontal(horizontal), _margin(margin) {
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

std::string TGauge::Shown() const {
  std::string out;
  for (size_t i = 0; i < _format.size(); ++i) {
    // `%d` becomes the value and any other character after a percent sign stands for itself: "%d
    // %%" with 42 shows "42 %". A percent sign at the very end is kept.
    if (_format[i] == '%' && i + 1 < _format.size()) {
      const char c = _format[++i];
      if (c == 'd') {
        out += std::to_string(_value);
      } else {
        out += c;
      }
    } else {
      out += _format[i];
    }
  }
  return out;
}

void TScroller::SetRange(int32_t xRange, int32_t yRange) {
  XRange = xRange;
  YRange = yRange;
  SetSBarRange();
  // Scrolls to the current position again, which brings it back inside when the new range is
  // shorter.
  ScrollTo(XPos, YPos);
}

void TScroller::ScrollTo(int32_t x, int32_t y) {
  x = std::clamp(x, 0, std::max(XRange, 0));
  y = std::clamp(y, 0, std::max(YRange, 0));
  if (Window && (x != XPos || y != YPos)) Window->ScrollWindow((XPos - x) * XUnit, (YPos - y) * YUnit);
  XPos = x;
  YPos = y;
}

int32_t TScroller::Step(int32_t code, int32_t pos, int32_t range, int32_t page) {
  switch (code) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range; break;
    default: break;
  }
  return std::clamp(pos, 0, std::max(range, 0));
}

void TScroller::VScroll(int32_t code, int32_t) {
  // A page is the whole lines that fit: a height of 200 with units of 16 gives 12. Without a
  // window or a unit it is 1, which also avoids dividing by zero.
  const int32_t page = (Window && YUnit > 0) ? std::max(1, Window->Attr.H / YUnit) : 1;
  ScrollTo(XPos, Step(code, YPos, YRange, page));
}

void TScroller::HScroll(int32_t code, int32_t) {
  const int32_t page = (Window && XUnit > 0) ? std::max(1, Window->Attr.W / XUnit) : 1;
  ScrollTo(Step(code, XPos, XRange, page), YPos);
}

}  // namespace OWL

#include "owl/preview.h"

namespace OWL {

TPrintPreviewDC::TPrintPreviewDC(HDC screen, const TPrintDC& printer, const TRect& screenRect, const TRect& clipRect)
    : TPrintDC(printer), _screen(screen), _rect(screenRect), _clip(clipRect) {}

void TPrintPreviewDC::TextOut(int32_t x, int32_t y, const std::string& text) {
  // Only shifted, not scaled: GetDeviceCaps already gives the sizes of the preview, so a caller
  // that lays out by them works in its pixels.
  if (_screen) _screen->TextOut(_rect.left + x, _rect.top + y, text);
}

bool TPrintPreviewDC::StretchBitmap(const TRect& dest, const TBitmap& bitmap) {
  if (!_screen) return false;
  const TRect screen{_rect.left + dest.left, _rect.top + dest.top, _rect.left + dest.right, _rect.top + dest.bottom};
  return _screen->StretchBitmap(screen, bitmap);
}

int32_t TPrintPreviewDC::GetDeviceCaps(int32_t index) const {
  const int32_t paper_w = TPrintDC::GetDeviceCaps(PHYSICALWIDTH), paper_h = TPrintDC::GetDeviceCaps(PHYSICALHEIGHT);
  // Without a paper size there is no scale to compute, and the printer's own values are given.
  if (paper_w <= 0 || paper_h <= 0) return TPrintDC::GetDeviceCaps(index);
  auto across = [&](int32_t v) { return MulDiv(v, _rect.Width(), paper_w); };
  auto down = [&](int32_t v) { return MulDiv(v, _rect.Height(), paper_h); };
  const int32_t printer = TPrintDC::GetDeviceCaps(index);
  switch (index) {
    case PHYSICALWIDTH: return _rect.Width();
    case PHYSICALHEIGHT: return _rect.Height();
    case HORZRES: case PHYSICALOFFSETX: return across(printer);
    case VERTRES: case PHYSICALOFFSETY: return down(printer);
    // At least 1, however small the preview, so that a caller may divide by it. On paper 2100 wide
    // shown over 700 pixels, 300 per inch becomes 100.
    case LOGPIXELSX: return std::max(1, across(printer));
    case LOGPIXELSY: return std::max(1, down(printer));
    default: return printer;
  }
}

}  // namespace OWL

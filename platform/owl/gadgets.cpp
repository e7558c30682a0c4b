/*
 * Gives the headless library its display sizes, gadget bars, combo boxes, menus, decorated frames
 * and the keys of MDI clients. A control gadget's window is created on insertion when its bar
 * already exists, otherwise by the bar's set-up. A frame refits its client after WM_SIZE, the
 * message ResizeWindow sends once the window has had its say on the size limits. Accelerator keys
 * ask the frame's command enablers before any command is sent.
 */
#include "owl/gadgets.h"

#include <algorithm>
#include <cstring>

#include "wyq/cp1252.h"

namespace OWL {

namespace {
// Shared by the whole process. The setters only store the new sizes: no window is told, and later
// GetSystemMetrics calls answer them.
int32_t g_screen_w = kScreenWidth, g_screen_h = kScreenHeight;
int32_t g_vscroll_w = kScrollBarSize, g_hscroll_h = kScrollBarSize;

}  // namespace

int32_t GetSystemMetrics(int32_t index) {
  switch (index) {
    case SM_CXSCREEN: return g_screen_w;
    case SM_CYSCREEN: return g_screen_h;
    case SM_CXVSCROLL: return g_vscroll_w;
    case SM_CYHSCROLL: return g_hscroll_h;
    case SM_CXFRAME:
    case SM_CYFRAME: return kFrameBorder;
    case SM_CXMINTRACK: return 136;
    case SM_CYMINTRACK: return 39;
    default: return 0;
  }
}

void SetScreenSize(int32_t width, int32_t height) {
  g_screen_w = width;
  g_screen_h = height;
}

void SetScrollBarSize(int32_t verticalWidth, int32_t horizontalHeight) {
  g_vscroll_w = verticalWidth;
  g_hscroll_h = horizontalHeight;
}

void TButtonGadget::CommandEnable() {
  TGadgetWindow* w = GetGadgetWindow();
  // Without a bar, or without an enabler on it, the button keeps its present state.
  if (w && w->CommandEnabler) SetEnabled(w->CommandEnabler(GetId()));
}

TControlGadget::TControlGadget(TWindowEx& control, TBorderStyle border) : Border(border), _control(&control) {}

void TControlGadget::Inserted() {
  TGadgetWindow* window = GetGadgetWindow();
  _control->SetParent(window);
  if (window && window->IsCreated()) CreateControl();
}

void TControlGadget::CreateControl() {
  // Reached from Inserted and from the bar's SetupWindow; the check keeps a control that already
  // has its window from being created again.
  if (!_control->IsCreated()) _control->Create();
}

TGadgetWindow::TGadgetWindow(TWindow* parent, TTileDirection direction, TGadgetWindowFont* font, TModule* module)
    : TWindowEx(parent, nullptr, module), Direction(direction), _font(font) {}

TGadgetWindow::~TGadgetWindow() {
  // The bar owns its gadgets, so each one inserted must come from new and must not be deleted
  // elsewhere while the bar holds it.
  for (TGadget* g : _gadgets) delete g;
}

void TGadgetWindow::Insert(TGadget& gadget) {
  // Inserted finds its bar through GetGadgetWindow, so the bar has to be set first.
  gadget.SetGadgetWindow(this);
  _gadgets.push_back(&gadget);
  gadget.Inserted();
}

void TGadgetWindow::SetupWindow() {
  TWindowEx::SetupWindow();
  for (TGadget* g : _gadgets)
    if (auto* control = dynamic_cast<TControlGadget*>(g)) control->CreateControl();
}

TComboBox::TComboBox(TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style,
                     uint32_t textLimit, TModule* module)
    : TWindowEx(parent, nullptr, module), _limit(textLimit) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  Attr.Style = WS_CHILD | WS_VISIBLE | style;
}

TComboBox::TComboBox(TWindow* parent, int32_t resId, uint32_t textLimit, TModule* module)
    : TWindowEx(parent, nullptr, module), _limit(textLimit) {
  Attr.Id = resId;
}

int32_t TComboBox::AddString(const std::string& text) {
  // Rows are appended whatever the style says, so existing indices and the selection keep their
  // meaning.
  _rows.push_back({text, 0});
  return GetCount() - 1;
}

void TComboBox::ClearList() {
  _rows.clear();
  _sel = -1;
}

std::string TComboBox::GetString(int32_t index) const {
  return index >= 0 && index < GetCount() ? _rows[index].text : std::string();
}

uintptr_t TComboBox::GetItemData(int32_t index) const {
  return index >= 0 && index < GetCount() ? _rows[index].data : 0;
}

void TComboBox::SetItemData(int32_t index, uintptr_t data) {
  if (index >= 0 && index < GetCount()) _rows[index].data = data;
}

void TComboBox::SetSelIndex(int32_t index) {
  // A bad index drops the selection but leaves the text as it was; only a valid row replaces the
  // text.
  _sel = index >= 0 && index < GetCount() ? index : -1;
  if (_sel >= 0) _text = _rows[_sel].text;
}

void TComboBox::TypeText(const std::string& text) {
  // Typed text selects no row, even when it equals one.
  _sel = -1;
  SetText(text);
}

void TComboBox::PickFromList(int32_t index) {
  if (index < 0 || index >= GetCount()) return;
  // Selected before the parent is told, so that its CBN_SELCHANGE handler already reads the new
  // row. SetSelIndex by itself notifies nobody.
  SetSelIndex(index);
  SendMessage(GetParentO(), WM_COMMAND, MakeCommandWParam(GetId(), CBN_SELCHANGE),
              reinterpret_cast<intptr_t>(GetHandle()));
}

int32_t TComboBox::FindString(const std::string& prefix, int32_t start) const {
  const int32_t n = GetCount();
  if (n == 0) return -1;
  // The search begins after `start` and wraps round to it: with 4 rows and start 1, rows 2, 3, 0
  // and 1 are tried in turn. A start outside the list begins at row 0.
  const int32_t first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = (first + k) % n;
    if (wyq::cp1252::StartsIgnoringCase(_rows[i].text, prefix)) return i;
  }
  return -1;
}

TMenu& TMenu::AddItem(int32_t id, std::string text, bool grayed) {
  Items.push_back({id, std::move(text), false, grayed, nullptr});
  return *this;
}

TMenu& TMenu::AddSeparator() {
  Items.push_back({0, {}, true, false, nullptr});
  return *this;
}

TMenu& TMenu::AddPopup(std::string text, std::shared_ptr<TMenu> popup) {
  Items.push_back({0, std::move(text), false, false, std::move(popup)});
  return *this;
}

bool TMenu::DeleteCommand(int32_t id) {
  auto it = std::find_if(Items.begin(), Items.end(), [id](const Item& i) { return !i.separator && i.id == id; });
  if (it == Items.end()) return false;
  Items.erase(it);
  return true;
}

// Looks at this menu's own entries and not inside its popups. The pointer leads into Items, so
// adding or deleting entries can invalidate it.
TMenu::Item* TMenu::FindCommand(int32_t id) {
  for (Item& i : Items)
    if (!i.separator && !i.popup && i.id == id) return &i;
  return nullptr;
}

std::vector<int32_t> TMenu::CommandIds() const {
  std::vector<int32_t> ids;
  // Separators give 0, as do entries made by AddPopup, so each position here matches the same
  // position in Items.
  for (const Item& i : Items) ids.push_back(i.separator ? 0 : i.id);
  return ids;
}

void TMenuDescr::Merge(const TMenuDescr& other) {
  ++merges;
  // A group count of 0 in `other` keeps the present one: counts 2, 0 merged with 0, 3 give 2, 3.
  // The menu itself is taken whole from `other`.
  for (int32_t g = 0; g < 6; ++g)
    if (other.groups[g] > 0) groups[g] = other.groups[g];
  menu = other.menu;
  if (other.module) module = other.module;
}

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindowEx* client, bool trackMenuSelection,
                                 TModule* module)
    : TFrameWindow(parent, title, module), TrackMenuSelection(trackMenuSelection) {
  SetClientWindow(client);
  Attr.Style = WS_VISIBLE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  _system_menu.AddItem(SC_MINIMIZE, "&Réduction").AddItem(0xF030, "&Agrandissement").AddItem(0xF060, "&Fermeture");
}

void TDecoratedFrame::Insert(TWindowEx& decoration, TLocation location) {
  // Dropping any earlier entry keeps one per decoration, so inserting it again changes its
  // location.
  RemoveChildLayoutMetrics(decoration);
  _decorations.emplace_back(&decoration, location);
  if (IsCreated() && !decoration.IsCreated()) decoration.Create();
}

void TDecoratedFrame::RemoveChildLayoutMetrics(TWindowEx& child) {
  _decorations.erase(std::remove_if(_decorations.begin(), _decorations.end(),
                                    [&child](const auto& d) { return d.first == &child; }),
                     _decorations.end());
}

TDecoratedFrame::TLocation TDecoratedFrame::LocationOf(const TWindowEx* decoration) const {
  for (const auto& d : _decorations)
    if (d.first == decoration) return d.second;
  return None;
}

void TDecoratedFrame::Layout() {
  ++Layouts;
  TWindowEx* client = GetClientWindow();
  if (!client || !client->IsCreated()) return;
  const TRect area = GetClientRect();
  const TRect place = client->GetWindowRect();
  if (place == area) return;
  // A client that only moves gets no WM_SIZE, and one already in place is not touched at all. The
  // client is given the whole area, whatever decorations are listed.
  const bool resized = place.Width() != area.Width() || place.Height() != area.Height();
  client->SetWindowPos(area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);
  if (resized) SendMessage(client, WM_SIZE, SIZE_RESTORED, MakeSizeLParam({area.Width(), area.Height()}));
}

intptr_t TDecoratedFrame::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  const intptr_t answer = TFrameWindow::WindowProc(msg, wparam, lparam);
  // The frame's own handling of WM_SIZE comes first; Layout then fits the client, and the answer
  // stays the frame's.
  if (msg == WM_SIZE) Layout();
  return answer;
}

bool TDecoratedFrame::PreProcessMsg(const Message& msg) {
  if (msg.msg != WM_KEYDOWN && msg.msg != WM_SYSKEYDOWN) return false;
  const std::vector<TAccelerator>* table =
      Attr.AccelTable && GetModule() ? GetModule()->LoadAccelerators(static_cast<uint32_t>(Attr.AccelTable)) : nullptr;
  if (!table) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  for (const TAccelerator& accelerator : *table) {
    // The Ctrl state must match exactly: an entry without Ctrl is passed over while Ctrl is held.
    if (accelerator.key != static_cast<uint32_t>(msg.wparam) || accelerator.ctrl != ctrl) continue;
    const bool enabled = IsCommandEnabled(accelerator.command);
    // Brings the graying of matching entries directly inside the menu bar's popups up to date with
    // the enabler's answer.
    for (TMenu::Item& item : _menu.Items)
      if (item.popup)
        if (TMenu::Item* entry = item.popup->FindCommand(accelerator.command)) entry->grayed = !enabled;
    if (enabled) SendMessage(this, WM_COMMAND, accelerator.command, 0);
    // The key is consumed even when its command is disabled, so it does not go on as an ordinary
    // key.
    return true;
  }
  return false;
}

void ResizeWindow(TWindowEx& window, int32_t width, int32_t height) {
  MINMAXINFO info{};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME),
                         GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME)};
  // The window may change the limits while handling this message, so clamping has to wait until it
  // returns.
  SendMessage(&window, WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
  // std::clamp needs an upper bound no lower than the lower one. If the window cuts the maximum to
  // 100 while the minimum is 136, the inner max makes both 136.
  width = std::clamp(width, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  height = std::clamp(height, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  window.SetWindowPos(window.Attr.X, window.Attr.Y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  const TRect client = window.GetClientRect();
  SendMessage(&window, WM_SIZE, SIZE_RESTORED, MakeSizeLParam({client.Width(), client.Height()}));
}

void TDecoratedFrame::AssignMenu(const TMenu& menu) {
  // `_assigned` stays as given, while `_menu` is the live copy whose entries get grayed.
  // RestoreMenu copies over `_menu` in place, so the address handed to SetMenu still holds.
  _assigned = menu;
  _menu = menu;
  SetMenu(&_menu);
}

void TDecoratedFrame::RestoreMenu() {
  ++RestoredMenus;
  _menu = _assigned;
}

bool TMDIClient::PreProcessMsg(const Message& msg) {
  if ((msg.msg != WM_KEYDOWN && msg.msg != WM_SYSKEYDOWN) || GetKeyState(VK_CONTROL) >= 0) return false;
  const auto key = static_cast<uint32_t>(msg.wparam);
  if (key == VK_F4) {
    if (TMDIChild* closing = ActiveChild) {
      // Asked before Destroy, while the closing child is still listed and its successor can be
      // found. A lone child is its own successor, hence the null that follows.
      ActiveChild = NextChild();
      if (ActiveChild == closing) ActiveChild = nullptr;
      closing->Destroy(IDCANCEL);
    }
    // Ctrl+F4 is consumed even when no child is active.
    return true;
  }
  if (key == VK_F6 || key == VK_TAB) {
    ActiveChild = NextChild();
    return true;
  }
  return false;
}

TMDIChild* TMDIClient::NextChild() const {
  std::vector<TMDIChild*> children;
  for (TWindow* w : CreatedChildren(this))
    if (auto* child = dynamic_cast<TMDIChild*>(w)) children.push_back(child);
  if (children.empty()) return nullptr;
  auto it = std::find(children.begin(), children.end(), ActiveChild);
  // Wraps round: after the last child comes the first, which is also the answer when the active
  // child is null or not listed.
  return (it == children.end() || ++it == children.end()) ? children.front() : *it;
}

}  // namespace OWL

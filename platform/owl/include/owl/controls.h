// Windows with attributes, controls and drawing records of the headless class
// library. A window keeps its styles, geometry, invalidations and the
// messages it receives; a list box keeps its rows; drawing goes to a
// recording device context or into bitmaps held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "owl/gdi.h"
#include "owl/window.h"

// Window styles.
enum : uint32_t {
  WS_CHILD = 0x40000000,
  WS_VISIBLE = 0x10000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_BORDER = 0x00800000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_TABSTOP = 0x00010000,
  WS_EX_NOPARENTNOTIFY = 0x00000004,
  LBS_NOTIFY = 0x0001,
  LBS_SORT = 0x0002,
  LBS_OWNERDRAWFIXED = 0x0010,
  LBS_OWNERDRAWVARIABLE = 0x0020,
  LBS_HASSTRINGS = 0x0040,
  LBS_NOINTEGRALHEIGHT = 0x0100,
};

// Messages, notifications and keys.
enum : uint32_t {
  WM_SIZE = 0x0005,
  // The first parameter: the window that lost the focus, or that gets it.
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETREDRAW = 0x000B,
  // Headless, the first parameter carries the device context to paint on:
  // one over the window's parent's client area, where the window lies at its
  // place (Attr).
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  // The first parameter carries the device context to erase on; the answer
  // is non-zero when the window erased its background.
  WM_ERASEBKGND = 0x0014,
  // Owner drawing: sent to the control's parent, the second parameter
  // pointing at the structure below that names the control (CtlID).
  WM_DRAWITEM = 0x002B,
  WM_MEASUREITEM = 0x002C,
  WM_DELETEITEM = 0x002D,
  // The font (a TFont*) in the first parameter, redrawn when the second is
  // non-zero; WM_GETFONT answers the font given (0 for none).
  WM_SETFONT = 0x0030,
  WM_GETFONT = 0x0031,
  WM_COMPAREITEM = 0x0039,
  WM_GETDLGCODE = 0x0087,
  // A push button's style in the first parameter: BS_DEFPUSHBUTTON gives it
  // the default look, BS_PUSHBUTTON the plain one.
  BM_SETSTYLE = 0x00F4,
  BS_PUSHBUTTON = 0,
  BS_DEFPUSHBUTTON = 1,
  WM_KEYDOWN = 0x0100,
  WM_SYSKEYDOWN = 0x0104,
  WM_COMMAND = 0x0111,
  // The first parameter is the timer's id.
  WM_TIMER = 0x0113,
  // The scroll request (SB_...) in the first parameter's low word, the thumb
  // position in its high word.
  WM_VSCROLL = 0x0115,
  WM_INITMENU = 0x0116,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  // Sent to the window losing the mouse capture (OWL::SetCapture,
  // OWL::ReleaseCapture), the window getting it in the second parameter
  // (null when none does).
  WM_CAPTURECHANGED = 0x0215,
  // The keys and buttons held during a mouse message (its first parameter).
  MK_LBUTTON = 0x0001,
  // The left mouse button as a key of the keyboard state (OWL::GetKeyState).
  VK_LBUTTON = 0x01,
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  DLGC_WANTARROWS = 0x0001,
  VK_RETURN = 0x0D,
  VK_TAB = 0x09,
  VK_CONTROL = 0x11,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F4 = 0x73,
  VK_F6 = 0x75,
  SWP_NOZORDER = 0x0004,
  SWP_NOACTIVATE = 0x0010,
};

// Scroll requests.
enum : int32_t {
  SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7,
};

// Owner drawing: actions and item states.
enum : uint32_t { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4, ODS_SELECTED = 1, ODS_FOCUS = 0x10 };

// Background modes of a device context and text formats.
enum : int32_t { TRANSPARENT = 1, OPAQUE = 2 };
enum : uint32_t { DT_SINGLELINE = 0x0020, DT_CALCRECT = 0x0400 };

namespace OWL {

// The system colours of the headless display (0x00BBGGRR).
constexpr TColor kLtMagenta = 0x00FF00FF;
constexpr TColor kGray = 0x00808080;
constexpr TColor kLtGray = 0x00C0C0C0;
constexpr TColor kBlack = 0x00000000;
constexpr TColor kSysWindow = 0x00FFFFFF;
constexpr TColor kSysWindowText = 0x00000000;
constexpr TColor kSysHighlight = 0x00D77800;
constexpr TColor kSysHighlightText = 0x00FFFFFE;

// Keyboard state (a key is held when set) and cursor position on the screen.
void SetKeyDown(uint32_t key, bool down);
int16_t GetKeyState(uint32_t key);  // high bit set when held
void SetCursorPos(TPoint screen);
TPoint GetCursorPos();
// The system cursor shown (IDC_ARROW at first): making one current answers
// the one it replaced; the latest changes are recorded in order (the older
// half goes once 512 are kept).
constexpr int32_t IDC_ARROW = 32512;
constexpr int32_t IDC_WAIT = 32514;
int32_t SetCurrentCursor(int32_t id);
int32_t GetCurrentCursor();
const std::vector<int32_t>& CursorChanges();
void ClearCursorChanges();
struct TWindowAttr {
  uint32_t Style = WS_CHILD | WS_VISIBLE;
  uint32_t ExStyle = 0;
  int32_t X = 0, Y = 0, W = 0, H = 0;
  // The control id of a child window (0: none).
  int32_t Id = 0;
  // The accelerator table of the window's module that the window translates
  // its keys with (0: none).
  int32_t AccelTable = 0;
};

struct TFont;

// One drawing operation as the recording device context keeps it.
struct DrawOp {
  // "FillRect", "TextOut", "DrawText", "BitBlt", "StretchBlt",
  // "DrawFocusRect", "FrameRect"
  std::string op;
  TRect rect;      // target rectangle (a text's place in left/top)
  TColor color = 0;
  std::string text;
  TPoint source;   // BitBlt: source point in the bitmap
  TSize picture;   // StretchBlt: the size of the bitmap drawn
  // The face of the font selected when a text was drawn ("" for the
  // system's), and whether it was drawn transparently (TRANSPARENT).
  std::string font;
  bool transparent = false;
};

// A window with attributes: styles, place and size, invalidations, redraw
// switch, font, what is drawn on it outside its painting, and the messages
// it is sent.
class TWindowEx : public TWindow {
 public:
  explicit TWindowEx(TWindow* parent, const char* title = nullptr, TModule* module = nullptr)
      : TWindow(parent, title, module) {}

  TWindowAttr Attr;
  TRect GetClientRect() const { return {0, 0, Attr.W, Attr.H}; }
  TRect GetWindowRect() const { return {Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H}; }
  // The window's origin on the screen (its place added to its parents').
  TPoint ScreenOrigin() const;
  TPoint ScreenToClient(TPoint screen) const;
  void SetWindowPos(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);
  uint32_t LastPosFlags() const { return _pos_flags; }
  bool IsWindowVisible() const { return IsCreated() && (Attr.Style & WS_VISIBLE); }
  // The window's cursor: a cursor resource of a module.
  void SetCursor(TModule* module, int32_t id) {
    _cursor_module = module;
    _cursor = id;
  }
  int32_t CursorId() const { return _cursor; }
  TModule* CursorModule() const { return _cursor_module; }
  // Invalidation (counted): the whole client area, or a part of it, is to be
  // painted again; painting it (UpdateWindow, or the application's loop
  // running dry) takes away what was drawn there outside the window's
  // painting (ScreenDrawing).
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& rect, bool erase = true);
  int32_t Invalidations() const { return _invalidations; }
  // Paints the invalid part of the window now (nothing when none).
  void UpdateWindow();
  bool RedrawOn() const { return _redraw; }
  // What was drawn on the client area through a device context of the
  // window (TClientDC) and is still seen.
  const std::vector<DrawOp>& ScreenDrawing() const { return _screen; }
  // The window's font (WM_SETFONT, WM_GETFONT; not owned): null until one
  // is given.
  void SetWindowFont(TFont* font, bool redraw = true);
  TFont* GetWindowFont();

  // A message sent to the window: its response table. A class answers the
  // messages of its own table and hands the others to its base's
  // WindowProc; this one, the class library's, records every message and
  // gives the default processing (owl/routing.cpp):
  // - WM_SETFONT and WM_GETFONT keep and answer the window's font;
  // - WM_ERASEBKGND fills the client area on the device context given with
  //   the window's background colour, when it has one (answer 1);
  // - WM_COMMAND: a command (no control's window in the second parameter,
  //   no notification code) goes to EvCommand; a control's notification
  //   first to the control's own table (its EvNotify), then to this
  //   window's (EvChildNotify);
  // - WM_CLOSE to EvClose, WM_TIMER to EvTimer;
  // - the owner-draw messages of a child control to that control, whose
  //   class answers them (a list box through its MeasureItem, DrawItem,
  //   CompareItem and DeleteItem);
  // - WM_SETREDRAW switches drawing on or off.
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  const std::vector<Message>& Received() const { return _received; }
  // A control's own table for the notifications it sends its parent; true
  // when it handled the notification. None by default.
  virtual bool EvNotify(uint32_t notifyCode) {
    (void)notifyCode;
    return false;
  }
  // This window's table for its children's notifications; true when
  // handled. By default a button's click (BN_CLICKED) is the command of the
  // button's id, and nothing else is handled.
  virtual bool EvChildNotify(int32_t id, uint32_t notifyCode);
  // The close box or a WM_CLOSE posted to the window: the window is
  // destroyed.
  virtual void EvClose() { Destroy(); }
  virtual void EvTimer(uint32_t timerId) { (void)timerId; }
  // The window's command enablers: what `ce` says of its command. None by
  // default.
  virtual void EvCommandEnable(TCommandEnabler& ce) { (void)ce; }
  // What the window's enablers say of command `id` now: whether it is
  // enabled, whether it is checked (a command none of them speaks of is
  // enabled and unchecked).
  bool IsCommandEnabled(int32_t id);
  bool IsCommandChecked(int32_t id);
  // The window's look at a message before it is dispatched: a key of the
  // window's loaded accelerator table gives its command (WM_COMMAND to the
  // window) and is consumed; nothing else is.
  bool PreProcessMsg(const Message& msg) override;
  // The window's accelerator table (Attr.AccelTable): set, then loaded from
  // the window's module (the window's set-up does it); null until loaded or
  // when the module has no such table.
  void SetAcceleratorTable(int32_t id) { Attr.AccelTable = id; }
  void LoadAcceleratorTable();
  const std::vector<TAccelerator>* Accelerators() const { return _accelerators; }
  // Window timers (owl/message_loop.h): WM_TIMER with `id` every `elapse`
  // milliseconds of the time that passes; false without a native window.
  bool SetTimer(uint32_t id, uint32_t elapse);
  void KillTimer(uint32_t id);
  bool TimerRunning(uint32_t id) const;
  // Moves the window's created children by (dx, dy) pixels, as scrolling
  // its contents does.
  void ScrollWindow(int32_t dx, int32_t dy);

 private:
  uint32_t _pos_flags = 0;
  friend class TClientDC;
  TModule* _cursor_module = nullptr;
  int32_t _cursor = 0;
  bool _redraw = true;
  int32_t _invalidations = 0;
  // The part to paint again (empty: none).
  TRect _invalid{};
  std::vector<DrawOp> _screen;
  TFont* _font = nullptr;
  std::vector<Message> _received;
  const std::vector<TAccelerator>* _accelerators = nullptr;
};

// Sends a message to a window (answered by TWindowEx windows, 0 otherwise).
intptr_t SendMessage(TWindow* target, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
// The application's message loop given a message for `target` (a key for
// the window with the keyboard focus, a menu's command for its frame): the
// target, then each of its parents in turn, pre-processes it
// (PreProcessMsg); the first that answers true consumes it, else it is sent
// to the target.
void ProcessKeyMessage(TWindow* target, const Message& msg);
// The second parameter of a mouse message: the pointer's place in the
// window's client area, x in the low word, y in the high word, each a signed
// 16-bit value.
inline intptr_t MakePointLParam(const TPoint& point) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(point.y)) << 16) |
                               static_cast<uint16_t>(point.x));
}
inline TPoint PointFromLParam(intptr_t lparam) {
  const auto bits = static_cast<uint32_t>(lparam);
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}
// The second parameter of WM_SIZE: the client area's width in the low word,
// its height in the high word.
inline intptr_t MakeSizeLParam(const TSize& size) {
  return static_cast<intptr_t>((static_cast<uint32_t>(size.cy) & 0xFFFF) << 16 |
                               (static_cast<uint32_t>(size.cx) & 0xFFFF));
}
inline TSize SizeFromLParam(intptr_t lparam) {
  const auto bits = static_cast<uint32_t>(lparam);
  return {static_cast<int32_t>(bits & 0xFFFF), static_cast<int32_t>(bits >> 16)};
}
// The mouse moved to `point` of `window`'s client area: WM_MOUSEMOVE goes to
// the window holding the capture, the point in that window's client area,
// else to `window` (headless: no child window under the point is looked for).
// MouseInput (owl/user_input.h) does the same for every mouse message.
void MoveMouse(TWindowEx* window, const TPoint& point);
// The WM_COMMAND parameters of a control notification.
inline intptr_t MakeCommandWParam(int32_t id, uint32_t code) {
  return static_cast<intptr_t>((static_cast<uint32_t>(code) << 16) | (static_cast<uint32_t>(id) & 0xFFFF));
}
// A frame window and its client window; MDI child windows.
class TFrameWindow : public TWindowEx {
 public:
  using TWindowEx::TWindowEx;
  TWindowEx* GetClientWindow() const { return _client; }
  void SetClientWindow(TWindowEx* client) { _client = client; }
  // The frame's large and small icons: an icon group of a module; false
  // when the module has no such icon.
  bool SetIcon(TModule* module, int32_t id);
  bool SetIconSm(TModule* module, int32_t id);
  struct Icon {
    TModule* module = nullptr;
    int32_t id = 0;
  };
  const Icon& GetIcon() const { return _icon; }
  const Icon& GetIconSm() const { return _icon_sm; }
  // A command (WM_COMMAND from a menu, a button or an accelerator) that the
  // frame does not handle goes on to its client window.
  void EvCommand(int32_t id) override;
  // The command enablers along the frame's command chain: the frame's own,
  // then its client window's; what the commands' menu entries, tool-bar
  // buttons and accelerators follow.
  void EvCommandEnable(TCommandEnabler& ce) override;

 private:
  // `icon` becomes icon group `id` of `module` when the module has it.
  static bool Take(Icon& icon, TModule* module, int32_t id);
  TWindowEx* _client = nullptr;
  Icon _icon, _icon_sm;
};
class TMDIChild : public TWindowEx {
 public:
  using TWindowEx::TWindowEx;
};

// The screen of the headless display.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// A device context that records what is drawn on it, with the font
// selected into it and its background mode. Texts measure kCharWidth pixels
// a character and kTextHeight high, whatever the font.
class TRecordingDC : public HDC__ {
 public:
  static constexpr int32_t kCharWidth = 7;
  static constexpr int32_t kTextHeight = 13;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;
  int32_t GetDeviceCaps(int32_t index) const override;
  TSize GetTextExtent(const std::string& text) const;
  void SetTextColor(TColor c) { _text_color = c; }
  // The font texts are drawn in from now on.
  void SelectObject(const TFont& font);
  // TRANSPARENT or OPAQUE (the default); answers the previous mode.
  int32_t SetBkMode(int32_t mode);
  // Draws `text` in `rect` (DT_SINGLELINE: on one line, from its top left);
  // with DT_CALCRECT draws nothing and makes `rect` as large as the text,
  // from its top left.
  void DrawText(const std::string& text, TRect& rect, uint32_t format);
  void FillRect(const TRect& r, TColor c) { Record("FillRect", r, c); }
  void FrameRect(const TRect& r, TColor c) { Record("FrameRect", r, c); }
  void DrawFocusRect(const TRect& r) { Record("DrawFocusRect", r, 0); }
  void BitBlt(const TRect& dest, const TBitmap& src, TPoint from);
  bool StretchBitmap(const TRect& dest, const TBitmap& bitmap) override;
  std::vector<DrawOp> ops;
  // The pixels copied by BitBlt, the destination's size.
  std::unique_ptr<TBitmap> surface;

 private:
  DrawOp& Record(const char* op, const TRect& rect, TColor color, const std::string& text = {});
  TColor _text_color = 0;
  std::string _font;
  int32_t _bk_mode = OPAQUE;
};

// A device context over a window's client area, outside its painting: what
// is drawn on it is seen on the window (TWindowEx::ScreenDrawing) once the
// context is released, until that part of the window is painted again.
class TClientDC : public TRecordingDC {
 public:
  explicit TClientDC(TWindowEx& window) : _window(window) {}
  ~TClientDC() override;
  TClientDC(const TClientDC&) = delete;
  TClientDC& operator=(const TClientDC&) = delete;

 private:
  TWindowEx& _window;
};

// A list box: rows of text with item data, one selected row, rows stacked
// from the top with the heights the owner measures. A row is measured once,
// as it is inserted (MeasureItem); the list keeps the rows' heights and
// places, and renews the places from the first row that changed when they
// are next read: finding a row's place, the row under a point or the rows to
// paint measures nothing.
struct MEASUREITEMSTRUCT {
  int32_t itemID;
  int32_t itemHeight;
  int32_t CtlID = 0;
};
struct DRAWITEMSTRUCT {
  int32_t itemID;
  uint32_t itemAction;
  uint32_t itemState;
  HDC hDC;
  TRect rcItem;
  uintptr_t itemData;
  int32_t CtlID = 0;
};
struct COMPAREITEMSTRUCT {
  int32_t CtlID;
  int32_t itemID1;
  uintptr_t itemData1;
  int32_t itemID2;
  uintptr_t itemData2;
};
struct DELETEITEMSTRUCT {
  int32_t CtlID;
  int32_t itemID;
  uintptr_t itemData;
};

class TListBox : public TWindowEx {
 public:
  static constexpr int32_t LB_ERR = -1;
  TListBox(TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, TModule* module = nullptr);
  // Bound to control `resId` of a dialog.
  TListBox(TWindow* parent, int32_t resId, TModule* module = nullptr);
  ~TListBox() override;

  int32_t GetId() const { return Attr.Id; }
  int32_t GetCount() const { return static_cast<int32_t>(_rows.size()); }
  int32_t AddString(const std::string& text);
  // Inserts at `index` (-1 appends); LB_ERR past the end.
  int32_t InsertString(const std::string& text, int32_t index);
  // The remaining row count, LB_ERR for a bad index. A list scrolled past
  // its new last page shows its last page.
  int32_t DeleteString(int32_t index);
  void ClearList();
  // Copies row `index`'s text (at most size - 1 characters); its length or LB_ERR.
  int32_t GetString(char* buf, int32_t size, int32_t index) const;
  // The length of row `index`'s text, or LB_ERR.
  int32_t GetStringLen(int32_t index) const;
  uintptr_t GetItemData(int32_t index) const;
  int32_t SetItemData(int32_t index, uintptr_t data);
  int32_t GetSelIndex() const { return _sel; }
  int32_t SetSelIndex(int32_t index);
  // The row's rectangle in client coordinates, the rows scrolled above the
  // top one above the client area; LB_ERR for a bad index.
  int32_t GetItemRect(int32_t index, TRect& rect) const;
  // The row whose band of the client area holds height `y` (the rows
  // scrolled above the top one lie above the client area), whatever the
  // point's x; -1 when none.
  int32_t RowAtHeight(int32_t y) const;
  // The first row shown at the top of the list.
  int32_t GetTopIndex() const { return _top; }

  // Owner drawing, reached by the owner-draw messages (the parent hands them
  // to the list): a row's height (asked once for each row inserted), a row
  // drawn, which of two rows comes first in a sorted list (negative, 0 or
  // positive), a row deleted. Nothing by default (every row is 0 high and
  // rows compare equal).
  virtual void MeasureItem(MEASUREITEMSTRUCT& m) { (void)m; }
  virtual void DrawItem(DRAWITEMSTRUCT& d) { (void)d; }
  virtual int32_t CompareItem(COMPAREITEMSTRUCT& c) {
    (void)c;
    return 0;
  }
  virtual void DeleteItem(DELETEITEMSTRUCT& d) { (void)d; }
  // WM_PAINT (the device context over the parent's client area, the list at
  // its place): the rows in view, from the top row shown down to the list's
  // bottom edge, each drawn by the list's owner (WM_DRAWITEM to the parent,
  // which hands it back to the list), the selected row with the focus. The
  // rows out of view are not drawn.
  void PaintRows(HDC dc);

  // Mouse, key and scroll handling; the defaults select the row under the
  // point (the list taking the keyboard focus) and notify the parent as the
  // system list does; a double click notifies it, a release ends the press;
  // a move with the left button held (MK_LBUTTON) selects the row under the
  // pointer while the press that holds it went through the default handling
  // and hit a row (a press a derived list keeps for itself, on a check mark
  // or in a margin, leaves the selection where it is). The keys move the selection (Up, Down, Page Up, Page Down by
  // the rows shown less one, Home, End) and notify its change. A scroll
  // request moves the top row shown (by one row, by the rows shown, to the
  // first or the last page, to the thumb's row). WM_KEYDOWN reaches
  // EvKeyDown; WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK and
  // WM_MOUSEMOVE reach EvLButtonDown, EvLButtonUp, EvLButtonDblClk and
  // EvMouseMove with the point of their second parameter (MakePointLParam);
  // WM_VSCROLL reaches EvVScroll, WM_CAPTURECHANGED EvCaptureChanged (the
  // list lost the mouse capture; nothing by default).
  virtual void EvLButtonDown(uint32_t modKeys, const TPoint& point);
  virtual void EvLButtonUp(uint32_t modKeys, const TPoint& point);
  virtual void EvLButtonDblClk(uint32_t modKeys, const TPoint& point);
  virtual void EvMouseMove(uint32_t modKeys, const TPoint& point);
  virtual void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
  virtual void EvVScroll(uint32_t scrollCode, uint32_t thumbPos, HWND hWndCtl);
  virtual void EvCaptureChanged(HWND gaining) { (void)gaining; }
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;

 private:
  void Notify(uint32_t code);
  // The row under a point of the client area, -1 when none.
  int32_t RowAt(const TPoint& point) const;
  // The number of rows the list shows at once (at least 1).
  int32_t RowsShown() const;
  // The distance from the first row's top to row `index`'s (`index` up to
  // the row count), the places renewed first when rows changed.
  int32_t TopOf(int32_t index) const;
  // The places from row `index` on are to be renewed.
  void RowsChangedFrom(int32_t index);
  struct Row {
    std::string text;
    uintptr_t data = 0;
    int32_t height = 0;
  };
  std::vector<Row> _rows;
  int32_t _sel = -1;
  int32_t _top = 0;
  // The default handling took the press that holds the button (the press
  // counted `_tracked_press`): moves select.
  bool _tracking = false;
  uint64_t _tracked_press = 0;
  // _tops[i]: the height of the rows before row i; the first `_tops_valid`
  // entries are up to date.
  mutable std::vector<int32_t> _tops{0};
  mutable size_t _tops_valid = 1;
};

// The rows that list boxes have measured (MeasureItem called by the list for
// a row) since the process started: the work a list box's owner is asked
// for, which finding places, hits and rows to paint never adds to.
int64_t RowsMeasured();

// The rows of list boxes visited since the process started: one for each
// row read, written, placed, inserted or deleted through the list's
// operations (GetString, GetStringLen, GetItemData, SetItemData,
// GetItemRect, InsertString, DeleteString), one for each row an insertion
// or a deletion moves (the rows below it, which move down or up by one),
// and every row a ClearList empties. A scan, a search, an erase or a
// re-listing of the rows adds as many rows as it goes through, and rows
// inserted or deleted one at a time above many others add those others
// each time; the list's own finding of the row under a point and of the
// rows to paint adds only the rows it hands on. Counting costs nothing that
// grows with the list.
int64_t RowsVisited();

}  // namespace OWL

namespace OWL {

class TButton;
class TStatic;

// A dialog made from a template: its caption and its controls' places in
// dialog units (mapped to pixels with base units of 6 x 13). The dialog's
// push-button objects get their windows with the dialog's; while the
// application is idle each takes the enabled state that the dialog's
// command enabler of its id gives (a button no enabler speaks of keeps its
// state), and a click on one reaches the dialog as its command
// (owl/user_input.h: ClickButton).
class TDialog : public TWindowEx {
 public:
  TDialog(TWindow* parent, int32_t resId, TModule* module = nullptr)
      : TWindowEx(parent, nullptr, module), _res(resId) {}
  ~TDialog() override;
  bool Create() override;
  bool IdleAction(int32_t idleCount) override;
  // The dialog's own commands: OK and Cancel.
  void EvCommand(int32_t id) override;
  int32_t GetResId() const { return _res; }
  static TRect MapDialogRect(const TRect& du) {
    return {du.left * 6 / 4, du.top * 13 / 8, du.right * 6 / 4, du.bottom * 13 / 8};
  }
  // The template's size and a control's place, in dialog units.
  void SetTemplateSize(int32_t w, int32_t h);
  void DefineControl(int32_t id, const TRect& du) { _controls[id] = du; }
  // The dialog made from `dialog`: its caption, its place and size, and its
  // controls' places, hidden or disabled as the template starts them. The
  // template's labels (statics of id -1) become static controls of the
  // dialog, children it owns, with their texts and places; they get their
  // windows with the dialog's. A push-button object over one of the
  // template's buttons shows that button's caption (its window text), unless
  // it was given a text of its own.
  void UseTemplate(const TDialogTemplate& dialog);
  // A control's rectangle in pixels (empty when the template lacks it).
  TRect GetControlRect(int32_t id) const;
  // The window object of control `id` takes the place the template gives it.
  void PlaceControl(TWindowEx& control, int32_t id);
  std::string Caption;
  // The transfer buffer (not owned; null: none): the data of the children
  // whose transfer is enabled, one after the other in the order the
  // children came to the dialog. The set-up writes it into the controls.
  void SetTransferBuffer(void* buffer) { _transfer_buffer = buffer; }
  void* GetTransferBuffer() const { return _transfer_buffer; }
  void TransferData(TTransferDirection direction);
  void SetupWindow() override;
  virtual void CmOk() { Destroy(IDOK); }
  virtual void CmCancel() { Destroy(IDCANCEL); }
  void EvClose() override { Destroy(IDCANCEL); }
  void CloseWindow(int32_t retval) { Destroy(retval); }

 private:
  // The push-button objects made on the dialog: its children that are buttons.
  std::vector<TButton*> PushButtons() const;
  int32_t _res;
  std::map<int32_t, TRect> _controls;
  std::vector<std::unique_ptr<TStatic>> _labels;
  // The captions of the template's push buttons, by id.
  std::map<int32_t, std::string> _captions;
  void* _transfer_buffer = nullptr;
};

// A static text of a dialog with a text limit (its terminating zero
// included; 0 for none). Its transfer data is its text in `textLimit` bytes.
class TStatic : public TWindowEx {
 public:
  TStatic(TWindow* parent, int32_t resId, uint32_t textLimit, TModule* module = nullptr)
      : TWindowEx(parent, nullptr, module), _id(resId), _limit(textLimit) {}
  void SetText(const char* text) {
    _text = text ? text : "";
    if (_limit) _text = _text.substr(0, _limit - 1);
  }
  const std::string& GetText() const { return _text; }
  int32_t GetId() const { return _id; }
  uint32_t GetTextLimit() const { return _limit; }
  uint32_t Transfer(void* buffer, TTransferDirection direction) override;

 private:
  int32_t _id;
  uint32_t _limit;
  std::string _text;
};

// A push button of a dialog; its rectangle is the template's. Its enabled
// and shown states are those of the dialog's control `resId`.
class TButton : public TWindowEx {
 public:
  TButton(TDialog* parent, int32_t resId);
  int32_t GetId() const { return Attr.Id; }
  TRect GetPlace() const { return _dialog ? _dialog->GetControlRect(GetId()) : TRect{}; }

 private:
  TDialog* _dialog;
};

// A progress bar: a value inside a range, shown with a printf-like format
// ("%d%%" shows "23%").
class TGauge : public TWindowEx {
 public:
  TGauge(TWindow* parent, const char* format, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
         bool horizontal, int32_t margin);
  void SetRange(int32_t min, int32_t max) {
    _min = min;
    _max = max;
  }
  void SetValue(int32_t value) { _value = value; }
  int32_t GetValue() const { return _value; }
  int32_t GetMin() const { return _min; }
  int32_t GetMax() const { return _max; }
  int32_t GetId() const { return _id; }
  bool IsHorizontal() const { return _horizontal; }
  int32_t GetMargin() const { return _margin; }
  // What the bar shows: its format filled with its value.
  std::string Shown() const;

 private:
  std::string _format;
  int32_t _id, _min = 0, _max = 100, _value = 0;
  bool _horizontal;
  int32_t _margin;
};

// A window's scroller: units in pixels, a range and a position in units.
class TScroller {
 public:
  TScroller(TWindowEx* window, int32_t xUnit, int32_t yUnit, int32_t xRange, int32_t yRange)
      : Window(window), XUnit(xUnit), YUnit(yUnit), XRange(xRange), YRange(yRange) {}
  virtual ~TScroller() = default;
  // New ranges; a position past them scrolls back inside.
  void SetRange(int32_t xRange, int32_t yRange);
  // Recomputes the scroll bars' ranges from the window's size.
  void SetSBarRange() { ++SBarRangeSets; }
  // Scroll requests (SB_...), the thumb position for a thumb request.
  void VScroll(int32_t code, int32_t thumb);
  void HScroll(int32_t code, int32_t thumb);
  // Scrolls to a position (kept within the ranges), or by units from the
  // current one: the window's contents move by the units' pixels.
  void ScrollTo(int32_t x, int32_t y);
  void ScrollBy(int32_t dx, int32_t dy) { ScrollTo(XPos + dx, YPos + dy); }
  TWindowEx* Window;
  int32_t XUnit, YUnit, XRange, YRange;
  int32_t XPos = 0, YPos = 0;
  int32_t SBarRangeSets = 0;

 private:
  static int32_t Step(int32_t code, int32_t pos, int32_t range, int32_t page);
};

}  // namespace OWL

namespace OWL {

// A logical font as a window is given it.
struct TFont {
  std::string face;
  int32_t height = 0;
  int32_t weight = 400;
  bool italic = false, underline = false, strikeout = false;
  uint8_t charset = 0;          // ANSI_CHARSET
  uint8_t out_precision = 0;    // OUT_CHARACTER_PRECIS is 2
  uint8_t clip_precision = 0;   // CLIP_DEFAULT_PRECIS
  uint8_t quality = 0;          // PROOF_QUALITY is 2
  uint8_t pitch_and_family = 0; // VARIABLE_PITCH | FF_SWISS is 0x22
};

}  // namespace OWL

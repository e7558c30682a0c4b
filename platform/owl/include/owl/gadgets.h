// Gadget windows of the headless class library: tool bars holding buttons,
// separators and controls; the combo box; the decorated frame with its
// decorations, menu and status bar; MDI frames; system metrics and the
// shell's document opening (recorded, nothing is started).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/message_loop.h"

enum : uint32_t {
  CBS_DROPDOWN = 0x0002,
  CBS_DROPDOWNLIST = 0x0003,
  CBS_SORT = 0x0100,
  CBN_SELCHANGE = 1,
  CBN_KILLFOCUS = 4,
  WS_MINIMIZEBOX = 0x00020000,
  WS_MAXIMIZEBOX = 0x00010000,
  WM_GETMINMAXINFO = 0x0024,
  SWP_NOOWNERZORDER = 0x0200,
  SC_MINIMIZE = 0xF020,
  SW_HIDE = 0,
  SW_SHOWMAXIMIZED = 3,
  SW_SHOW = 5,
  SW_SHOWNA = 8,
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CXMINTRACK = 34,
  SM_CYMINTRACK = 35,
  SIZE_RESTORED = 0,
};

namespace OWL {

// System metrics of the headless display; the screen size and the scroll
// bars' size (17 pixels by default) can be changed by tests.
int32_t GetSystemMetrics(int32_t index);
void SetScreenSize(int32_t width, int32_t height);
constexpr int32_t kScrollBarSize = 17;
void SetScrollBarSize(int32_t verticalWidth, int32_t horizontalHeight);
constexpr int32_t kFrameBorder = 4;

// The font of a gadget window.
struct TGadgetWindowFont {
  explicit TGadgetWindowFont(int32_t pointSize = 10, bool bold = false, bool italic = false)
      : PointSize(pointSize), Bold(bold), Italic(italic) {}
  int32_t PointSize;
  bool Bold, Italic;
};

class TGadgetWindow;

// One gadget of a gadget window.
class TGadget {
 public:
  explicit TGadget(int32_t id = 0) : _id(id) {}
  virtual ~TGadget() = default;
  int32_t GetId() const { return _id; }
  TGadgetWindow* GetGadgetWindow() const { return _window; }
  void SetGadgetWindow(TGadgetWindow* w) { _window = w; }
  bool GetEnabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }
  // Asks the window's command enabler for this gadget's command; nothing for
  // gadgets without a command.
  virtual void CommandEnable() {}
  // Told once the gadget is in its window.
  virtual void Inserted() {}

 private:
  int32_t _id;
  TGadgetWindow* _window = nullptr;
  bool _enabled = true;
};

class TButtonGadget : public TGadget {
 public:
  enum TType { Command, Exclusive, NonExclusive };
  enum TState { Up, Down, Indeterminate };
  TButtonGadget(int32_t bitmapId, int32_t id, TType type = Command, bool enabled = false, TState state = Up,
                bool repeat = false)
      : TGadget(id), Bitmap(bitmapId), Type(type), State(state), Repeat(repeat) {
    SetEnabled(enabled);
  }
  void CommandEnable() override;
  int32_t Bitmap;
  TType Type;
  TState State;
  bool Repeat;
};

class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int32_t size = 6, int32_t id = 0, bool showSeparator = true)
      : TGadget(id), Size(size), ShowSeparator(showSeparator) {}
  int32_t Size;
  bool ShowSeparator;
};

// A control inside a gadget window; the gadget owns the control. Inserted,
// the control becomes a child of the gadget window and its window is made
// with the gadget window's (at once when that one is made already).
class TControlGadget : public TGadget {
 public:
  enum TBorderStyle { None, Plain, Raised, Recessed, Embossed };
  explicit TControlGadget(TWindowEx& control, TBorderStyle border = None);
  TWindowEx* GetControl() const { return _control.get(); }
  TBorderStyle Border;
  void Inserted() override;
  // Makes the control's window (its set-up runs) unless it has one.
  void CreateControl();

 private:
  std::unique_ptr<TWindowEx> _control;
};

// A window of gadgets tiled in one direction. The command enabler decides,
// for a command id, whether its gadget is enabled (the window that handles
// the commands installs it).
class TGadgetWindow : public TWindowEx {
 public:
  enum TTileDirection { Horizontal, Vertical };
  TGadgetWindow(TWindow* parent, TTileDirection direction, TGadgetWindowFont* font, TModule* module);
  ~TGadgetWindow() override;
  // Appends a gadget at the end; the window owns it.
  void Insert(TGadget& gadget);
  // The window's set-up makes the windows of its controls.
  void SetupWindow() override;
  const std::vector<TGadget*>& Gadgets() const { return _gadgets; }
  TTileDirection Direction;
  TGadgetWindowFont* GetFont() const { return _font.get(); }
  // Shows (5) or hides (0) the window.
  void ShowWindow(int32_t cmd) { Shown = cmd != SW_HIDE; }
  bool Shown = true;
  // Display options of the tool kit (an 8-bit option); 2 gives hints on hover.
  void SetDisplayOption(uint8_t option) { DisplayOption = option; }
  uint8_t DisplayOption = 0;
  std::function<bool(int32_t)> CommandEnabler;

 private:
  std::unique_ptr<TGadgetWindowFont> _font;
  std::vector<TGadget*> _gadgets;
};

class TControlBar : public TGadgetWindow {
 public:
  TControlBar(TWindow* parent, TTileDirection direction = Horizontal, TGadgetWindowFont* font = nullptr,
              TModule* module = nullptr)
      : TGadgetWindow(parent, direction, font, module) {}
};

class TStatusBar : public TGadgetWindow {
 public:
  enum TModeIndicator { SizeGrip = 0x40 };
  TStatusBar(TWindow* parent, int32_t borderStyle, uint32_t modeIndicators, TGadgetWindowFont* font,
             TModule* module)
      : TGadgetWindow(parent, Horizontal, font, module), BorderStyle(borderStyle), ModeIndicators(modeIndicators) {}
  int32_t BorderStyle;
  uint32_t ModeIndicators;
};

// A combo box: entries with item data, one selected entry and an edit text.
// It tells its parent of what its user does (WM_COMMAND with its id, a
// notification code and its window).
class TComboBox : public TWindowEx {
 public:
  TComboBox(TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style,
            uint32_t textLimit, TModule* module = nullptr);
  // Bound to control `resId` of a dialog.
  TComboBox(TWindow* parent, int32_t resId, uint32_t textLimit, TModule* module = nullptr);
  int32_t GetId() const { return Attr.Id; }
  uint32_t GetTextLimit() const { return _limit; }
  int32_t AddString(const std::string& text);
  void ClearList();
  int32_t GetCount() const { return static_cast<int32_t>(_rows.size()); }
  // The entry's text, "" for a bad index.
  std::string GetString(int32_t index) const;
  uintptr_t GetItemData(int32_t index) const;
  void SetItemData(int32_t index, uintptr_t data);
  int32_t GetSelIndex() const { return _sel; }
  // Selects an entry (its text becomes the edit text); -1 clears.
  void SetSelIndex(int32_t index);
  // The edit text; typing it clears the selection.
  const std::string& GetText() const { return _text; }
  void SetText(const std::string& text) { _text = text.substr(0, _limit); }
  void TypeText(const std::string& text);
  // The user picks entry `index` of the drop-down list: it becomes the
  // selection and the parent is told (CBN_SELCHANGE). Nothing for an index
  // outside the list.
  void PickFromList(int32_t index);
  // The first entry after `start` (-1: from the first) that begins with
  // `prefix` without regard to the case of its Windows-1252 letters (é as
  // É, in every locale), searching round to the start; -1 when none.
  int32_t FindString(const std::string& prefix, int32_t start) const;
  // The control's font (WM_SETFONT), redrawn when `redraw`.
  void SetFont(TFont* font, bool redraw = true) {
    Font = font;
    SetWindowFont(font, redraw);
  }
  TFont* Font = nullptr;
  void ShowWindow(int32_t cmd) { Shown = cmd != SW_HIDE; }
  bool Shown = true;

 private:
  struct Row {
    std::string text;
    uintptr_t data = 0;
  };
  uint32_t _limit;
  std::vector<Row> _rows;
  int32_t _sel = -1;
  std::string _text;
};

// A menu: entries with a command id and a text, separators, popups.
class TMenu {
 public:
  struct Item {
    int32_t id = 0;  // 0 for separators and popups
    std::string text;
    bool separator = false;
    bool grayed = false;
    std::shared_ptr<TMenu> popup;
  };
  std::vector<Item> Items;
  TMenu& AddItem(int32_t id, std::string text, bool grayed = false);
  TMenu& AddSeparator();
  TMenu& AddPopup(std::string text, std::shared_ptr<TMenu> popup);
  // Deletes the entry with command `id` (false when there is none).
  bool DeleteCommand(int32_t id);
  Item* FindCommand(int32_t id);
  std::vector<int32_t> CommandIds() const;
};

// A menu descriptor: a menu whose popups fall into six groups (file, edit,
// container, object, window, help), with the module it comes from.
struct TMenuDescr {
  TMenuDescr() = default;
  TMenuDescr(const TMenu& m, int32_t file, int32_t edit, int32_t container, int32_t object, int32_t window,
             int32_t help, TModule* mod)
      : menu(m), groups{file, edit, container, object, window, help}, module(mod) {}
  TMenu menu;
  int32_t groups[6] = {0, 0, 0, 0, 0, 0};
  TModule* module = nullptr;
  int32_t merges = 0;
  // Takes the other descriptor's groups into this one.
  void Merge(const TMenuDescr& other);
};

// A decorated frame: decorations inserted at its edges, a menu and a
// layout; a show state asked for before the window exists. A decoration
// inserted into a frame whose window is made gets its window then.
class TDecoratedFrame : public TFrameWindow {
 public:
  enum TLocation { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
  TDecoratedFrame(TWindow* parent, const char* title, TWindowEx* client, bool trackMenuSelection = false,
                  TModule* module = nullptr);
  void Insert(TWindowEx& decoration, TLocation location);
  void RemoveChildLayoutMetrics(TWindowEx& child);
  // The edge a decoration is at, None when it is not laid out.
  TLocation LocationOf(const TWindowEx* decoration) const;
  // Lays the frame out again (counted): its created client window takes the
  // frame's client area (decorations take no room on the headless display)
  // and is told its new size (WM_SIZE) when that changed.
  void Layout();
  int32_t Layouts = 0;
  // WM_SIZE: the frame is laid out again.
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // The message loop's look at a key bound for the frame or a window below
  // it: the frame translates it with its accelerator table (Attr.AccelTable
  // of its module). A key of the table gives its command (WM_COMMAND to the
  // frame) only while the command is enabled (IsCommandEnabled), its menu
  // entry, when the menu holds one, greyed or not accordingly; either way
  // the key is consumed. Other messages are not.
  bool PreProcessMsg(const Message& msg) override;
  // The frame's own menu (assigned) and the menu shown.
  void AssignMenu(const TMenu& menu);
  void RestoreMenu();
  TMenu& Menu() { return _menu; }
  TMenu& SystemMenu() { return _system_menu; }
  // The frame's menu descriptor, null when it has none.
  TMenuDescr* GetMenuDescr() const { return _descr.get(); }
  void SetMenuDescr(const TMenuDescr& descr) { _descr = std::make_unique<TMenuDescr>(descr); }
  void DrawMenuBar() { ++MenuRedraws; }
  int32_t MenuRedraws = 0;
  int32_t RestoredMenus = 0;
  int32_t ShowCmd = SW_SHOW;
  bool TrackMenuSelection;
  // A child window (a bar, the status bar) that lives and dies with the frame.
  void AdoptChild(TWindow* child) { _children.emplace_back(child); }

 private:
  std::vector<std::unique_ptr<TWindow>> _children;
  std::vector<std::pair<TWindowEx*, TLocation>> _decorations;
  TMenu _assigned, _menu, _system_menu;
  std::unique_ptr<TMenuDescr> _descr;
};

struct MINMAXINFO {
  TPoint ptMinTrackSize;
  TPoint ptMaxTrackSize;
};

// The user drags a window's border until the window is `width` by `height`
// pixels. As the system does, the window is first asked its tracking limits
// (WM_GETMINMAXINFO, filled beforehand with the defaults: SM_CXMINTRACK by
// SM_CYMINTRACK as the least, the screen with its sizing borders as the
// most); the size is kept within them, the window takes it and is told its
// new client size (WM_SIZE, SIZE_RESTORED, width and height in the low and
// high words of the second parameter).
void ResizeWindow(TWindowEx& window, int32_t width, int32_t height);

// MDI frames: the client keeps the active child. It pre-processes the
// system's MDI keys of the messages bound for any window below it: Ctrl+F4
// closes the active child, Ctrl+F6 and Ctrl+Tab activate the next one.
class TMDIClient : public TWindowEx {
 public:
  using TWindowEx::TWindowEx;
  TMDIChild* GetActiveMDIChild() const { return ActiveChild; }
  TMDIChild* ActiveChild = nullptr;
  bool PreProcessMsg(const Message& msg) override;

 private:
  // The created child after the active one, the first after the last; null
  // when there is none.
  TMDIChild* NextChild() const;
};
class TMDIFrame : public TFrameWindow {
 public:
  using TFrameWindow::TFrameWindow;
  TMDIClient* GetMDIClient() const { return dynamic_cast<TMDIClient*>(GetClientWindow()); }
};
class TMDIChildWithClient : public TMDIChild {
 public:
  using TMDIChild::TMDIChild;
  TWindowEx* GetClientWindow() const { return Client; }
  TWindowEx* Client = nullptr;
};

}  // namespace OWL

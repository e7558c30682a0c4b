// Modules, applications and windows of the headless class library. A window
// keeps its state (handle, parent, module, controls' texts and visibility, the
// messages sent to its controls); nothing is displayed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "owl/dialog_template.h"
#include "owl/gdi.h"

// The native window handle (the same declaration as the screens' own).
typedef struct HWND__* HWND;

namespace OWL {

constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr uint32_t WM_USER = 0x0400;

// One key of an accelerator table: a virtual-key code, with the Ctrl key
// held or not, and the command it gives.
struct TAccelerator {
  uint32_t key;
  bool ctrl;
  int32_t command;
};

// A module with its string table, its icon groups, its accelerator tables
// and its dialog templates.
class TModule {
 public:
  explicit TModule(std::string name) : _name(std::move(name)) {}
  virtual ~TModule() = default;
  const std::string& GetName() const { return _name; }
  void AddString(uint32_t id, std::string text) { _strings[id] = std::move(text); }
  // Copies string `id` into `buf` (at most size - 1 characters); answers the
  // number of characters copied, 0 when the module has no such string.
  int32_t LoadString(uint32_t id, char* buf, int32_t size) const;
  void AddIcon(uint32_t id) { _icons.insert(id); }
  bool HasIcon(uint32_t id) const { return _icons.count(id) != 0; }
  void AddAccelerators(uint32_t id, std::vector<TAccelerator> table) { _accelerators[id] = std::move(table); }
  // The accelerator table `id`, null when the module has none.
  const std::vector<TAccelerator>* LoadAccelerators(uint32_t id) const;
  void AddDialog(uint32_t id, TDialogTemplate dialog) { _dialogs[id] = std::move(dialog); }
  // The dialog template `id`, null when the module has none.
  const TDialogTemplate* LoadDialog(uint32_t id) const;

 private:
  std::string _name;
  std::map<uint32_t, std::string> _strings;
  std::set<uint32_t> _icons;
  std::map<uint32_t, std::vector<TAccelerator>> _accelerators;
  std::map<uint32_t, TDialogTemplate> _dialogs;
};

class TWindow;

class TApplication : public TModule {
 public:
  explicit TApplication(std::string name = "application") : TModule(std::move(name)) {}
  TWindow* GetMainWindow() const { return _main; }
  void SetMainWindow(TWindow* w) { _main = w; }
  // Processes the messages waiting: those posted are delivered (see
  // owl/message_loop.h); then, headless, every open window of the process
  // takes the input its user gave meanwhile (TWindow::EvUserInput), which is
  // when a modeless window's Cancel is pressed.
  void PumpWaitingMessages();

 private:
  TWindow* _main = nullptr;
};

// The application of a class-library module hosted in a process whose main
// loop is another library's (VCL): its main window, when it has one, is not
// the host's window.
class TAppOWLInVCL : public TApplication {
 public:
  explicit TAppOWLInVCL(std::string name = "OWL in VCL application") : TApplication(std::move(name)) {}
};

// The application registered for the current process (null when none), and
// the library's default application.
TApplication* GetApplicationObject();
void SetApplicationObject(TApplication* app);
TApplication* DefaultApplication();

// The custom dialog controls and the three-dimensional controls of the
// class library, switched on for an application. The three-dimensional
// controls come from a library of the machine; when it is missing (see
// SetCtl3dInstalled) EnableCtl3d throws std::runtime_error.
void EnableBWCC(bool enable, int32_t language);
void EnableCtl3d(bool enable);
void SetCtl3dInstalled(bool installed);

// The active window of the process (settable in tests).
HWND GetActiveWindow();
void SetActiveWindow(HWND wnd);

// What a command's enabler decides while the application is idle: whether
// the command (menu entry, button) is enabled, and whether it is checked (a
// menu entry's tick mark). A command whose enabler says nothing is enabled
// and unchecked, and its control keeps the state it has (WasHandled false).
class TCommandEnabler {
 public:
  enum TCheck : int32_t { Unchecked = 0, Checked = 1, Indeterminate = 2 };
  explicit TCommandEnabler(int32_t id) : _id(id) {}
  int32_t GetId() const { return _id; }
  void Enable(bool enable = true) {
    _enabled = enable;
    _handled = true;
  }
  void SetCheck(int32_t check) {
    _check = check;
    _handled = true;
  }
  bool GetEnabled() const { return _enabled; }
  int32_t GetCheck() const { return _check; }
  bool WasHandled() const { return _handled; }

 private:
  int32_t _id;
  bool _enabled = true;
  int32_t _check = Unchecked;
  bool _handled = false;
};

// The mouse capture: the window that gets the mouse's messages wherever the
// pointer is (null when none). Setting it answers the window that held it;
// releasing it frees it whoever holds it. The window that loses it to
// another window or to a release is told (WM_CAPTURECHANGED, once the
// capture has moved). A window destroyed with the capture, or whose parent
// is destroyed, frees it without being told.
HWND SetCapture(HWND wnd);
HWND GetCapture();
void ReleaseCapture();

class TMenu;

// The way of a dialog's transfer: the controls' data read into the transfer
// buffer, or written from it into the controls.
enum TTransferDirection : int32_t { tdGetData = 0, tdSetData = 1 };

// A message as a window receives it.
struct Message {
  uint32_t msg;
  intptr_t wparam;
  intptr_t lparam;
};

// No colour: a window without a background colour of its own leaves its
// background to its window class.
constexpr TColor kColorNone = 0xFF000000;

struct ControlMessage {
  int32_t control;
  uint32_t message;
  intptr_t wparam;
  intptr_t lparam;
};

class TWindow {
 public:
  // A window object; `handle` is the native window it stands for (made up
  // when null once `Create` runs).
  TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  // A window object over an existing native window, which it does not own:
  // closing or deleting the object leaves the native window, its title, the
  // capture and focus held in it and its waiting messages and timers alone.
  TWindow(HWND handle, TModule* module);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND GetHandle() const { return _handle; }
  TWindow* GetParentO() const { return _parent; }
  // The window moves under another parent (null: none): it leaves its
  // parent's children and becomes the last child of the new one.
  void SetParent(TWindow* parent);
  // The window's children, in the order they came to it. A child deleted
  // leaves its parent (RemoveChild); a window deleted before its children
  // leaves them without parent.
  const std::vector<TWindow*>& GetChildren() const { return _children; }
  // A child leaves the window: it is dropped from the children.
  virtual void RemoveChild(TWindow* child);
  // A message sent to the window: its response table (the class library's
  // lookup of the handler). A class answers the messages of its own table
  // and hands the others to its base's; a bare window answers 0. (The
  // windows with attributes, TWindowEx, give the default processing.)
  virtual intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam);
  // The window's share of its application's idle time (owl/message_loop.h:
  // RunDry): each child takes its idle action with the same count. True
  // when one of them wants more.
  virtual bool IdleAction(int32_t idleCount);
  // The menu of the window (null when none; not owned, as a menu handle).
  TMenu* GetMenu() const { return _menu; }
  void SetMenu(TMenu* menu) { _menu = menu; }
  TModule* GetModule() const { return _module; }
  void SetModule(TModule* m) { _module = m; }
  // The window's application: its own, its module's, its parent's, else
  // the process's (the one registered, else the library's default).
  TApplication* GetApplication() const;
  void SetApplication(TApplication* app) { _app = app; }

  virtual bool Create();
  virtual void SetupWindow() {}
  // Closes the window: its open children are closed first (as the system
  // destroys child windows with their parent); the messages still waiting
  // for it and its timers are dropped (owl/message_loop.h), and the mouse
  // capture and the keyboard focus held in it are freed.
  virtual void Destroy(int32_t retval = 0);
  bool IsCreated() const { return _created; }
  int32_t GetRetval() const { return _retval; }
  // Enables or disables the window; true when it was disabled before (the
  // system's answer).
  virtual bool EnableWindow(bool enable);
  bool IsWindowEnabled() const { return _enabled; }
  // The window's look at a message the application's loop is about to
  // dispatch to it or to one of its children (ProcessKeyMessage); true
  // when it consumed the message. A bare window consumes nothing.
  virtual bool PreProcessMsg(const Message& msg);

  // Controls: visibility, enabling and messages sent to them.
  void ShowControl(int32_t id, bool show) { _hidden[id] = !show; }
  bool IsControlVisible(int32_t id) const;
  void EnableControl(int32_t id, bool enable) { _disabled[id] = !enable; }
  bool IsControlEnabled(int32_t id) const;
  // A message to control `id` (recorded); a window that holds the control's
  // behaviour answers it.
  virtual intptr_t SendDlgItemMessage(int32_t id, uint32_t msg, intptr_t wparam = 0, intptr_t lparam = 0);
  const std::vector<ControlMessage>& SentMessages() const { return _sent; }

  // Transfer: whether the window's data goes to and from its dialog's
  // transfer buffer (off by default), and the move itself: a control copies
  // its data to or from `buffer` and answers the bytes its data takes there
  // (0 for a window without data).
  void EnableTransfer() { _transfer = true; }
  void DisableTransfer() { _transfer = false; }
  bool IsTransferEnabled() const { return _transfer; }
  virtual uint32_t Transfer(void* buffer, TTransferDirection direction) {
    (void)buffer;
    (void)direction;
    return 0;
  }

  // A command (button) pressed; windows answer through their response table.
  virtual void EvCommand(int32_t id) { (void)id; }
  // The input the window's user gave while messages waited (headless: the
  // script of a modeless window works it); nothing by default.
  virtual void EvUserInput() {}

  // The window's title: the text of its native window once it has one, so
  // that every window object over that native window reads the same text.
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text);

  // The colour the window erases its background with (WM_ERASEBKGND);
  // kColorNone, its window class's, until one is set.
  void SetBkgndColor(TColor color) { _bkgnd = color; }
  TColor GetBkgndColor() const { return _bkgnd; }

  // The keyboard focus comes to this window (OWL::SetFocus); answers the
  // window that had it. A window that is not open cannot take it (nothing
  // changes; null).
  HWND SetFocus();

 private:
  // The window's own native window goes: the capture and focus held in it
  // are freed and what waited for it is dropped (nothing for a native
  // window the object does not own).
  void LetGoOwnWindow();

  TWindow* _parent = nullptr;
  TModule* _module = nullptr;
  TApplication* _app = nullptr;
  HWND _handle = nullptr;
  // The native window was made for this object (by Create): it goes with
  // the object. A window object over an existing native window leaves it,
  // and what waits for it, alone.
  bool _owns_handle = false;
  std::string _title;
  bool _created = false;
  int32_t _retval = 0;
  std::map<int32_t, bool> _hidden, _disabled;
  std::vector<ControlMessage> _sent;
  std::vector<TWindow*> _children;
  TMenu* _menu = nullptr;
  bool _transfer = false;
  bool _enabled = true;
  TColor _bkgnd = kColorNone;
};

// The window object made for a native window, or null.
TWindow* GetWindowPtr(HWND wnd);
// The created children of `parent`, in the order they came to it.
std::vector<TWindow*> CreatedChildren(const TWindow* parent);
// Every created window of the process, in the order they were made.
std::vector<TWindow*> OpenWindows();
// The title of a native window ("" for none).
std::string GetWindowText(HWND wnd);

// The keyboard focus: the window that has it (null when none). Giving it to
// another window tells the one losing it (WM_KILLFOCUS, the window getting it
// in the first parameter), then the one getting it (WM_SETFOCUS, the window
// that lost it in the first parameter); giving it to the window that has it
// tells nobody. Answers the window that had it. A window closed with the
// focus in it (itself or a child) leaves nobody with the focus.
HWND GetFocus();
HWND SetFocus(HWND wnd);

}  // namespace OWL

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "closing.h"
#include "owl/gdi.h"
#include "owl/message_loop.h"
#include "owl/window.h"

namespace OWL {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  return static_cast<int32_t>(std::llround(static_cast<double>(a) * b / c));
}

int32_t TModule::LoadString(uint32_t id, char* buf, int32_t size) const {
  auto it = _strings.find(id);
  if (it == _strings.end() || size <= 0) return 0;
  const size_t n = std::min(it->second.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, it->second.data(), n);
  buf[n] = '\0';
  return static_cast<int32_t>(n);
}

const std::vector<TAccelerator>* TModule::LoadAccelerators(uint32_t id) const {
  auto it = _accelerators.find(id);
  return it == _accelerators.end() ? nullptr : &it->second;
}

const TDialogTemplate* TModule::LoadDialog(uint32_t id) const {
  auto it = _dialogs.find(id);
  return it == _dialogs.end() ? nullptr : &it->second;
}

namespace {
TApplication* g_process_app = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
HWND g_focus = nullptr;
// The window being told it loses the focus, while it is told.
HWND g_losing = nullptr;
// The tables of the windows are never destroyed: a window a host keeps in
// static storage goes at the program's exit, after the statics made while
// the program ran.
std::map<HWND, TWindow*>& windows() {
  static auto* const map = new std::map<HWND, TWindow*>;
  return *map;
}
// The titles of the native windows.
std::map<HWND, std::string>& texts() {
  static auto* const map = new std::map<HWND, std::string>;
  return *map;
}
// Native handles made up for windows created here: distinct, never dereferenced.
uintptr_t g_next_handle = 0x1000;
}  // namespace

void TApplication::PumpWaitingMessages() {
  // Input handled here may itself let messages through: it is not taken twice.
  static bool pumping = false;
  if (pumping) return;
  struct Pumping {
    Pumping() { pumping = true; }
    ~Pumping() { pumping = false; }
  } scope;
  DeliverPostedMessages();
  // The windows open now, in the order they were made; a window closed or
  // deleted by an earlier one's input is skipped.
  const std::vector<std::pair<HWND, TWindow*>> open(windows().begin(), windows().end());
  for (const auto& [handle, window] : open)
    if (GetWindowPtr(handle) == window && window->IsCreated()) window->EvUserInput();
}

TApplication* GetApplicationObject() { return g_process_app; }
void SetApplicationObject(TApplication* app) { g_process_app = app; }
TApplication* DefaultApplication() {
  static TApplication app("default application");
  return &app;
}
HWND GetActiveWindow() { return g_active; }
void SetActiveWindow(HWND wnd) { g_active = wnd; }

namespace {
// The window that held the capture is told it lost it (the capture has
// moved already).
void TellCaptureLost(HWND previous) {
  if (!previous || previous == g_capture) return;
  if (TWindow* losing = GetWindowPtr(previous))
    losing->WindowProc(WM_CAPTURECHANGED, 0, reinterpret_cast<intptr_t>(g_capture));
}
}  // namespace

HWND SetCapture(HWND wnd) {
  const HWND previous = g_capture;
  g_capture = wnd;
  TellCaptureLost(previous);
  return previous;
}
HWND GetCapture() { return g_capture; }
void ReleaseCapture() {
  const HWND previous = g_capture;
  g_capture = nullptr;
  TellCaptureLost(previous);
}

HWND GetFocus() { return g_focus; }

HWND SetFocus(HWND wnd) {
  const HWND previous = g_focus;
  if (wnd == previous) return previous;
  // The window losing the focus is told first (unless it is being told
  // already: its handler moves the focus on); it may move the focus
  // elsewhere meanwhile, and then that move stands.
  if (TWindow* losing = previous && previous != g_losing ? GetWindowPtr(previous) : nullptr) {
    const HWND outer = g_losing;
    g_losing = previous;
    losing->WindowProc(WM_KILLFOCUS, reinterpret_cast<intptr_t>(wnd), 0);
    g_losing = outer;
    if (g_focus != previous) return previous;
  }
  g_focus = wnd;
  if (TWindow* getting = wnd ? GetWindowPtr(wnd) : nullptr)
    getting->WindowProc(WM_SETFOCUS, reinterpret_cast<intptr_t>(previous), 0);
  return previous;
}

namespace {
// Whether the window of `handle` is `window` or lies under it.
bool Within(HWND handle, const TWindow* window) {
  for (const TWindow* w = handle ? GetWindowPtr(handle) : nullptr; w; w = w->GetParentO())
    if (w == window) return true;
  return false;
}

// A window closed or deleted: the capture and the focus held in it are
// freed (nobody is told), and what waited for it is dropped.
void LetGo(const TWindow* window) {
  if (Within(g_capture, window)) g_capture = nullptr;
  if (Within(g_focus, window)) g_focus = nullptr;
  if (window->GetHandle()) ForgetWindow(window->GetHandle());
}
}  // namespace

void TWindow::LetGoOwnWindow() {
  if (_owns_handle) LetGo(this);
}

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : _parent(parent), _module(module), _title(title ? title : "") {
  if (_parent) _parent->_children.push_back(this);
}

TWindow::TWindow(HWND handle, TModule* module) : _module(module), _handle(handle) {
  if (_handle) windows().emplace(_handle, this);  // an existing object keeps the handle
}

TWindow::~TWindow() {
  LetGoOwnWindow();
  for (TWindow* child : _children) child->_parent = nullptr;
  _children.clear();
  if (_parent) _parent->RemoveChild(this);
  if (_handle) {
    auto it = windows().find(_handle);
    if (it != windows().end() && it->second == this) {
      windows().erase(it);
      if (_owns_handle) texts().erase(_handle);
    }
  }
}

void TWindow::SetParent(TWindow* parent) {
  if (parent == _parent) return;
  if (_parent) _parent->RemoveChild(this);
  _parent = parent;
  if (_parent) _parent->_children.push_back(this);
}

void TWindow::RemoveChild(TWindow* child) {
  _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
}

intptr_t TWindow::WindowProc(uint32_t, intptr_t, intptr_t) { return 0; }

bool TWindow::EnableWindow(bool enable) {
  const bool was_disabled = !_enabled;
  _enabled = enable;
  return was_disabled;
}

bool TWindow::PreProcessMsg(const Message&) { return false; }

HWND TWindow::SetFocus() { return _created ? OWL::SetFocus(_handle) : nullptr; }

bool TWindow::IdleAction(int32_t idleCount) {
  bool more = false;
  // A copy: a child's idle action may add or remove children.
  const std::vector<TWindow*> children = _children;
  for (TWindow* child : children)
    if (std::find(_children.begin(), _children.end(), child) != _children.end()) more |= child->IdleAction(idleCount);
  return more;
}

std::string TWindow::GetWindowText() const { return _handle ? OWL::GetWindowText(_handle) : _title; }

void TWindow::SetWindowText(const std::string& text) {
  _title = text;
  if (_handle) texts()[_handle] = text;
}

TApplication* TWindow::GetApplication() const {
  if (_app) return _app;
  if (auto* app = dynamic_cast<TApplication*>(_module)) return app;
  if (_parent) return _parent->GetApplication();
  // A top-level window of a library's module belongs to the process's
  // application.
  if (TApplication* app = GetApplicationObject()) return app;
  return DefaultApplication();
}

namespace {
bool& ctl3d_installed() {
  static bool installed = true;
  return installed;
}
}  // namespace

void EnableBWCC(bool, int32_t) {}

void EnableCtl3d(bool) {
  if (!ctl3d_installed()) throw std::runtime_error("CTL3DV2.DLL");
}

void SetCtl3dInstalled(bool installed) { ctl3d_installed() = installed; }

bool TWindow::Create() {
  if (!_handle) {
    _handle = reinterpret_cast<HWND>(g_next_handle);
    _owns_handle = true;
    g_next_handle += 0x10;
    windows()[_handle] = this;
    texts()[_handle] = _title;
  }
  _created = true;
  SetupWindow();
  return true;
}

void TWindow::Destroy(int32_t retval) {
  // The open children first; a copy, as a child closed may leave.
  const std::vector<TWindow*> children = _children;
  for (TWindow* child : children)
    if (std::find(_children.begin(), _children.end(), child) != _children.end() && child->IsCreated())
      child->Destroy();
  LetGoOwnWindow();
  _retval = retval;
  _created = false;
}

bool TWindow::IsControlVisible(int32_t id) const {
  auto it = _hidden.find(id);
  return it == _hidden.end() || !it->second;
}

bool TWindow::IsControlEnabled(int32_t id) const {
  auto it = _disabled.find(id);
  return it == _disabled.end() || !it->second;
}

intptr_t TWindow::SendDlgItemMessage(int32_t id, uint32_t msg, intptr_t wparam, intptr_t lparam) {
  _sent.push_back({id, msg, wparam, lparam});
  return 0;
}

TWindow* GetWindowPtr(HWND wnd) {
  auto it = windows().find(wnd);
  return it == windows().end() ? nullptr : it->second;
}

std::vector<TWindow*> CreatedChildren(const TWindow* parent) {
  std::vector<TWindow*> children;
  if (!parent) return children;
  for (TWindow* child : parent->GetChildren())
    if (child->IsCreated()) children.push_back(child);
  return children;
}

std::vector<TWindow*> OpenWindows() {
  std::vector<TWindow*> open;
  for (const auto& [handle, window] : windows())
    if (window->IsCreated()) open.push_back(window);
  return open;
}

std::string GetWindowText(HWND wnd) {
  auto it = texts().find(wnd);
  return it == texts().end() ? std::string() : it->second;
}

}  // namespace OWL

// The suite's control kit over the class library (headless): the
// owner-drawn list box, the dialog base, glyph buttons, the scrolled window
// with its scroller, and window centring.
#pragma once

#include <memory>

#include "owl/controls.h"

class TListBoxTessaly : public OWL::TListBox {
 public:
  using OWL::TListBox::TListBox;
};

// The kit's dialog base. Its one-byte option (what it does is the kit's
// business) is off until the dialog sets it.
class TDialogWqr : public OWL::TDialog {
 public:
  using OWL::TDialog::TDialog;
  void SetOption(bool option) { _option = option; }
  bool GetOption() const { return _option; }

 private:
  bool _option = false;
};

// An owner-drawn push button of a dialog showing a glyph beside its
// caption: a bitmap resource of the dialog's module (0: none). One button of
// a dialog has the default look (Enter presses it); changing the look
// redraws the button. The style the dialog manager sets (BM_SETSTYLE) sets
// the look.
class TGlyphButtonTessaly : public OWL::TButton {
 public:
  TGlyphButtonTessaly(OWL::TDialog* parent, int32_t resId, int32_t glyph = 0, bool isDefault = false)
      : OWL::TButton(parent, resId), _glyph(glyph), _default(isDefault) {}
  int32_t GetGlyph() const { return _glyph; }
  bool IsDefault() const { return _default; }
  void SetDefault(bool isDefault) {
    _default = isDefault;
    Invalidate(true);
  }
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
    if (msg == BM_SETSTYLE) SetDefault((wparam & 0xF) == BS_DEFPUSHBUTTON);
    return OWL::TButton::WindowProc(msg, wparam, lparam);
  }

 private:
  int32_t _glyph;
  bool _default;
};

class TWyqScroller : public OWL::TScroller {
 public:
  using OWL::TScroller::TScroller;
};

// A window that owns a scroller and shows or hides its scroll bars. Its size
// handling (WM_SIZE) has the scroller recompute its bars' ranges.
class TWindowWithScrollbar : public OWL::TWindowEx {
 public:
  TWindowWithScrollbar(OWL::TWindow* parent, const char* title = nullptr, OWL::TModule* module = nullptr)
      : OWL::TWindowEx(parent, title, module) {}
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  OWL::TScroller* GetScroller() const { return Scroller.get(); }
  // Bars: 0 horizontal, 1 vertical, 3 both.
  void ShowScrollBar(int32_t bar, bool show);
  bool HorizontalBarShown() const { return _hbar; }
  bool VerticalBarShown() const { return _vbar; }

 protected:
  std::unique_ptr<OWL::TScroller> Scroller;

 private:
  bool _hbar = true, _vbar = true;
};
constexpr int32_t SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3;

namespace KLB {
// Centres a window on the screen (its size from the system metrics).
void CentrerFenetre(OWL::TWindowEx* window);
// Centres a window in another one's client area.
void CentrerFenetreInParent(OWL::TWindowEx* window, OWL::TWindowEx* parent);
// Centres a window in its application's main window (the main window's
// rectangle on the screen), keeping its size; a window larger than the main
// window goes past it by half the difference on each side (rounded toward
// zero). Nothing without a main window.
void CentrerFenetreInMainWindow(OWL::TWindowEx* window);
}  // namespace KLB

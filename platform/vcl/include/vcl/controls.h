// Headless stand-ins of the visual components the suite's screens are built
// with: components own the components made with them as owner; controls
// hold their state (geometry, text, colours, font, enabled, visible, focus,
// change handler) without any display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics.h"

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  int Tag = 0;  // free for the component's user

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // The owned component of that name, searched depth first; null when none.
  TComponent* FindComponent(const std::string& name) const;
  const std::vector<TComponent*>& Components() const { return owned_; }
  // The owned components of class T, in the order they were made.
  template <class T>
  std::vector<T*> ComponentsOf() const {
    std::vector<T*> found;
    for (TComponent* c : owned_) {
      if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    }
    return found;
  }

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> owned_;
};

struct TFont {
  std::string name = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  TColor color = clBlack;
};

// What a control paints with: its colour and its font.
struct TLook {
  TColor color = clBtnFace;
  TFont font;
};

class TControl;

// One part of a control's look (its colour, or a part of its font), whatever
// pointer reaches the control: written, it becomes the control's own; read,
// it is what the control paints with, its own unless the control's class
// takes it from elsewhere (a tree list from its background style).
template <class T>
class TLookValue {
 public:
  using Part = T& (*)(TLook& look);
  TLookValue(TControl& control, Part part) : control_(control), part_(part) {}
  TLookValue(const TLookValue&) = delete;
  TLookValue& operator=(const TLookValue& other) { return *this = static_cast<T>(other); }
  TLookValue& operator=(const T& value);
  operator T() const;

 private:
  TControl& control_;
  Part part_;
};

// A control's font, part by part as TLookValue reads and writes them; read
// whole, the font the control paints with; given a font, the control's own
// font becomes that one.
class TControlFont {
 public:
  explicit TControlFont(TControl& control);
  TControlFont(const TControlFont&) = delete;
  TControlFont& operator=(const TControlFont& other) { return *this = static_cast<TFont>(other); }
  TControlFont& operator=(const TFont& font);
  operator TFont() const;

  TLookValue<std::string> name;
  TLookValue<int> height;
  TLookValue<bool> bold;
  TLookValue<TColor> color;
};

enum class TAlignment { LeftJustify, RightJustify, Center };
// Where a label's text stands vertically in its bounds.
enum class TTextLayout { Top, Center, Bottom };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);

  int Left = 0, Top = 0, Width = 0, Height = 0;
  int ClientWidth = 0, ClientHeight = 0;
  int MaxWidth = 0;  // 0: no constraint
  bool Visible = true;
  bool Enabled = true;
  TLookValue<TColor> Color;
  TControlFont Font;
  TAlignment Alignment = TAlignment::LeftJustify;
  bool RightToLeft = false;
  int TabOrder = -1;

  void SetBounds(int left, int top, int width, int height);
  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent) { parent_ = parent; }
  bool Focused() const;
  void SetFocus();

 protected:
  // The look a control of some class paints with, given its own (a tree
  // list's from its style). A plain function, not a virtual operation: the
  // tables of operations of the controls and of the forms built on them are
  // the class library's.
  using Painter = TLook (*)(const TControl& control, const TLook& own);
  void SetPainter(Painter painter) { painter_ = painter; }

 private:
  template <class T>
  friend class TLookValue;
  TLook Painted() const { return painter_ != nullptr ? painter_(*this, look_) : look_; }

  TLook look_;  // the control's own
  Painter painter_ = nullptr;
  TControl* parent_ = nullptr;
};

template <class T>
TLookValue<T>& TLookValue<T>::operator=(const T& value) {
  part_(control_.look_) = value;
  return *this;
}

template <class T>
TLookValue<T>::operator T() const {
  TLook painted = control_.Painted();
  return part_(painted);
}

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner) {}
  std::string Caption;
  bool Transparent = true;
  TTextLayout Layout = TTextLayout::Top;
  bool AutoSize = true;   // the label takes its text's size
  bool WordWrap = false;  // a text wider than the label goes on to the next lines
};

class TShape : public TControl {
 public:
  explicit TShape(TComponent* owner) : TControl(owner) {}
  TColor BrushColor = 0xFFFFFF;
};

class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner) : TControl(owner) {}
};

class TButton : public TControl {
 public:
  explicit TButton(TComponent* owner) : TControl(owner) {}
  std::string Caption;
  TNotifyEvent OnClick;
  // Presses the button as the user would: nothing happens when it is disabled.
  void Click() {
    if (Enabled && Visible && OnClick) OnClick(this);
  }
};

enum class TBorderStyle { None, Single, Sizeable, Dialog };

// What becomes of a form that closes: nothing (it stays open), hidden, freed, minimised.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner) : TControl(owner) {}
  std::string Caption;
  TBorderStyle BorderStyle = TBorderStyle::Sizeable;
  bool AutoScroll = true;
  TNotifyEvent OnShow;  // fired when the form is shown
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // Closes the form, as its close box does: OnCloseQuery may refuse; then
  // OnClose says what becomes of it (hidden unless it answers caNone).
  // True when the form closed.
  bool Close();
};

// A picture; clicking it runs OnClick.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner) : TControl(owner) {}
  TPicture Picture;
  bool AutoSize = false;
  bool Transparent = false;
  TNotifyEvent OnClick;
  void Click() {
    if (Enabled && Visible && OnClick) OnClick(this);
  }
};

// The numeric edit of the suite's control kit: a value shown through a mask
// and a format, a reference button, a change event fired on every change.
// Its mask takes what a typed text may hold: '9' and '0' stand for a digit,
// '#' for a digit or a sign, any other character for itself (a mask without
// a ',' takes no decimals, one without '#' no sign); an empty mask takes
// anything.
enum class TEditFormat { Number, Euro, Percent };

class TcxEditNum : public TControl {
 public:
  explicit TcxEditNum(TComponent* owner) : TControl(owner) { Color = 0xFFFFFF; }

  std::string EditMask;
  TEditFormat Format = TEditFormat::Number;
  bool Flat = false;
  bool ReferenceButton = false;
  std::string DisabledText = "...";
  TNotifyEvent OnChange;

  double Value() const { return value_; }
  // Sets the value (as the program would) and fires OnChange when it changes.
  void SetValue(double value);
  // The user types `text` into the emptied edit: as the control does keystroke
  // by keystroke, a character the mask has no place for is dropped; what is
  // left is read as the value ("," or "." before decimals, empty for 0) and
  // set as SetValue does. A disabled edit takes nothing.
  void TypeText(const std::string& text);
  // The text the edit shows: the disabled text, or the value through its format.
  std::string DisplayText() const;

 private:
  double value_ = 0.0;
};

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

enum class TAlignment { LeftJustify, RightJustify, Center };
// Where a label's text stands vertically in its bounds.
enum class TTextLayout { Top, Center, Bottom };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}

  int Left = 0, Top = 0, Width = 0, Height = 0;
  int ClientWidth = 0, ClientHeight = 0;
  int MaxWidth = 0;  // 0: no constraint
  bool Visible = true;
  bool Enabled = true;
  TColor Color = clBtnFace;
  TFont Font;
  TAlignment Alignment = TAlignment::LeftJustify;
  bool RightToLeft = false;
  int TabOrder = -1;

  void SetBounds(int left, int top, int width, int height);
  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent) { parent_ = parent; }
  bool Focused() const;
  void SetFocus();

 private:
  TControl* parent_ = nullptr;
};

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

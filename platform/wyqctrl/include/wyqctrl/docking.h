// Docking tool bars of the suite's control kit (headless): a harbour whose
// bars sit in docking slips at an edge or in floating slips, the bars and
// their gadgets, the auto-sizing combo base and the kit's message box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "owl/gadgets.h"

class TDockableControlBarWyq;

// Docking locations: 0 floating, 1 top, 2 bottom, 3 left, 4 right.
enum TAbsLocationWyq : int32_t { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4 };

// A slip that holds docked bars at one edge.
class TDockingSlipWyq : public OWL::TWindowEx {
 public:
  TDockingSlipWyq(OWL::TWindow* parent, TAbsLocationWyq location) : OWL::TWindowEx(parent), _location(location) {}
  virtual TAbsLocationWyq GetLocation() const { return _location; }

 private:
  TAbsLocationWyq _location;
};

// A slip floating over the desktop with one bar; its rectangle is its place.
class TFloatingSlipWyq : public TDockingSlipWyq {
 public:
  TFloatingSlipWyq(OWL::TWindow* parent, OWL::TPoint at) : TDockingSlipWyq(parent, alNone) {
    Attr.X = at.x;
    Attr.Y = at.y;
    Attr.W = 200;
    Attr.H = 40;
  }
};

class THarborWyq : public OWL::TWindowEx {
 public:
  explicit THarborWyq(OWL::TDecoratedFrame& frame) : OWL::TWindowEx(&frame), _frame(&frame) {}
  ~THarborWyq() override;
  // Docks a bar at an edge, or floats it at `where` (location none): the bar
  // goes into a new slip, which becomes its parent window; the bar's window is
  // made then when the frame's is.
  void Insert(TDockableControlBarWyq& bar, TAbsLocationWyq location, const OWL::TPoint* where = nullptr,
              int32_t relPos = 0, TDockableControlBarWyq* neighbour = nullptr);
  void Move(TDockableControlBarWyq& bar, TAbsLocationWyq location, const OWL::TPoint* where = nullptr,
            int32_t relPos = 0, TDockableControlBarWyq* neighbour = nullptr);
  // The bar leaves its slip; the harbour is its parent again.
  void Remove(TDockableControlBarWyq& bar);
  // The end of a user's drag of a bar by its grip, released with the bar's
  // top-left corner at `drop` (a point of the screen): within kDockZone
  // pixels inside an edge of the frame the bar docks at that edge (top,
  // bottom, left, right, tried in that order), anywhere else it floats with
  // its corner there. A bar in no slip (not shown) cannot be dragged: false.
  static constexpr int32_t kDockZone = 20;
  bool DockDraggingEnd(TDockableControlBarWyq& bar, OWL::TPoint drop);
  // A bar made for the harbour lives and dies with it.
  void AdoptBar(TDockableControlBarWyq* bar);
  // The bar's relative position passed at its last insertion or move.
  int32_t RelativePosition = 0;
  int32_t Inserts = 0, Moves = 0, Removes = 0;

 private:
  OWL::TDecoratedFrame* _frame;
  std::vector<std::unique_ptr<TDockingSlipWyq>> _slips;
  std::vector<std::unique_ptr<TDockableControlBarWyq>> _bars;
};

// A bar of a harbour (its parent when it is made). The user moves it by its
// grip, the strip of kGripWidth pixels at its left edge: the left button
// pressed there takes the mouse capture, the moves go to the bar while it
// holds it, and the release hands the bar's new top-left corner (where it
// was, moved as the pointer moved) to the harbour (DockDraggingEnd). A
// release where the button went down moves nothing.
class TDockableControlBarWyq : public OWL::TControlBar {
 public:
  static constexpr int32_t kGripWidth = 6;
  TDockableControlBarWyq(OWL::TWindow* parent, TTileDirection direction, OWL::TGadgetWindowFont* font,
                         OWL::TModule* module)
      : OWL::TControlBar(parent, direction, font, module), _harbor(dynamic_cast<THarborWyq*>(parent)) {}
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // The slip the bar sits in: its parent window when that is a slip (null
  // when the harbour holds it in no slip).
  TDockingSlipWyq* GetSlip() const { return dynamic_cast<TDockingSlipWyq*>(GetParentO()); }
  // The kit's own option set (1: the default look of the suite).
  void SetOption(int32_t option) { Option = option; }
  int32_t Option = 0;
  std::string Caption;

 private:
  THarborWyq* _harbor;
  // Where the button went down on the grip, in the bar's client area.
  OWL::TPoint _pressed{};
};

class TWyqButtonGadget : public OWL::TButtonGadget {
 public:
  using OWL::TButtonGadget::TButtonGadget;
};

class TWYQSeparatorGadget : public OWL::TSeparatorGadget {
 public:
  explicit TWYQSeparatorGadget(int32_t size = 6) : OWL::TSeparatorGadget(size) {}
};

// The auto-sizing combo of the kit; the two further values are its own.
class TComboBoxTessaly : public OWL::TComboBox {
 public:
  TComboBoxTessaly(OWL::TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style,
                   uint32_t textLimit, OWL::TModule* module, int32_t value1, int32_t value2)
      : OWL::TComboBox(parent, id, x, y, w, h, style, textLimit, module), Value1(value1), Value2(value2) {}
  TComboBoxTessaly(OWL::TWindow* parent, int32_t resId, uint32_t textLimit, OWL::TModule* module, int32_t value1,
                   int32_t value2)
      : OWL::TComboBox(parent, resId, textLimit, module), Value1(value1), Value2(value2) {}
  virtual void SetupWindow() override {}
  int32_t Value1, Value2;
};

namespace KLB {
// The kit's message box (headless: recorded, the latest few hundred only);
// style 16 shows the error icon.
struct Message {
  std::string text, title;
  uint32_t style;
};
int32_t Messages(const std::string& text, const std::string& title, uint32_t style);
const std::vector<Message>& RecordedMessages();
// How many were shown since the record was last emptied, the ones no longer
// kept included.
size_t MessagesShown();
void ClearMessages();
}  // namespace KLB

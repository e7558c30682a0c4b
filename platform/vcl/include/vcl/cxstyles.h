// Styles of the editor kit's controls: a style gives some of a background
// colour, a font and a text colour (those in AssignedValues); a repository
// holds styles and style sheets, which a control's styles refer to.
#pragma once

#include <set>
#include <vector>

#include "vcl/controls.h"

enum class TcxStyleValue { svBitmap, svColor, svFont, svTextColor };
using TcxStyleValues = std::set<TcxStyleValue>;

class TcxStyle : public TComponent {
 public:
  using TComponent::TComponent;
  // What the style sets; the other values are the control's own.
  TcxStyleValues AssignedValues;
  TColor Color = clWhite;
  TFont Font;
  TColor TextColor = clBlack;

  bool Assigned(TcxStyleValue value) const { return AssignedValues.count(value) != 0; }
};

// A set of styles for one kind of control, kept in a repository.
class TcxCustomStyleSheet : public TComponent {
 public:
  using TComponent::TComponent;
};

// Styles and style sheets are made with the repository as their owner.
class TcxStyleRepository : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TcxStyle*> Styles() const { return ComponentsOf<TcxStyle>(); }
};

// The editor kit's edit properties (what a cell or an edit shows and how it
// is edited) and the edit repository that keeps prepared properties.
#pragma once

#include <string>
#include <vector>

#include "vcl/controls.h"

struct TcxEditAlignment {
  TAlignment Horz = TAlignment::LeftJustify;
};

class TcxCustomEditProperties {
 public:
  virtual ~TcxCustomEditProperties() = default;
  // Fired after the user changed the edited value, the editor as sender.
  TNotifyEvent OnEditValueChanged;
};

class TcxTextEditProperties : public TcxCustomEditProperties {
 public:
  TcxEditAlignment Alignment;
};

// A check box: the values it stores when ticked or not, and the text it
// shows for an unticked value where no box is drawn.
class TcxCheckBoxProperties : public TcxCustomEditProperties {
 public:
  std::string DisplayUnchecked = "False";
  std::string ValueChecked = "True";
  std::string ValueUnchecked = "False";
};

// An amount: DisplayFormat is "positive;negative", as the Delphi number
// formats write them ("," groups the thousands, "0" a digit).
class TcxCurrencyEditProperties : public TcxCustomEditProperties {
 public:
  std::string DisplayFormat;
};

class TcxEditRepositoryItem : public TComponent {
 public:
  using TComponent::TComponent;
};

class TcxEditRepositoryTextItem : public TcxEditRepositoryItem {
 public:
  using TcxEditRepositoryItem::TcxEditRepositoryItem;
  TcxTextEditProperties Properties;
};

class TcxEditRepositoryCurrencyItem : public TcxEditRepositoryItem {
 public:
  using TcxEditRepositoryItem::TcxEditRepositoryItem;
  TcxCurrencyEditProperties Properties;
};

// Items are made with the repository as their owner.
class TcxEditRepository : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TcxEditRepositoryItem*> Items() const { return ComponentsOf<TcxEditRepositoryItem>(); }
};

// Headless stand-ins of the editor, list and progress controls the suite's
// screens use, with the in-house package's button, tree list and column.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"

class TcxWyqButton : public TButton {
 public:
  explicit TcxWyqButton(TComponent* owner) : TButton(owner) {}
  bool Default = false;
  int ImageIndex = -1;
};

// A folder picker: its text is the current folder's path.
class TcxShellComboBox : public TControl {
 public:
  explicit TcxShellComboBox(TComponent* owner);
  const std::string& Text() const { return path_; }
  const std::string& Path() const { return path_; }
  // Sets the current folder, as a user choosing one; OnChange fires when it changes.
  void SetPath(const std::string& path);
  TNotifyEvent OnChange;

 private:
  std::string path_;
};

class TcxProgressBar : public TControl {
 public:
  explicit TcxProgressBar(TComponent* owner) : TControl(owner) {}
  double Position = 0;
  double OverloadValue = 0;
  double PeakValue = 0;
  std::string Text;
};

// The in-place editor of a cell, the sender of a column's edit-value event.
class TcxCustomEdit : public TControl {
 public:
  explicit TcxCustomEdit(TComponent* owner) : TControl(owner) {}
  std::string EditValue;
};

class TcxTreeList;

class TcxTreeListColumn : public TComponent {
 public:
  TcxTreeListColumn(TcxTreeList* list, int index);
  std::string Caption;
  int Width = 0;
  bool CheckBox = false;  // a check-box column: values "1" and "0"
  int Index() const { return index_; }
  // Fired after the user changed a cell of the column, the cell's editor as sender.
  TNotifyEvent OnEditValueChanged;

 private:
  int index_;
};

class TcxWyqTreeListColumn : public TcxTreeListColumn {
 public:
  using TcxTreeListColumn::TcxTreeListColumn;
};

struct TcxTreeListNode {
  int AbsoluteIndex = 0;
  std::vector<std::string> Values;  // one text per column
};

// A list of rows (nodes) with columns and a focused row.
class TcxTreeList : public TControl {
 public:
  explicit TcxTreeList(TComponent* owner);

  TcxTreeListColumn* CreateColumn();
  template <typename Column>
  Column* CreateColumnOf() {
    auto* column = new Column(this, static_cast<int>(columns_.size()));
    columns_.push_back(column);
    return column;
  }
  const std::vector<TcxTreeListColumn*>& Columns() const { return columns_; }

  int Count() const { return static_cast<int>(nodes_.size()); }
  TcxTreeListNode* Node(int index) const;
  void Clear();
  void AddNode(std::vector<std::string> values);
  // The row's text in a column, "" when there is none.
  std::string Value(int row, int column) const;

  TcxTreeListNode* FocusedNode() const { return Node(focused_); }
  // Moves the focus without event (as code does); -1 for no row.
  void SetFocusedIndex(int row);
  // The user clicks a row: the focus moves there and OnFocusedNodeChanged fires when it changed.
  void UserFocus(int row);
  // The user clicks the check box of a row in a check-box column: the row is
  // focused, its value toggled to `checked`, and the column's event fires.
  void UserCheck(int row, int column, bool checked);

  std::function<void(TObject* sender, TcxTreeListNode* previous, TcxTreeListNode* focused)> OnFocusedNodeChanged;

 private:
  std::vector<TcxTreeListColumn*> columns_;
  std::vector<std::unique_ptr<TcxTreeListNode>> nodes_;
  int focused_ = -1;
  TcxCustomEdit* editor_;
};

class TcxWyqTreeList : public TcxTreeList {
 public:
  using TcxTreeList::TcxTreeList;
};

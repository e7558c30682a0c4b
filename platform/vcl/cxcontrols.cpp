/*
 * A folder box and a tree list that keep their state in memory and tell their owner of changes
 * through event handlers. In the tree list, rows are nodes addressed by index, and -1 means that
 * no row has the focus. Calls made by the program change state silently, while UserFocus and
 * UserCheck act as the user would and fire events. UserCheck goes through UserFocus first, then
 * stores the cell and reports through the shared editor.
 */
#include "vcl/cxcontrols.h"

#include <unistd.h>

#include <climits>

namespace {
std::string currentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}
}  // namespace

TcxShellComboBox::TcxShellComboBox(TComponent* owner) : TControl(owner), path_(currentFolder()) {}

void TcxShellComboBox::SetPath(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  if (Properties.OnChange) Properties.OnChange(this);
}

TcxTreeListColumn::TcxTreeListColumn(TcxTreeList* list, int index)
    : TComponent(list), index_(index), properties_(std::make_unique<TcxTextEditProperties>()) {}

// The editor is made with the list as its owner, so TComponent's destructor deletes it.
TcxTreeList::TcxTreeList(TComponent* owner) : TControl(owner), editor_(new TcxCustomEdit(this)) {
  SetPainter(&TcxTreeList::Painted);
}

// Each value the style assigns replaces the control's own. The text colour comes after the font
// because assigning the font overwrites its colour.
TLook TcxTreeList::Painted(const TControl& list, const TLook& own) {
  TLook look = own;
  if (const TcxStyle* style = static_cast<const TcxTreeList&>(list).Styles.Background()) {
    if (style->Assigned(TcxStyleValue::svColor)) look.color = style->Color;
    if (style->Assigned(TcxStyleValue::svFont)) look.font = style->Font;
    if (style->Assigned(TcxStyleValue::svTextColor)) look.font.color = style->TextColor;
  }
  return look;
}

TcxTreeListNode* TcxTreeList::Node(int index) const {
  return index >= 0 && index < Count() ? nodes_[static_cast<size_t>(index)].get() : nullptr;
}

void TcxTreeList::Clear() {
  nodes_.clear();
  focused_ = -1;
}

void TcxTreeList::AddNode(std::vector<std::string> values) {
  auto node = std::make_unique<TcxTreeListNode>();
  // Count() is read before the node is added, so the first node gets 0 and the index matches its
  // position.
  node->AbsoluteIndex = Count();
  node->Values = std::move(values);
  nodes_.push_back(std::move(node));
}

std::string TcxTreeList::Value(int row, int column) const {
  const TcxTreeListNode* node = Node(row);
  return node != nullptr && column >= 0 && static_cast<size_t>(column) < node->Values.size()
             ? node->Values[static_cast<size_t>(column)]
             : std::string();
}

void TcxTreeList::SetFocusedIndex(int row) { focused_ = Node(row) != nullptr ? row : -1; }

void TcxTreeList::UserFocus(int row) {
  if (!Enabled || Node(row) == nullptr || row == focused_) return;
  TcxTreeListNode* previous = Node(focused_);
  // The focus moves before the handler runs, so a handler that asks the list sees the new row.
  focused_ = row;
  if (OnFocusedNodeChanged) OnFocusedNodeChanged(this, previous, Node(row));
}

void TcxTreeList::UserCheck(int row, int column, bool checked) {
  if (!Enabled || column < 0 || static_cast<size_t>(column) >= columns_.size()) return;
  TcxTreeListColumn* target = columns_[static_cast<size_t>(column)];
  auto* box = dynamic_cast<TcxCheckBoxProperties*>(target->Properties());
  if (box == nullptr || !target->Options.Editing) return;
  UserFocus(row);
  // Looked up only now, since the focus handler may have changed the rows; a row out of range also
  // ends here.
  TcxTreeListNode* node = Node(row);
  if (node == nullptr) return;
  // A row may hold fewer values than there are columns: with one value and column 3, it grows to
  // four, the new ones empty.
  if (node->Values.size() <= static_cast<size_t>(column)) node->Values.resize(static_cast<size_t>(column) + 1);
  node->Values[static_cast<size_t>(column)] = checked ? box->ValueChecked : box->ValueUnchecked;
  editor_->EditValue = node->Values[static_cast<size_t>(column)];
  if (box->OnEditValueChanged) box->OnEditValueChanged(editor_);
}

// Headless stand-ins of the editor, list and progress controls the suite's
// screens use, with the in-house package's button, tree list, column and
// repositories.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/cxedit.h"
#include "vcl/cxstyles.h"
#include "vcl/imglist.h"

class TcxWyqButton : public TButton {
 public:
  explicit TcxWyqButton(TComponent* owner) : TButton(owner) {}
  bool Default = false;
  // The glyph: picture ImageIndex of Images (none when -1 or no list).
  TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  // Pixels between the glyph and the button's edge; -1 centres glyph and caption.
  int Margin = -1;
};

// The folder picker's settings: the drop-down tree of folders, the folder
// it starts from, how the path is shown and kept.
enum class TcxBrowseFolder { bfDesktop, bfMyComputer, bfMyDocuments, bfNetwork, bfCustomPath };
enum class TcxShowFullPath { sfpNever, sfpAlways };
enum class TcxShellTreeViewOption { tvoContextMenus, tvoHotTrack, tvoShowButtons, tvoShowInfoTips, tvoShowLines,
                                    tvoShowRoot, tvoShowToolTip };
using TcxShellTreeViewOptions = std::set<TcxShellTreeViewOption>;

struct TcxShellComboBoxRoot {
  TcxBrowseFolder BrowseFolder = TcxBrowseFolder::bfDesktop;
};

struct TcxShellComboBoxProperties {
  bool DropDownSizeable = true;
  int DropDownWidth = 0;  // 0: the combo box's width
  TcxShellComboBoxRoot Root;
  TcxShowFullPath ShowFullPath = TcxShowFullPath::sfpNever;
  bool StoreRelativePath = true;
  TcxShellTreeViewOptions TreeViewOptions{TcxShellTreeViewOption::tvoShowButtons,
                                          TcxShellTreeViewOption::tvoShowLines,
                                          TcxShellTreeViewOption::tvoShowRoot};
  // Fired when the current folder changes.
  TNotifyEvent OnChange;
};

// A folder picker: its text is the current folder's path.
class TcxShellComboBox : public TControl {
 public:
  explicit TcxShellComboBox(TComponent* owner);
  const std::string& Text() const { return path_; }
  const std::string& Path() const { return path_; }
  // Sets the current folder, as a user choosing one; Properties.OnChange fires when it changes.
  void SetPath(const std::string& path);
  TcxShellComboBoxProperties Properties;

 private:
  std::string path_;
};

enum class TcxProgressBarAnimationPath { cxapCycle, cxapPingPong };
// What the bar writes on itself: the percentage, the position or Properties.Text.
enum class TcxProgressBarTextStyle { cxtsPercent, cxtsPosition, cxtsText };

// The bar fills from BeginColor up to the overload value, and from
// OverloadBeginColor beyond it when ShowOverload is set; PeakValue is marked.
struct TcxProgressBarProperties {
  TcxProgressBarAnimationPath AnimationPath = TcxProgressBarAnimationPath::cxapCycle;
  TColor BeginColor = clNavy;
  TColor OverloadBeginColor = 0x8080FF;
  double OverloadValue = 0;
  double PeakValue = 0;
  bool ShowOverload = false;
  TcxProgressBarTextStyle ShowTextStyle = TcxProgressBarTextStyle::cxtsPercent;
  std::string Text;
};

class TcxProgressBar : public TControl {
 public:
  explicit TcxProgressBar(TComponent* owner) : TControl(owner) {}
  double Position = 0;
  TcxProgressBarProperties Properties;
};

// The in-place editor of a cell, the sender of a column's edit-value event.
class TcxCustomEdit : public TControl {
 public:
  explicit TcxCustomEdit(TComponent* owner) : TControl(owner) {}
  std::string EditValue;
};

class TcxTreeList;

struct TcxTreeListCaption {
  std::string Text;
  TAlignment AlignHorz = TAlignment::LeftJustify;
};

// What a column's values are held as ("String", ...).
struct TcxItemDataBinding {
  std::string ValueType;
};

// What the user may do with a column: edit its cells, size it, sort by it.
struct TcxTreeListColumnOptions {
  bool Editing = true;
  bool Sizing = true;
  bool Sorting = true;
};

class TcxTreeListColumn : public TComponent {
 public:
  TcxTreeListColumn(TcxTreeList* list, int index);
  TcxTreeListCaption Caption;
  TcxItemDataBinding DataBinding;
  TcxTreeListColumnOptions Options;
  int Width = 100;
  int MinWidth = 20;
  int Index() const { return index_; }

  // How the column's cells are shown and edited: text edits unless another
  // class of properties is set.
  TcxCustomEditProperties* Properties() const { return properties_.get(); }
  template <class Properties>
  Properties* SetPropertiesClass() {
    auto* made = new Properties;
    properties_.reset(made);
    return made;
  }

 private:
  int index_;
  std::unique_ptr<TcxCustomEditProperties> properties_;
};

class TcxWyqTreeListColumn : public TcxTreeListColumn {
 public:
  using TcxTreeListColumn::TcxTreeListColumn;
};

struct TcxTreeListNode {
  int AbsoluteIndex = 0;
  std::vector<std::string> Values;  // one text per column
};

// The styles a tree list paints with: its background, its even and its odd rows.
class TcxTreeListStyles {
 public:
  TcxStyle* Background() const { return background_; }
  void SetBackground(TcxStyle* style) { background_ = style; }
  TcxStyle* ContentEven() const { return contentEven_; }  // rows 0, 2, 4 ...
  void SetContentEven(TcxStyle* style) { contentEven_ = style; }
  TcxStyle* ContentOdd() const { return contentOdd_; }
  void SetContentOdd(TcxStyle* style) { contentOdd_ = style; }

 private:
  TcxStyle* background_ = nullptr;
  TcxStyle* contentEven_ = nullptr;
  TcxStyle* contentOdd_ = nullptr;
};

class TcxTreeListStyleSheet : public TcxCustomStyleSheet {
 public:
  using TcxCustomStyleSheet::TcxCustomStyleSheet;
  TcxTreeListStyles Styles;
};

struct TcxTreeListOptionsBehavior {
  bool CellHints = true;  // a hint shows a cell's text that does not fit
};
struct TcxTreeListOptionsCustomizing {
  bool ColumnMoving = true;
};
struct TcxTreeListOptionsSelection {
  bool CellSelect = true;  // a click selects the cell, not only the row
};
struct TcxTreeListOptionsView {
  bool CellAutoHeight = false;  // rows as high as their texts need
};

// A list of rows (nodes) with columns and a focused row.
class TcxTreeList : public TControl {
 public:
  explicit TcxTreeList(TComponent* owner);

  bool BufferedPaint = true;
  TcxTreeListOptionsBehavior OptionsBehavior;
  TcxTreeListOptionsCustomizing OptionsCustomizing;
  TcxTreeListOptionsSelection OptionsSelection;
  TcxTreeListOptionsView OptionsView;
  TCustomImageList* StateImages = nullptr;
  TcxTreeListStyles Styles;

  // A new column of class Column, after the others.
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
  // The user clicks the check box of a row in an editable check-box column:
  // the row is focused, its value becomes the column's checked or unchecked
  // value, and the column's edit-value event fires.
  void UserCheck(int row, int column, bool checked);

  std::function<void(TObject* sender, TcxTreeListNode* previous, TcxTreeListNode* focused)> OnFocusedNodeChanged;

 private:
  // The list paints with its background style as the style stands: its
  // colour, font and text colour where the style assigns them, the list's
  // own otherwise.
  static TLook Painted(const TControl& list, const TLook& own);

  std::vector<TcxTreeListColumn*> columns_;
  std::vector<std::unique_ptr<TcxTreeListNode>> nodes_;
  int focused_ = -1;
  TcxCustomEdit* editor_;
};

// The in-house package's tree list, which can export its rows to Excel.
class TcxWyqTreeList : public TcxTreeList {
 public:
  using TcxTreeList::TcxTreeList;
  bool ExcelExport = true;
};

// The in-house package's repositories.
class TcxWyqEditRepository : public TcxEditRepository {
 public:
  using TcxEditRepository::TcxEditRepository;
};

class TcxWyqStyleRepository : public TcxStyleRepository {
 public:
  using TcxStyleRepository::TcxStyleRepository;
};

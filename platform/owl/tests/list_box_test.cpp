// The list box's rows and their places, against a model that stacks the
// heights its owner gave: after any run of insertions, deletions, scrolls
// and clearings, each row lies where the heights before it put it, the row
// under a height is the one whose band holds it, each row was measured once
// (as it came), and a paint draws the rows in view only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "noting_window.h"
#include "owl/controls.h"

namespace owl::test {
namespace {

// Rows as high as this sequence gives them, one after the other as they are
// measured; the rows drawn are noted.
class MeasuredList : public OWL::TListBox {
 public:
  static constexpr int32_t kHeights[] = {18, 0, 25, 7, 18, 40, 18};
  explicit MeasuredList(OWL::TWindow* parent) : OWL::TListBox(parent, 7, 3, 4, 120, 100) {}
  void MeasureItem(OWL::MEASUREITEMSTRUCT& m) override {
    m.itemHeight = kHeights[_next++ % std::size(kHeights)];
  }
  void DrawItem(OWL::DRAWITEMSTRUCT& d) override { drawn.push_back({d.itemID, d.rcItem}); }
  struct Drawn {
    int32_t row;
    OWL::TRect place;
  };
  std::vector<Drawn> drawn;

 private:
  size_t _next = 0;
};

// The rows' heights and the top row shown, as the list must hold them.
struct Model {
  std::vector<int32_t> heights;
  int32_t top = 0;
  // above[i]: the height of the rows before row i (Stack makes it).
  std::vector<int32_t> above;
  int32_t Count() const { return static_cast<int32_t>(heights.size()); }
  void Stack() {
    above.assign(1, 0);
    for (const int32_t h : heights) above.push_back(above.back() + h);
  }
  // The row's place in the client area: the rows above the top one shown
  // lie above it.
  OWL::TRect Place(int32_t row, int32_t width) const {
    const int32_t y = above[static_cast<size_t>(row)] - above[static_cast<size_t>(top)];
    return {0, y, width, y + heights[static_cast<size_t>(row)]};
  }
  // The rows a list `height` high shows at once: as many as the first row's
  // height goes into it, at least one.
  int32_t Shown(int32_t height) const {
    return heights.empty() || heights[0] <= 0 ? 1 : std::max(1, height / heights[0]);
  }
  int32_t LastTop(int32_t height) const { return std::max(0, Count() - Shown(height)); }
};

TEST(ListBox, RowsLieWhereTheHeightsBeforeThemPutThem) {
  NotingWindow parent;
  parent.Create();
  MeasuredList list(&parent);
  list.Create();
  Model model;
  size_t next_height = 0;
  std::mt19937 rng(7);
  auto pick = [&](int32_t from, int32_t to) { return std::uniform_int_distribution<int32_t>(from, to)(rng); };
  for (int32_t step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    const int64_t measured = OWL::RowsMeasured();
    int64_t inserted = 0;
    const int32_t count = model.Count(), action = pick(0, 9);
    if (action < 5) {
      // An insertion: appended (-1), at a row, after the last, or past it (refused).
      const int32_t at = pick(-1, count + 1);
      const int32_t answer = list.InsertString("row", at);
      if (at > count) {
        EXPECT_EQ(answer, OWL::TListBox::LB_ERR);
      } else {
        const int32_t row = at < 0 ? count : at;
        EXPECT_EQ(answer, row);
        model.heights.insert(model.heights.begin() + row,
                             MeasuredList::kHeights[next_height++ % std::size(MeasuredList::kHeights)]);
        inserted = 1;
      }
    } else if (action < 8) {
      const int32_t at = pick(-1, count);
      const int32_t answer = list.DeleteString(at);
      if (at < 0 || at >= count) {
        EXPECT_EQ(answer, OWL::TListBox::LB_ERR);
      } else {
        model.heights.erase(model.heights.begin() + at);
        EXPECT_EQ(answer, model.Count());
        model.top = std::clamp(model.top, 0, model.LastTop(list.Attr.H));
      }
    } else if (action < 9) {
      const int32_t code = pick(SB_LINEUP, SB_BOTTOM), thumb = pick(0, count + 3);
      OWL::SendMessage(&list, WM_VSCROLL, static_cast<intptr_t>(static_cast<uint32_t>(thumb) << 16 | code), 0);
      const int32_t shown = model.Shown(list.Attr.H), last = model.LastTop(list.Attr.H);
      int32_t top = model.top;
      switch (code) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= shown; break;
        case SB_PAGEDOWN: top += shown; break;
        case SB_THUMBPOSITION: case SB_THUMBTRACK: top = thumb; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = last; break;
        default: break;
      }
      model.top = std::clamp(top, 0, last);
    } else if (pick(0, 9) == 0) {
      list.ClearList();
      model = {};
    }
    model.Stack();
    // Each row was measured once, as it came; nothing else measures.
    ASSERT_EQ(OWL::RowsMeasured() - measured, inserted);
    ASSERT_EQ(list.GetCount(), model.Count());
    ASSERT_EQ(list.GetTopIndex(), model.top);
    for (int32_t row = 0; row < model.Count(); ++row) {
      OWL::TRect place;
      ASSERT_EQ(list.GetItemRect(row, place), 0);
      ASSERT_EQ(place, model.Place(row, list.Attr.W)) << row;
    }
    OWL::TRect none;
    EXPECT_EQ(list.GetItemRect(model.Count(), none), OWL::TListBox::LB_ERR);
    for (const int32_t y : {-30, -1, 0, 5, 17, 18, 50, 99, 100, 400}) {
      int32_t expected = -1;
      for (int32_t row = 0; row < model.Count() && expected < 0; ++row) {
        const OWL::TRect place = model.Place(row, list.Attr.W);
        if (place.top <= y && y < place.bottom) expected = row;
      }
      ASSERT_EQ(list.RowAtHeight(y), expected) << y;
    }
    // A paint draws the rows from the top one shown down to the list's
    // bottom edge, at their places in the parent's client area.
    if (step % 25 == 0) {
      list.drawn.clear();
      OWL::TRecordingDC dc;
      OWL::SendMessage(&list, WM_PAINT, reinterpret_cast<intptr_t>(static_cast<HDC>(&dc)), 0);
      std::vector<int32_t> expected;
      for (int32_t row = model.top; row < model.Count() && model.Place(row, 0).top < list.Attr.H; ++row)
        expected.push_back(row);
      std::vector<int32_t> drawn;
      for (const MeasuredList::Drawn& d : list.drawn) {
        drawn.push_back(d.row);
        const OWL::TRect place = model.Place(d.row, list.Attr.W);
        EXPECT_EQ(d.place, (OWL::TRect{place.left + 3, place.top + 4, place.right + 3, place.bottom + 4}));
      }
      ASSERT_EQ(drawn, expected);
    }
  }
}

// The rows visited: one for each row read, written, placed, inserted or
// deleted through the list's operations, one for each row below an insertion
// or a deletion (each moves), a whole list for a clearing; the list's own
// finding of a row under a height, scrolling and measuring add none, a paint
// the rows it draws.
TEST(ListBox, RowsVisitedCountEachRowTheListIsAskedFor) {
  NotingWindow parent;
  parent.Create();
  MeasuredList list(&parent);
  list.Create();
  for (int32_t i = 0; i < 50; ++i) list.AddString("row");
  const struct {
    const char* what;
    std::function<void()> gesture;
    int64_t visited;
  } cases[] = {
      {"a text read", [&] { char text[8]; list.GetString(text, sizeof text, 3); }, 1},
      {"a data read and written", [&] { list.SetItemData(4, list.GetItemData(3)); }, 2},
      {"a place", [&] { OWL::TRect r; list.GetItemRect(40, r); }, 1},
      {"a scan of every row", [&] { for (int32_t i = 0; i < list.GetCount(); ++i) list.GetItemData(i); }, 50},
      {"a row under a height", [&] { list.RowAtHeight(300); }, 0},
      {"a scroll", [&] { OWL::SendMessage(&list, WM_VSCROLL, SB_BOTTOM, 0); }, 0},
      {"an insertion and a deletion at the end", [&] { list.DeleteString(list.InsertString("new", -1)); }, 2},
      {"an insertion and a deletion above 50 rows", [&] { list.DeleteString(list.InsertString("new", 0)); }, 102},
      {"a text's length", [&] { list.GetStringLen(3); }, 1},
      {"a selection", [&] { list.SetSelIndex(7); }, 0},
      {"a clearing", [&] { list.ClearList(); }, 50},
  };
  for (const auto& c : cases) {
    const int64_t before = OWL::RowsVisited();
    c.gesture();
    EXPECT_EQ(OWL::RowsVisited() - before, c.visited) << c.what;
  }
}

}  // namespace
}  // namespace owl::test

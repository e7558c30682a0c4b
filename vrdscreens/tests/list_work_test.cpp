// The work a gesture costs on the document lists, at two lengths of the
// report in one run. Two measures of the list boxes: the rows measured
// (OWL::RowsMeasured), once per row as it is listed, and the rows visited
// (OWL::RowsVisited), every row read, placed, inserted, deleted or emptied,
// which sees scans, searches, erases and re-listings. A click near the top
// or on the last line, a drag from the last line or a paint measures no row
// again, and visits as many rows at either length: the rows it touches and
// the rows in view, nothing that grows with the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/printer.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/etats_calcules.h"
#include "report_registry.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"

namespace vrdscreens::test {
namespace {

namespace dialogs = vrdscreens::dialogs;

// The rows measured and visited while a gesture runs.
struct Cost {
  int64_t measured = -1, visited = -1;
};
Cost Measured(const std::function<void()>& gesture) {
  const int64_t measured = OWL::RowsMeasured(), visited = OWL::RowsVisited();
  gesture();
  return {OWL::RowsMeasured() - measured, OWL::RowsVisited() - visited};
}

// What the gestures cost on one list.
struct Work {
  int32_t lines = 0;
  Cost click_top, click_last, drag, paint;
  size_t painted = 0;
};

// A click on line 2, a click on the last line (the list scrolled to it), a
// drag from the last line to the line five above it (where the window
// drags), a paint.
Work Gestures(dialogs::DocumentList& list, const std::function<void(int32_t, int32_t)>& drag) {
  Work work;
  work.lines = list.Count();
  work.click_top = Measured([&] { list.Select(2); });
  work.click_last = Measured([&] { list.Select(list.Count() - 1); });
  if (drag) work.drag = Measured([&] { drag(list.Count() - 1, list.Count() - 6); });
  std::vector<dialogs::DrawnLine> painted;
  work.paint = Measured([&] { painted = list.Paint(); });
  work.painted = painted.size();
  return work;
}

// The bounds of the rows a gesture visits: a click reads and places a few
// rows, a drop a few more (the line moved out and in again), a paint a few
// for each line in view (read, placed, drawn). A scan of the shorter list
// alone is well past each.
constexpr int64_t kVisitsPerClick = 24;
constexpr int64_t kVisitsPerDrop = 40;
constexpr int64_t kVisitsPerLineInView = 5;
constexpr int64_t kVisitsPerPaint = 8;

class ListWork : public ScreensOverRegistry {
 protected:
  // One report type: a chapter of `documents` documents, each a page of
  // its own that shows its title.
  void WriteReport(int32_t documents) {
    std::vector<std::string> titles;
    for (int32_t i = 1; i <= documents; ++i) titles.push_back("Document " + std::to_string(i));
    std::vector<const char*> names;
    for (const std::string& title : titles) names.push_back(title.c_str());
    reg->RemoveKey(DN_SETUP_HANDLE, vrdengine::profil::kDossier);
    Ecrire({{"Long", {{"Chapitre", names}}}}, 0, true);
  }
};

TEST_F(ListWork, AGestureCostsTheSameAtAnyLengthAndOnAnyLine) {
  const struct {
    const char* name;
    std::function<Work(void*)> run;
  } windows[] = {
      {"preview",
       [](void* param) {
         Work work;
         dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
           work = Gestures(preview.List(), nullptr);
           preview.Command(dialogs::Preview::Close);
         });
         EditionLancerApercuAutonomeZoome(nullptr, param, "Long", "Dupont", true, false, false);
         return work;
       }},
      {"print dialog 1414",
       [](void* param) {
         Work work;
         dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
           work = Gestures(d.List(), nullptr);
           d.Press(dialogs::PrintDialog::Cancel);
         });
         EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
         return work;
       }},
      {"preferences 2050",
       [](void* param) {
         Work work;
         dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
           work = Gestures(d.List(), [&](int32_t from, int32_t onto) { d.Drag(from, onto); });
           d.Press(dialogs::PreferencesDialog::Cancel);
         });
         EditionOuvreSelectionTypeRapport(nullptr, param);
         return work;
       }},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    std::vector<Work> works;
    for (const int32_t documents : {100, 2000}) {
      WriteReport(documents);
      void* param = EditionInitialiserAutonome(nullptr, false);
      works.push_back(window.run(param));
      EditionLibererAutonome(param);
    }
    const Work &short_list = works[0], &long_list = works[1];
    ASSERT_GT(short_list.lines, 100);
    ASSERT_GT(long_list.lines, 2000);
    for (const Work* work : {&short_list, &long_list}) {
      SCOPED_TRACE(work->lines);
      // Nothing is listed anew by a click or a paint: no row is measured.
      EXPECT_EQ(work->click_top.measured, 0);
      EXPECT_EQ(work->click_last.measured, 0);
      EXPECT_EQ(work->paint.measured, 0);
      // The list shows some of its lines, the same number at any length.
      EXPECT_GT(work->painted, 0u);
      EXPECT_LT(work->painted, 100u);
      // A gesture visits the rows it touches and those in view, not the
      // list: a scan, a search, an erase or a re-listing visits them all.
      EXPECT_LE(work->click_top.visited, kVisitsPerClick);
      EXPECT_LE(work->click_last.visited, kVisitsPerClick);
      EXPECT_LE(work->drag.visited, kVisitsPerDrop);
      EXPECT_LE(work->paint.visited, kVisitsPerLineInView * static_cast<int64_t>(work->painted) + kVisitsPerPaint);
    }
    EXPECT_EQ(short_list.painted, long_list.painted);
    // The same work at both lengths, row for row.
    EXPECT_EQ(short_list.click_top.visited, long_list.click_top.visited);
    EXPECT_EQ(short_list.click_last.visited, long_list.click_last.visited);
    EXPECT_EQ(short_list.paint.visited, long_list.paint.visited);
    // A drop lists the moved line again: one row measured, at any length,
    // and the same rows visited.
    EXPECT_EQ(short_list.drag.measured, long_list.drag.measured);
    EXPECT_EQ(short_list.drag.visited, long_list.drag.visited);
    if (long_list.drag.measured >= 0) {
      EXPECT_EQ(long_list.drag.measured, 1);
    }
  }
}

// What opening a window and opening and closing its list's rows cost: the
// rows visited (an insertion or a deletion visits the rows it moves) and the
// selection states the engine works out as elements are listed. The work
// per line stays the same at four times the length: rows put in or taken
// out one at a time above the others, or states worked out again from every
// sibling, would make it grow with the length.
TEST_F(ListWork, OpeningExpandingAndCollapsingCostTheSameWorkPerLineAtAnyLength) {
  struct Travail {
    int32_t lines = 0;
    int64_t open_visited = 0, open_states = 0;
    Cost collapse_all, expand_all, collapse_one, expand_one;
  };
  // The rows visited and states worked out since `depuis`.
  struct Depuis {
    int64_t visited = OWL::RowsVisited(), states = vrdengine::comptes::EtatsCalcules();
  };
  // Row 1 selected, then "Tout réduire", "Tout développer", and the
  // chapter's row (row 0) closed and opened again by double clicks.
  auto gestes = [](Travail& t, dialogs::DocumentList& list, const std::function<void(int32_t)>& press,
                   int32_t collapse, int32_t expand) {
    t.lines = list.Count();
    list.Select(1);
    t.collapse_all = Measured([&] { press(collapse); });
    EXPECT_EQ(list.Count(), 1);
    t.expand_all = Measured([&] { press(expand); });
    EXPECT_EQ(list.Count(), t.lines);
    list.Select(0);
    t.collapse_one = Measured([&] { list.DoubleClick(0); });
    EXPECT_LT(list.Count(), t.lines);
    t.expand_one = Measured([&] { list.DoubleClick(0); });
  };
  const struct {
    const char* name;
    std::function<Travail(void*)> run;
  } windows[] = {
      {"preview",
       [&](void* param) {
         Travail t;
         const Depuis depuis;
         dialogs::SetPreviewScript([&](dialogs::Preview& preview) {
           t.open_visited = OWL::RowsVisited() - depuis.visited;
           t.open_states = vrdengine::comptes::EtatsCalcules() - depuis.states;
           gestes(t, preview.List(), [&](int32_t command) { preview.Command(command); }, dialogs::Preview::CollapseAll,
                  dialogs::Preview::ExpandAll);
           preview.Command(dialogs::Preview::Close);
         });
         EditionLancerApercuAutonomeZoome(nullptr, param, "Long", "Dupont", true, false, false);
         return t;
       }},
      {"print dialog 1414",
       [&](void* param) {
         Travail t;
         const Depuis depuis;
         dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
           t.open_visited = OWL::RowsVisited() - depuis.visited;
           t.open_states = vrdengine::comptes::EtatsCalcules() - depuis.states;
           gestes(t, d.List(), [&](int32_t id) { d.Press(id); }, dialogs::PrintDialog::CollapseAll,
                  dialogs::PrintDialog::ExpandAll);
           d.Press(dialogs::PrintDialog::Cancel);
         });
         EditionLancerEditionDlgAutonome(nullptr, param, "Imprimer", "Dupont", 3);
         return t;
       }},
      {"preferences 2050",
       [&](void* param) {
         Travail t;
         const Depuis depuis;
         dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
           t.open_visited = OWL::RowsVisited() - depuis.visited;
           t.open_states = vrdengine::comptes::EtatsCalcules() - depuis.states;
           gestes(t, d.List(), [&](int32_t id) { d.Press(id); }, dialogs::PreferencesDialog::CollapseAll,
                  dialogs::PreferencesDialog::ExpandAll);
           d.Press(dialogs::PreferencesDialog::Cancel);
         });
         EditionOuvreSelectionTypeRapport(nullptr, param);
         return t;
       }},
  };
  // The work per line at the longer length is at most a quarter more than
  // at the shorter one (and a line more).
  auto meme_travail = [](const char* what, int64_t court, int32_t lignes_court, int64_t long_, int32_t lignes_long) {
    EXPECT_LE(static_cast<double>(long_) / lignes_long, 1.25 * static_cast<double>(court) / lignes_court + 1.0)
        << what << ": " << court << " for " << lignes_court << " lines, " << long_ << " for " << lignes_long;
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    std::vector<Travail> travaux;
    for (const int32_t documents : {1000, 4000}) {
      WriteReport(documents);
      void* param = EditionInitialiserAutonome(nullptr, false);
      travaux.push_back(window.run(param));
      EditionLibererAutonome(param);
    }
    const Travail &court = travaux[0], &long_ = travaux[1];
    ASSERT_GT(court.lines, 1000);
    ASSERT_GT(long_.lines, 4000);
    meme_travail("opening: rows", court.open_visited, court.lines, long_.open_visited, long_.lines);
    meme_travail("opening: states", court.open_states, court.lines, long_.open_states, long_.lines);
    meme_travail("collapse all", court.collapse_all.visited, court.lines, long_.collapse_all.visited, long_.lines);
    meme_travail("expand all", court.expand_all.visited, court.lines, long_.expand_all.visited, long_.lines);
    meme_travail("collapse one", court.collapse_one.visited, court.lines, long_.collapse_one.visited, long_.lines);
    meme_travail("expand one", court.expand_one.visited, court.lines, long_.expand_one.visited, long_.lines);
  }
}

}  // namespace
}  // namespace vrdscreens::test

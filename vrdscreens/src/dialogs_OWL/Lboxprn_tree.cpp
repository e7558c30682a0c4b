// Ticking, expansion, collapse and selection of the document tree list.
#include <algorithm>
#include <stdexcept>

#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "dialogs_OWL/trace_values.h"
#include "vrdengine/lecture_ywnstore.h"
#include "wyq/assert.h"
#include "wyq/trace.h"

namespace {

// The row's indentation margin and the check image right after it.
OWL::TRect Margin(const OWL::TRect& row, int32_t W, int32_t depth) {
  // One image width per level: with an 18-pixel strip, a row at depth 2 has a margin of 36 pixels
  // from its left edge, and a row at depth 0 has none.
  return {row.left, row.top, row.left + W * depth, row.bottom};
}
// The image takes the next step after the margin, so with the same strip it lies between 36 and 54
// pixels at depth 2.
OWL::TRect CheckImage(const OWL::TRect& row, int32_t W, int32_t depth) {
  return {row.left + W * depth, row.top, row.left + W * depth + W, row.bottom};
}
int32_t Depth(const TElementPrn* e) { return e ? e->GetIndentLevel() : 0; }

// Tells `owner` that `list`'s selection changed, as the system list does.
void NotifySelChange(OWL::TWindow* owner, TListBoxPrint* list) {
  // Sent rather than posted, so the owner has handled the change by the time the call returns.
  OWL::SendMessage(owner, WM_COMMAND, OWL::MakeCommandWParam(list->GetId(), LBN_SELCHANGE),
                   reinterpret_cast<intptr_t>(list->GetHandle()));
}

}  // namespace

// Sorts a press by where it lands on the row. In the margin it is only recorded, on the check
// image it toggles the tick without reaching the base list, and anywhere else the base list
// handles it.
void TListBoxPrint::EvLButtonDown(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxPrint::EvLButtonDown", "modKeys", modKeys, "point", point);
  const int32_t W = StripWidth();
  int32_t hit = -1;
  bool on_image = false;
  // Rows are stacked without overlapping: the first row whose rectangle
  // holds the point is the one whose band holds its height, which the list
  // finds without going through the rows above it.
  OWL::TRect R;
  if (const int32_t i = RowAtHeight(point.y); i >= 0 && GetItemRect(i, R) == 0 && PtInRectHoriz(R, point)) {
    const int32_t depth = Depth(ElementAt(i));
    if (PtInRectHoriz(Margin(R, W, depth), point)) {
      LastClickedIndex = i;
      return;
    }
    hit = i;
    on_image = PtInRectHoriz(CheckImage(R, W, depth), point);
  }
  // A press that hits no row leaves -1 here, so a double click after it is not matched with a row.
  LastClickedIndex = hit;
  if (on_image) {
    CheckDocumentPrn(true, hit);
    return;
  }
  TListBoxTessaly::EvLButtonDown(modKeys, point);
}

void TListBoxPrint::EvLButtonDblClk(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxPrint::EvLButtonDblClk", "modKeys", modKeys, "point", point);
  const int32_t sel = GetSelIndex();
  // The selected row must also be the one last pressed; otherwise the two clicks of a double click
  // could act on different elements.
  if (sel < 0 || sel != LastClickedIndex) return;
  OWL::TRect R;
  GetItemRect(sel, R);
  TElementPrn* e = ElementAt(sel);
  if (!e) return;
  // The base list sees the double click only for an element with children, and only to the right
  // of the indentation margin.
  if (PtInRectHoriz(R, point) && !PtInRectHoriz(Margin(R, StripWidth(), Depth(e)), point) && e->HasChildren(true)) {
    TListBoxTessaly::EvLButtonDblClk(modKeys, point);
  }
}

void TListBoxPrint::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  wyq::Trace trace("TListBoxPrint::EvKeyDown", "key", key, "repeatCount", repeatCount, "flags", flags);
  // Space toggles the selected row and is not passed on; passing false makes CheckDocumentPrn work
  // from the selection instead of a clicked row.
  if (key == VK_SPACE) {
    CheckDocumentPrn(false, GetSelIndex());
    return;
  }
  TListBoxTessaly::EvKeyDown(key, repeatCount, flags);
}

bool TListBoxPrint::TicksHeld() const { return PrintWindow && PrintWindow->SortieEnCours(); }

void TListBoxPrint::CheckDocumentPrn(bool souris, int32_t SelIndex) {
  wyq::Trace trace("TListBoxPrint::CheckDocumentPrn", "souris", souris, "SelIndex", SelIndex);
  // The selection moves before the hold is tested, so a click still selects its row while an
  // output runs. With InPrintWindow set the selection stays where it is, but some row must be
  // selected for the tick to change.
  if (!InPrintWindow) SetSelIndex(SelIndex);
  if (TicksHeld()) return;
  if (!souris) SelIndex = GetSelIndex();
  if (GetSelIndex() < 0 || SelIndex < 0) return;
  TElementPrn* element = ElementAt(SelIndex);
  if (!element) return;

  const int32_t old = element->GetEtatSelectionEx(false);
  // State 0 becomes 1, state 2 goes back to the stored previous state, and anything else becomes
  // 0. From 2 with 1 stored, the element gets 1 and 2 is stored in its turn.
  const int32_t state = old == 2 ? element->GetEtatSelectionPrecedent() : old == 0 ? 1 : 0;
  element->SetEtatSelection(state, false);
  element->SetEtatSelectionPrecedent(old);
  // The state is read back from the element, and any non-zero value is passed on as true. This has
  // to follow SetEtatSelection, or the old state would be passed on.
  element->SetEtatSelectionArbre(element->GetEtatSelectionEx(false) != 0, false);
  element->CoherenceSuperieure(false);

  Invalidate(true);
  if (PrintWindow) PrintWindow->HandleSelChngFromListBoxEx();
}

void TListBoxPrint::CheckAllItems(bool Check) {
  wyq::Trace trace("TListBoxPrint::CheckAllItems", "Check", Check);
  if (TicksHeld()) return;
  // The report of the window the list belongs to: a session opened and
  // closed meanwhile may have left the engine without a current root.
  TElementPrn* root = PrintWindow && PrintWindow->GetRoot() ? PrintWindow->GetRoot() : ::GetRoot();
  if (!root) return;
  root->SetEtatSelectionArbre(Check, false);
  Invalidate(true);
  if (PrintWindow) PrintWindow->HandleSelChngFromListBoxEx();
}

// Gives the selection as an element and a page number, which stay valid when rows move. A page row
// gives its parent and its number, other rows give their own element and 0. With nothing selected
// both arguments keep the caller's values, so they must be initialised.
void TListBoxPrint::LocaliseSelection(TElementPrn*& element, int32_t& numPage) {
  wyq::Trace trace("TListBoxPrint::LocaliseSelection", "element", element, "numPage", numPage);
  const int32_t sel = GetSelIndex();
  if (sel < 0) return;
  TElementPrn* e = ElementAt(sel);
  if (e && e->GetType() == TElementPrn::PAGE) {
    // A row whose type says PAGE has to be a TPagePrn; if the cast fails, the error is reported
    // and thrown before the pointer is used.
    auto* pageprn = dynamic_cast<TPagePrn*>(e);
    if (!pageprn) {
      wyq::Assert::Fatal("pageprn", "src/dialogs_OWL/Lboxprn", 451, 0, "");
      throw std::logic_error("pageprn");
    }
    element = pageprn->GetParent();
    numPage = pageprn->get_num_page_doc();
    return;
  }
  element = e;
  numPage = 0;
}

// A null element selects row 0, while an element that is not in the list leaves the selection
// unchanged.
void TListBoxPrint::RepositionneSelection(TElementPrn* element, int32_t numPage) {
  wyq::Trace trace("TListBoxPrint::RepositionneSelection", "element", element, "numPage", numPage);
  if (!element) {
    SetSelIndex(0);
    return;
  }
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ElementAt(i) != element) continue;
    const int32_t pages = element->GetNombrePages(false);
    if (numPage == 0 || !element->GetDeveloppe() || pages == 1) {
      SetSelIndex(i);
      return;
    }
    // The page's own row among the element's page rows, right below it (a
    // page past the element's last one is its last page). A page not listed
    // has none: the element's own row is selected, never a row that another
    // element's line took.
    const int32_t wanted = std::min(numPage, pages);
    int32_t row = i;
    // With numPage 9 and 4 pages, page 4 is looked for. The walk stops at the first row that is
    // not a page of this element, so the rest of the list is not read.
    for (int32_t r = i + 1; r < count; ++r) {
      auto* page = dynamic_cast<TPagePrn*>(ElementAt(r));
      if (!page || page->GetParent() != element) break;
      if (page->get_num_page_doc() == wanted) {
        row = r;
        break;
      }
    }
    SetSelIndex(row);
    return;
  }
}

bool TListBoxPrint::ListVisible() const {
  // Before the window handle exists, the style bit is the only sign of visibility.
  return GetHandle() ? IsWindowVisible() : (Attr.Style & WS_VISIBLE) != 0;
}

void TListBoxPrint::ToutDevelopper() {
  wyq::Trace trace("TListBoxPrint::ToutDevelopper");
  TElementPrn* element = nullptr;
  int32_t page = 0;
  LocaliseSelection(element, page);
  const bool visible = ListVisible();
  // In Win32, turning redraw back on also marks a window visible, so a hidden list is left out of
  // the redraw switch.
  if (visible) WindowProc(WM_SETREDRAW, 0, 0);
  // Every row from the top opens onto its children's rows, which open in
  // turn, in one pass over the list.
  vrdscreens::OuvreLignes(*this, [](TElementPrn* e) {
    std::vector<TElementPrn*> enfants;
    // An element already marked expanded counts as having its rows listed; returning its children
    // again would list them twice.
    if (e->GetDeveloppe() || !e->HasChildren(true)) return enfants;
    PourChaqueEnfant(e, AjouteEnfant{&enfants, false}, true);
    e->SetDeveloppe(true);
    return enfants;
  });
  if (visible) {
    WindowProc(WM_SETREDRAW, 1, 0);
    Invalidate(true);
  }
  // Inserted rows shift the indexes, so the selection is restored from the element and page noted
  // at the start.
  RepositionneSelection(element, page);
}

void TListBoxPrint::ToutRefermer() {
  wyq::Trace trace("TListBoxPrint::ToutRefermer");
  const int32_t sel = GetSelIndex();
  // Without a selected row there is no ancestor to return to, and nothing is collapsed.
  if (sel < 0) return;
  TElementPrn* target = ElementAt(sel);
  while (target && target->GetIndentLevel() != 0) target = target->GetParent();

  const bool visible = ListVisible();
  if (visible) WindowProc(WM_SETREDRAW, 0, 0);
  // Each row tested is marked collapsed, the top-level rows that stay included, and the result
  // asks for removal of rows deeper than 0. A row without an element counts as depth 0 and stays.
  vrdscreens::RetireLignes(*this, 0, [](uintptr_t data) {
    auto* e = reinterpret_cast<TElementPrn*>(data);
    if (e) e->SetDeveloppe(false);
    return Depth(e) > 0;
  });
  if (visible) {
    WindowProc(WM_SETREDRAW, 1, 0);
    Invalidate(true);
  }
  // The selected row may be gone by now, so its ancestor at indent level 0 is selected before the
  // print window is told.
  RepositionneSelection(target, 0);
  if (PrintWindow && PrintWindow->GetHandle()) NotifySelChange(PrintWindow, this);
}

void AjouteEnfant::operator()(TElementPrn* child, bool& continuer) const {
  wyq::Trace trace("AjouteEnfant::operator()", "child", child, "continuer", continuer);
  if (!child || !child->IsVisible(showAll)) return;
  enfants->push_back(child);
}

void PositionnePremiereSelec(OWL::TWindow* owner, TListBoxPrint* list) {
  wyq::Trace trace("PositionnePremiereSelec", "owner", owner, "list", list);
  if (!list) return;
  const int32_t count = list->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    TElementPrn* e = list->ElementAt(i);
    if (!e || e->GetEtatSelectionEx(false) == 0 || e->IsSommaire()) continue;
    list->SetSelIndex(i);
    NotifySelChange(owner, list);
    // The notification runs the owner's handlers, which may change the list, so the element is
    // read from the row again.
    e = list->ElementAt(i);
    auto* client = dynamic_cast<TClientPrint*>(owner);
    if (client && client->bZoomDemarrage && e && e->HasChildren(true)) {
      auto* document = dynamic_cast<TDocumentPrn*>(e);
      // A document must already have its pages created for this step; other types need only have
      // children.
      if (e->GetType() != TElementPrn::DOCUMENT || (document && document->PagesCreees())) {
        client->HandleNextOrPrevPage(8022);
      }
    }
    return;
  }
  list->SetSelIndex(0);
  NotifySelChange(owner, list);
}

TElementPrn* EnfantApres(TElementPrn* parent, int32_t n) {
  wyq::Trace trace("EnfantApres", "parent", parent, "n", n);
  if (!parent || n <= 0) return trace.result<TElementPrn*>(nullptr);
  TElementPrn* child = parent->GetFirstChild();
  // Starting on the first child, n steps lead to child n + 1: n = 2 gives the third child, and a
  // parent with only two gives null.
  for (int32_t i = 0; i < n && child; ++i) child = child->GetNextSibling();
  return trace.result(child);
}

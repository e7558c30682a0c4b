/*
 * Presents a tree of elements as indented, owner-drawn lines that can be ticked, opened, closed
 * and renamed. The data of a line is a pointer to its TElementPrn, and the ticks and open state
 * live on the element, not in the list. Opening a chapter inserts its children just below it;
 * closing removes the run of deeper lines that follows, so line order and indent levels have to
 * agree. Mouse presses record a line and may prepare a drag or start the rename timer. Changes to
 * ticks set _modified, and Vide clears it.
 */
#include "dialogs_OWL/Lboxparam.h"

#include <algorithm>
#include <vector>

#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/lignes_liste.h"
#include "dialogs_OWL/trace_values.h"
#include "owl/message_loop.h"
#include "wyq/trace.h"

namespace {

std::unique_ptr<OWL::TFont> MakeListFont() {
  auto font = std::make_unique<OWL::TFont>();
  font->face = "WYQ Dialog";
  // A negative height asks Windows for the character height rather than that of the full cell.
  font->height = -9;
  font->weight = 400;
  font->out_precision = 2;
  font->quality = 2;
  font->pitch_and_family = 0x22;  // variable pitch, Swiss
  return font;
}

}  // namespace

// The rename delay is at least 500 ms and otherwise exceeds the double-click time by 50 ms: 500
// gives 550, 300 gives 500. The second click of a double click therefore comes first and cancels
// the timer.
TListBoxParam::TListBoxParam(OWL::TWindow* parent, TElementPrn* root, TClientPrint* client, int32_t resId,
                             OWL::TModule* module, int16_t showGlyphs)
    : TListBoxTessaly(parent, resId, module),
      _root(root),
      _show_glyphs(showGlyphs),
      _client(client),
      _rename_delay(std::max<uint32_t>(500, OWL::GetDoubleClickTime() + 50)) {
  wyq::Trace trace("TListBoxParam::TListBoxParam", "parent", parent, "root", root, "client", client, "resId", resId,
                   "module", module, "showGlyphs", showGlyphs);
  // Lines are inserted at chosen positions, so sorting must be off. LBS_HASSTRINGS makes an
  // owner-drawn list keep its texts, which DrawItem reads back.
  Attr.Style = (Attr.Style | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED |
                LBS_NOTIFY) & ~uint32_t{LBS_SORT};
  _font = MakeListFont();
  _bitmaps = vrdscreens::LoadImageStrip(module);
}

TListBoxParam::~TListBoxParam() {
  wyq::Trace trace("TListBoxParam::~TListBoxParam");
  KillTimer(kRenameTimer);
  // A drag cursor could still be showing when the list goes away.
  SetCursor(nullptr, OWL::IDC_ARROW);
}

void TListBoxParam::SetupWindow() {
  wyq::Trace trace("TListBoxParam::SetupWindow");
  TListBoxTessaly::SetupWindow();
  // Sent once the control exists. What is passed is the font object's address, so _font must stay
  // alive with the list.
  WindowProc(WM_SETFONT, reinterpret_cast<intptr_t>(_font.get()), 1);
}

void TListBoxParam::MeasureItem(OWL::MEASUREITEMSTRUCT& m) {
  wyq::Trace trace("TListBoxParam::MeasureItem");
  // The strip stacks its cells vertically, so one cell is its height divided by kImageCount. Cells
  // of 16 pixels give lines of 18; without a strip the result is 2.
  m.itemHeight = m.itemID == -1 ? 0 : (_bitmaps ? _bitmaps->Height() : 0) / vrdscreens::kImageCount + 2;
}

int32_t TListBoxParam::CompareItem(OWL::COMPAREITEMSTRUCT&) {
  wyq::Trace trace("TListBoxParam::CompareItem");
  return trace.result(0);
}

// Nothing is freed: the item data merely points at an element that the list does not own.
void TListBoxParam::DeleteItem(OWL::DELETEITEMSTRUCT&) { wyq::Trace trace("TListBoxParam::DeleteItem"); }

void TListBoxParam::DrawItem(OWL::DRAWITEMSTRUCT& d) {
  wyq::Trace trace("TListBoxParam::DrawItem");
  char text[128];
  // An empty or unreadable text draws nothing at all, not even the glyph.
  if (GetString(text, sizeof text, d.itemID) <= 0) return;
  auto* dc = dynamic_cast<OWL::TRecordingDC*>(d.hDC);
  auto* element = reinterpret_cast<TElementPrn*>(d.itemData);
  if (!dc || !element) return;
  const int32_t W = StripWidth();
  OWL::TRect R = d.rcItem;
  R.left += 2 + Indentation(element);
  // Taken before R moves past the glyph, so the highlight and focus frame cover the text alone.
  OWL::TRect glyph{R.left, R.top + 1, R.left + W, R.bottom - 1};
  if (_show_glyphs) R.left += W;
  const bool drag_line = _dragging && element == _dragged;

  if (d.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    // During a drag the highlight marks the dragged element instead of the selected line.
    const bool highlighted = ((d.itemState & ODS_SELECTED) && !_dragging) || drag_line;
    dc->FillRect({R.left + 1, R.top + 1, R.right, R.bottom}, highlighted ? OWL::kSysHighlight : OWL::kSysWindow);
    const bool ticked = element->GetEtatSelectionEx(true) != 0;
    // Unticked lines are grey only when glyphs are shown; without glyphs, grey would have nothing
    // to explain it.
    dc->SetTextColor(ticked || !_show_glyphs ? (highlighted ? OWL::kSysHighlightText : OWL::kSysWindowText)
                                             : OWL::kGray);
    const OWL::TSize extent = dc->GetTextExtent(text);
    // Transparent mode keeps the fill visible behind the letters, and the former mode is put back
    // afterwards.
    const int32_t mode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(R.left + 2, R.top + (R.Height() - extent.cy) / 2, text);
    dc->SetBkMode(mode);
    if (_show_glyphs && _bitmaps) {
      OWL::TBitmap strip(W, _bitmaps->Height());
      OWL::TMemoryDC stripDC(strip), bitmapsDC(*_bitmaps);
      TListBoxPrint::DrawBitmapTransparent(stripDC, bitmapsDC, OWL::kLtMagenta, W, _bitmaps->Height(),
                                           OWL::TBrush(OWL::kSysWindow));
      // The cell number becomes a vertical offset in the strip: with 16-pixel cells, cell 5 starts
      // at 80.
      dc->BitBlt(glyph, strip, {0, CelluleGlyphe(element) * _bitmaps->Height() / vrdscreens::kImageCount});
    }
  }
  if (d.itemAction & (ODA_DRAWENTIRE | ODA_FOCUS)) {
    if (!(d.itemState & ODS_FOCUS)) {
      // Painting the frame in the window colour erases a focus rectangle drawn earlier.
      dc->FrameRect(R, drag_line ? OWL::kSysHighlight : OWL::kSysWindow);
    } else if (!_dragging) {
      dc->DrawFocusRect(R);
    }
  }
}

// Any line outside the list, -1 included, gives null, which callers use as their test for "no
// element".
TElementPrn* TListBoxParam::ElementAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<TElementPrn*>(GetItemData(index));
}

int32_t TListBoxParam::CelluleGlyphe(const TElementPrn* element) {
  if (!element) return 0;
  // Clamped to 0..2 because it indexes the arrays below. An open chapter in state 2 gets cell 10,
  // a closed one in state 0 gets cell 9.
  const int32_t state = std::clamp(element->GetEtatSelectionEx(true), 0, 2);
  if (element->GetType() == TElementPrn::CHAPITRE) {
    static constexpr int32_t kExpanded[] = {8, 6, 10}, kCollapsed[] = {9, 7, 11};
    return (element->GetDeveloppe() ? kExpanded : kCollapsed)[state];
  }
  if (element->GetType() != TElementPrn::DOCUMENT) return 0;
  // State 2 of a document that is not a book shows whether it is open: 13 open, 14 closed.
  const int32_t partial = element->GetDeveloppe() ? 13 : 14;
  if (element->IsBook()) return state == 0 ? 3 : 0;
  if (element->IsPageUtilisateur()) return state == 0 ? 18 : state == 1 ? 16 : partial;
  return state == 0 ? 5 : state == 1 ? 2 : partial;
}

void TListBoxParam::Vide() {
  wyq::Trace trace("TListBoxParam::Vide");
  // The lines go, and with them the elements a drag was prepared on.
  AbandonneDrag();
  ClearList();
  _modified = false;
}

// Serves both drawing and mouse hit tests, so the two stay aligned. Level 2 with cells 16 wide
// gives 32; without glyphs lines are not indented.
int32_t TListBoxParam::Indentation(const TElementPrn* element) const {
  return _show_glyphs && element ? StripWidth() * element->GetIndentLevel() : 0;
}

int32_t TListBoxParam::LineAt(const OWL::TPoint& point) const { return RowAtHeight(point.y); }

void TListBoxParam::SetCurseur(int32_t id) {
  // The arrow is the system's; the drag cursors are this library's.
  OWL::TModule* module = id == OWL::IDC_ARROW ? nullptr : GetModule();
  SetCursor(module, id);
  if (OWL::TApplication* app = GetApplication()) {
    if (auto* main = dynamic_cast<OWL::TWindowEx*>(app->GetMainWindow())) main->SetCursor(module, id);
  }
}

void TListBoxParam::BasculeSelection(bool fromGlyph, int32_t line) {
  wyq::Trace trace("TListBoxParam::BasculeSelection", "fromGlyph", fromGlyph, "line", line);
  SetSelIndex(line);
  // From the keyboard or a double click, the line the list really selected is used; a glyph click
  // keeps the line it hit.
  if (!fromGlyph) line = GetSelIndex();
  TElementPrn* element = ElementAt(line);
  if (line < 0 || !element) return;
  const int32_t state = element->GetEtatSelectionEx(true);
  // State 0 goes to 1, 1 goes to 0, and 2 returns to the remembered state. That state must be read
  // before it is overwritten two lines below: from 2 with 0 remembered, the element becomes 0 and
  // remembers 2.
  const int32_t next = state == 2 ? element->GetEtatSelectionPrecedent() : state == 0 ? 1 : 0;
  element->SetEtatSelection(next, true);
  element->SetEtatSelectionPrecedent(state);
  element->SetEtatSelectionArbre(next != 0, true);
  // Runs last, once the element and its subtree have their new state.
  element->CoherenceSuperieure(true);
  _modified = true;
  Invalidate(true);
}

void TListBoxParam::CheckAllItems(bool check) {
  wyq::Trace trace("TListBoxParam::CheckAllItems", "check", check);
  if (_root) _root->SetEtatSelectionArbre(check, true);
  _modified = true;
  Invalidate(true);
}

// The one filter shared by every way of opening a chapter, so each of them lists the same
// children.
bool TListBoxParam::EstListe(const TElementPrn* element) {
  return element && !element->IsExcluPreferences() && element->EstAffichable() && !element->GetName().empty();
}

void AjouteEnfantParam::operator()(TElementPrn* child, bool& continuer) const {
  wyq::Trace trace("AjouteEnfantParam::operator()", "child", child, "continuer", continuer);
  if (!list || !TListBoxParam::EstListe(child)) return;
  ++index;
  const int32_t row = list->InsertString(child->SupprCaracEchappement(), index);
  if (row < 0) return;
  list->SetItemData(row, reinterpret_cast<uintptr_t>(child));
  index = row;
}

void DeveloppeElementParam::operator()(TElementPrn* child, bool& continuer) const {
  wyq::Trace trace("DeveloppeElementParam::operator()", "child", child, "continuer", continuer);
  if (!list || !TListBoxParam::EstListe(child) || list->GetSelIndex() < 0) return;
  if (expand) {
    if (child->GetType() != TElementPrn::CHAPITRE && child->GetType() != TElementPrn::DOCUMENT) return;
    ++position;
    const int32_t row = list->InsertString(child->SupprCaracEchappement(), position);
    if (row < 0) return;
    list->SetItemData(row, reinterpret_cast<uintptr_t>(child));
    return;
  }
  // Closing takes the unbroken run of deeper lines below the selection: with depth 1, levels 2, 3,
  // 2, 1 lose the first three. Calls for further children find an empty run. Elements in the run
  // are marked closed, so they reappear closed on reopening.
  const int32_t debut = list->GetSelIndex() + 1;
  int32_t fin = debut;
  for (TElementPrn* e; fin < list->GetCount() && (e = list->ElementAt(fin)) && e->GetIndentLevel() > depth; ++fin)
    e->SetDeveloppe(false);
  vrdscreens::RetirePlage(*list, debut, fin);
}

int32_t TListBoxParam::DevelopperChapitre(int32_t line) {
  TElementPrn* chapter = ElementAt(line);
  if (!chapter) return 0;
  const int32_t before = GetCount();
  {
    // The block ends this object before GetCount is read again, so the returned number of added
    // lines is taken after its destructor has run.
    const vrdscreens::SuiteMiseDeCote suite(*this, line);
    int32_t index = line;
    PourChaqueEnfant(chapter, AjouteEnfantParam{this, index}, true);
  }
  chapter->SetDeveloppe(true);
  return GetCount() - before;
}

void TListBoxParam::ToutDevelopper() {
  wyq::Trace trace("TListBoxParam::ToutDevelopper");
  // Drawing is suspended, and resumed, only while the list is shown.
  const bool visible = IsWindowVisible();
  // WM_SETREDRAW with a true value also makes a hidden window visible, so it must not be sent to
  // one.
  if (visible) WindowProc(WM_SETREDRAW, 0, 0);
  // Every closed chapter from the top opens onto its lines, the chapters
  // among them in turn, in one pass over the list.
  vrdscreens::OuvreLignes(*this, [](TElementPrn* e) {
    std::vector<TElementPrn*> enfants;
    // An open chapter already has its lines in the list; returning its children again would
    // duplicate them.
    if (e->GetType() != TElementPrn::CHAPITRE || e->GetDeveloppe()) return enfants;
    for (TElementPrn* child = e->GetFirstChild(); child; child = child->GetNextSibling())
      if (EstListe(child)) enfants.push_back(child);
    e->SetDeveloppe(true);
    return enfants;
  });
  if (visible) WindowProc(WM_SETREDRAW, 1, 0);
  Invalidate(true);
}

void TListBoxParam::ToutRefermer() {
  wyq::Trace trace("TListBoxParam::ToutRefermer");
  // The top-level ancestor of the selection is found first, because the selected line itself may
  // be removed. With nothing selected the method does nothing.
  TElementPrn* top = ElementAt(GetSelIndex());
  if (!top) return;
  while (top->GetIndentLevel() > 0 && top->GetParent()) top = top->GetParent();
  const bool visible = IsWindowVisible();
  if (visible) WindowProc(WM_SETREDRAW, 0, 0);
  vrdscreens::RetireLignes(*this, 0, [](uintptr_t data) {
    auto* e = reinterpret_cast<TElementPrn*>(data);
    // Every element met is marked closed, but only those below level 0 answer true and lose their
    // line.
    if (e) e->SetDeveloppe(false);
    return e && e->GetIndentLevel() > 0;
  });
  if (visible) WindowProc(WM_SETREDRAW, 1, 0);
  Invalidate(true);
  SelectionneElement(top, 0);
}

void TListBoxParam::SelectionneElement(TElementPrn* element, int32_t page) {
  wyq::Trace trace("TListBoxParam::SelectionneElement", "element", element, "page", page);
  if (!element) {
    SetSelIndex(0);
    return;
  }
  for (int32_t line = 0; line < GetCount(); ++line) {
    if (ElementAt(line) != element) continue;
    const int32_t pages = element->GetNombrePages(false);
    if (page > 0 && element->GetDeveloppe() && pages > 1) line += std::min(page, pages);
    SetSelIndex(line);
    return;
  }
}

void TListBoxParam::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  wyq::Trace trace("TListBoxParam::EvKeyDown", "key", key, "repeatCount", repeatCount, "flags", flags);
  // Space is not passed to the base, so it only toggles the tick.
  if (key == VK_SPACE) BasculeSelection(false, GetSelIndex());
  else TListBoxTessaly::EvKeyDown(key, repeatCount, flags);
}

void TListBoxParam::EvLButtonDown(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::EvLButtonDown", "modKeys", modKeys, "point", point);
  KillTimer(kRenameTimer);
  // A name being edited is committed before the selection can move to another line.
  if (_dialog) _dialog->Editeur().ValideEdition();
  _button_down = true;
  // Without the focus the earlier selection counts as none, so a click that merely brings the
  // focus back does not start a rename.
  const int32_t selectedBefore = HasFocus() ? GetSelIndex() : -1;
  const int32_t line = LineAt(point);
  TElementPrn* element = ElementAt(line);
  const int32_t indent = Indentation(element);
  // Across a line come the indent, the glyph and the text: at level 1 with cells 16 wide, 0-15,
  // 16-31 and 32 onwards. A press in the indent only records the line, one on the glyph toggles
  // the tick, and one on the text selects and prepares a drag.
  if (line >= 0 && point.x < indent) {
    _pressed_line = line;
    return;
  }
  const bool onGlyph = line >= 0 && _show_glyphs && point.x >= indent && point.x < indent + StripWidth();
  _pressed_line = line;
  if (onGlyph) {
    BasculeSelection(true, line);
    return;
  }
  if (line >= 0) {
    if (GetSelIndex() != line) SetSelIndex(line);
    _dragging = true;
    _down_point = point;
    // Capture keeps the moves and the release coming even when the mouse leaves the list.
    OWL::SetCapture(GetHandle());
    _source_line = GetSelIndex();
    _dragged = ElementAt(_source_line);
  }
  TListBoxTessaly::EvLButtonDown(modKeys, point);
  // Only a press on the line that was already selected arms the rename.
  if (line >= 0 && line == selectedBefore) SetTimer(kRenameTimer, _rename_delay);
}

void TListBoxParam::EvTimer(uint32_t timerId) {
  wyq::Trace trace("TListBoxParam::EvTimer", "timerId", timerId);
  // While the button is held the timer is left running, so the test is repeated at its next tick.
  if (timerId != static_cast<uint32_t>(kRenameTimer) || _button_down) return;
  if (_dialog && HasFocus()) _dialog->Editeur().DebutEdition();
  // A Windows timer repeats until killed; this makes it fire just once.
  KillTimer(kRenameTimer);
}

void TListBoxParam::EvVScroll(uint32_t scrollCode, uint32_t thumbPos, HWND hWndCtl) {
  wyq::Trace trace("TListBoxParam::EvVScroll", "scrollCode", scrollCode, "thumbPos", thumbPos, "hWndCtl", hWndCtl);
  // Whichever control holds the focus loses it before the lines move.
  SetFocus();
  TListBoxTessaly::EvVScroll(scrollCode, thumbPos, hWndCtl);
}

void TListBoxParam::EvLButtonDblClk(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::EvLButtonDblClk", "modKeys", modKeys, "point", point);
  // The first click of the pair may have armed the rename timer.
  KillTimer(kRenameTimer);
  _button_down = false;
  const int32_t line = GetSelIndex();
  // The line must be both selected and the one last pressed, which rules out two clicks on
  // different lines.
  if (line < 0 || line != _pressed_line) return;
  TElementPrn* element = ElementAt(line);
  if (!element || point.x < Indentation(element)) return;
  // A chapter is left to the base handling, while any other element has its tick toggled.
  if (element->GetType() == TElementPrn::CHAPITRE) TListBoxTessaly::EvLButtonDblClk(modKeys, point);
  else BasculeSelection(false, line);
}

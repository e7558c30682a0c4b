// Moving chapters and documents by drag and drop in the preferences list,
// user pages, and the position texts of the elements.
#include <algorithm>
#include <cstdio>

#include "dialogs_OWL/Lboxparam.h"
#include "dialogs_OWL/ParamEditionDlg.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/trace_values.h"
#include "wyq/trace.h"

namespace {

bool IsChapitre(const TElementPrn* e) { return e && e->GetType() == TElementPrn::CHAPITRE; }
bool IsDocument(const TElementPrn* e) { return e && e->GetType() == TElementPrn::DOCUMENT; }

// The new page takes at most this many characters of the model text.
constexpr size_t kNomPageMax = 19;

// Numbers chapters and top-level documents n-0 and the documents of a
// chapter n-1, n-2 ...; a page keeps the number of the document above it.
struct NumerotePosition {
  int32_t& first;
  int32_t& second;
  void operator()(TElementPrn* element, bool& continuer) const {
    wyq::Trace trace("NumerotePosition::operator()", "element", element, "continuer", continuer);
    if (!element) return;
    if (IsChapitre(element) || (IsDocument(element) && element->IsDocumentRacine())) {
      ++first;
      second = 0;
    } else if (IsDocument(element)) {
      ++second;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d-%d", first, second);
    element->SetPosEltUser(text);
    PourChaqueEnfant(element, *this, true);
  }
};

}  // namespace

void TListBoxParam::EvMouseMove(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::EvMouseMove", "modKeys", modKeys, "point", point);
  // The list box's own processing selects the line under a held button.
  TListBoxTessaly::EvMouseMove(modKeys, point);
  if (!_dragging) return;
  if (!(modKeys & MK_LBUTTON)) {
    // The button went up where the list did not hear it: the drag is over.
    _button_down = false;
    AbandonneDrag();
    return;
  }
  if (EditeurSous(point)) return;
  KillTimer(kRenameTimer);
  _target_line = GetSelIndex();
  if (_target_line < 0 || _source_line < 0) return;
  if (!DepotAutorise(point)) {
    SetCurseur(CURSEUR_INTERDIT);
    EffaceEtiquette();
    return;
  }
  if (IsChapitre(_target)) SetCurseur(_target->GetDeveloppe() ? CURSEUR_OUVERT : CURSEUR_FERME);
  else if (IsDocument(_target)) SetCurseur(CURSEUR_DOCUMENT);
  if (!_drag_started) {
    const OWL::TRect zone{std::max(0, point.x - 5), std::max(0, point.y - 5), point.x + 10, point.y + 10};
    if (zone.Contains(_down_point)) return;
    _drag_started = true;
  }
  EffaceEtiquette();
  UpdateWindow();
  DessineEtiquette(point);
}

bool TListBoxParam::EditeurSous(const OWL::TPoint& point) const {
  wyq::Trace trace("TListBoxParam::EditeurSous", "x", point.x, "y", point.y);
  if (!_dialog || !_dialog->Editeur().Editing()) return false;
  const TEditList& editor = _dialog->Editeur();
  const OWL::TPoint list = ScreenOrigin();
  return editor.GetClientRect().Contains(editor.ScreenToClient({list.x + point.x, list.y + point.y}));
}

void TListBoxParam::DessineEtiquette(const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::DessineEtiquette", "x", point.x, "y", point.y);
  const std::string title = _dragged ? _dragged->SupprCaracEchappement() : std::string();
  OWL::TClientDC dc(*this);
  if (_font) dc.SelectObject(*_font);
  dc.SetBkMode(TRANSPARENT);
  const bool ticked = _dragged && _dragged->GetEtatSelectionEx(true) != 0;
  dc.SetTextColor(ticked ? OWL::kBlack : OWL::kGray);
  // Beside the pointer, as large as the text, cut at the list's edges.
  OWL::TRect label{point.x + 30, point.y + 3, point.x + 30, point.y + 3};
  dc.DrawText(title, label, DT_SINGLELINE | DT_CALCRECT);
  const OWL::TRect client = GetClientRect();
  label.right = std::min(label.right, client.right);
  label.bottom = std::min(label.bottom, client.bottom);
  dc.DrawText(title, label, DT_SINGLELINE);
  _label_rect = label;
}

void TListBoxParam::EffaceEtiquette() {
  if (_label_rect.Width() > 0 || _label_rect.Height() > 0) InvalidateRect(_label_rect, true);
  _label_rect = {};
}

bool TListBoxParam::DepotAutorise(const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::DepotAutorise", "point", point);
  if (!_dragged || _target_line < 0 || !GetClientRect().Contains(point) || !_dragged->EstDeplacable())
    return trace.result(false);
  _target = ElementAt(_target_line);
  if (!_target || (_target != _dragged && _dragged->Contient(_target)))
    return trace.result(false);  // never into its own subtree
  if (IsChapitre(_dragged))
    return trace.result(IsChapitre(_target) || (IsDocument(_target) && _target_line == DocumentsEnTete() - 1));
  if (IsDocument(_dragged))
    return trace.result(IsChapitre(_target) || (IsDocument(_target) && _target->AccepteDocumentSuivant()));
  return trace.result(false);
}

void TListBoxParam::EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point) {
  wyq::Trace trace("TListBoxParam::EvLButtonUp", "modKeys", modKeys, "point", point);
  _button_down = false;
  _down_point = {};
  _target_line = GetSelIndex();
  if (_dragging) {
    TElementPrn* over = ElementAt(_target_line);
    if (IsChapitre(over) && !over->GetDeveloppe()) {
      const int32_t inserted = DevelopperChapitre(_target_line);
      if (_target_line < _source_line) _source_line += inserted;
    }
    if (DepotAutorise(point)) {
      // The dragged element now stands on another line, which its old line's
      // index may hold another element: the line selected again is its own.
      const int32_t line = DeplaceElement();
      if (line >= 0) _source_line = line;
    }
    _target_line = GetSelIndex();
    if (!DepotAutorise(point) || (_target_line == _source_line && _drag_started)) {
      SetSelIndex(_source_line);
      Invalidate(true);
      UpdateWindow();
      _label_rect = {};
    }
  }
  FinDrag();
  TListBoxTessaly::EvLButtonUp(modKeys, point);
}

void TListBoxParam::EvCaptureChanged(HWND gaining) {
  wyq::Trace trace("TListBoxParam::EvCaptureChanged", "gaining", gaining);
  // Another window has the mouse now: the list hears no more of the drag.
  AbandonneDrag();
}

void TListBoxParam::AbandonneDrag() {
  if (!_dragging) return;
  // The press that prepared it opens no title editor either.
  KillTimer(kRenameTimer);
  FinDrag();
}

void TListBoxParam::FinDrag() {
  _drag_started = false;
  _dragging = false;
  _dragged = nullptr;
  _target = nullptr;
  _source_line = -1;
  _target_line = -1;
  SetCurseur(OWL::IDC_ARROW);
  EffaceEtiquette();
  if (HasCapture()) OWL::ReleaseCapture();
}

bool TListBoxParam::InsereLigneDeplacee(int32_t line) {
  const int32_t row = InsertString(_dragged->SupprCaracEchappement(), line);
  if (row < 0) return false;
  SetItemData(row, reinterpret_cast<uintptr_t>(_dragged));
  return true;
}

int32_t TListBoxParam::DeplaceElement() {
  wyq::Trace trace("TListBoxParam::DeplaceElement");
  if (_source_line == _target_line || !_dragged || !_target) return trace.result(_dragged ? _source_line : -1);
  const bool expanded = IsChapitre(_dragged) && _dragged->GetDeveloppe();
  // The list follows the tree: the moved element's block leaves its old
  // place while the depths are still those it was listed with; its line
  // then goes where the tree puts it (right after the target's block, or
  // first under the target chapter), an open chapter with its chapters and
  // documents listed under it. The lines are those of the drag, checked
  // against their elements.
  const int32_t source = ElementAt(_source_line) == _dragged ? _source_line : LigneDe(_dragged);
  int32_t target = ElementAt(_target_line) == _target ? _target_line : LigneDe(_target);
  const int32_t removed = SupprimeSousArbre(source, _dragged->GetIndentLevel());
  if (source >= 0 && source < target) target -= removed;
  int32_t line = -1;
  if (IsDocument(_dragged) && IsChapitre(_target)) {
    _dragged->DeplaceDansChapitre(_target);
    // Under a closed chapter the element has no line.
    if (target >= 0 && _target->GetDeveloppe()) line = target + 1;
  } else {
    _dragged->DeplaceApres(_target);
    if (target >= 0) line = FinDeBloc(target, _target->GetIndentLevel()) + 1;
  }
  if (line >= 0) {
    if (!InsereLigneDeplacee(line)) return trace.result(-1);
    if (expanded) {
      SetSelIndex(line);
      int32_t position = line;
      PourChaqueEnfant(_dragged, DeveloppeElementParam{this, 0, position, true}, true);
    }
    SetSelIndex(line);
  }
  Invalidate(true);
  NumerotePositions();
  return trace.result(line);
}

int32_t TListBoxParam::SupprimeSousArbre(int32_t line, int32_t depth) {
  wyq::Trace trace("TListBoxParam::SupprimeSousArbre", "line", line, "depth", depth);
  if (DeleteString(line) < 0) return trace.result(0);
  int32_t removed = 1;
  while (line < GetCount()) {
    TElementPrn* e = ElementAt(line);
    if (!e || e->GetIndentLevel() <= depth) break;
    DeleteString(line);
    e->SetDeveloppe(false);
    ++removed;
  }
  return trace.result(removed);
}

int32_t TListBoxParam::FinDeBloc(int32_t line, int32_t depth) const {
  wyq::Trace trace("TListBoxParam::FinDeBloc", "line", line, "depth", depth);
  for (int32_t i = line + 1; i < GetCount(); ++i) {
    TElementPrn* e = ElementAt(i);
    if (e && e->GetIndentLevel() <= depth) return trace.result(i - 1);
  }
  return trace.result(GetCount() - 1);
}

int32_t TListBoxParam::DocumentsEnTete() const {
  int32_t count = 0;
  for (TElementPrn* e = ElementAt(0); IsDocument(e) && e->GetIndentLevel() == 0; e = ElementAt(count)) ++count;
  return count > 0 ? count : -1;
}

void TListBoxParam::NumerotePositions() {
  wyq::Trace trace("TListBoxParam::NumerotePositions");
  int32_t first = 0, second = 0;
  PourChaqueEnfant(_root, NumerotePosition{first, second}, true);
}

bool TListBoxParam::PeutAjouterPage() const {
  wyq::Trace trace("TListBoxParam::PeutAjouterPage");
  TElementPrn* e = ElementAt(GetSelIndex());
  return trace.result(IsChapitre(e) || (IsDocument(e) && !e->IsDocumentRacine()));
}

void TListBoxParam::AjoutePage() {
  wyq::Trace trace("TListBoxParam::AjoutePage");
  if (!PeutAjouterPage()) return;
  const int32_t line = GetSelIndex();
  TElementPrn* selected = ElementAt(line);
  TElementPrn* parent = IsChapitre(selected) ? selected : selected->GetParent();
  const std::string name = selected->GetModele().substr(0, kNomPageMax);
  if (!_client) return;
  TElementPrn* page = _client->Lecteur->AddNewPageListeEltEditions(&_client->PrintParams, parent, name);
  if (!page) return;
  if (IsChapitre(selected) && !selected->GetDeveloppe()) {
    DevelopperChapitre(line);
  } else if (EstListe(page)) {
    // The line goes where the engine placed the page among its siblings, so
    // that the list shows the order the positions are numbered in.
    const int32_t at = LigneSelonArbre(page);
    const int32_t row = at < 0 ? -1 : InsertString(page->SupprCaracEchappement(), at);
    if (row < 0) return;
    SetItemData(row, reinterpret_cast<uintptr_t>(page));
  }
  NumerotePositions();
}

int32_t TListBoxParam::LigneDe(const TElementPrn* element) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (ElementAt(i) == element) return i;
  return -1;
}

int32_t TListBoxParam::LigneSelonArbre(const TElementPrn* element) const {
  const TElementPrn* parent = element->GetParent();
  if (!parent) return -1;
  int32_t after = -1;  // the listed root's children start the list
  if (parent != _root) {
    after = LigneDe(parent);
    if (after < 0 || !parent->GetDeveloppe()) return -1;
  }
  for (const TElementPrn* sibling = parent->GetFirstChild(); sibling && sibling != element;
       sibling = sibling->GetNextSibling()) {
    const int32_t line = LigneDe(sibling);
    if (line >= 0) after = FinDeBloc(line, sibling->GetIndentLevel());
  }
  return after + 1;
}

bool TListBoxParam::PeutSupprimerPage() const {
  wyq::Trace trace("TListBoxParam::PeutSupprimerPage");
  TElementPrn* e = ElementAt(GetSelIndex());
  return trace.result(e && e->IsPageUtilisateur());
}

void TListBoxParam::SupprimePage() {
  wyq::Trace trace("TListBoxParam::SupprimePage");
  if (!PeutSupprimerPage()) return;
  const int32_t line = GetSelIndex();
  TElementPrn* element = ElementAt(line);
  TElementPrn::DetruitElement(element);
  DeleteString(line);
  SetSelIndex(std::min(line, GetCount() - 1));
}

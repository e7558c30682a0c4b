// The report list of the printed-file preferences: chapters and documents
// of the report tree as an indented list with check glyphs, where the user
// ticks, expands, renames (slow click), drags elements to another place and
// adds or deletes user pages. It edits the engine's tree in place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs_OWL/ClientPrint.h"
#include "vrdengine/element_prn.h"
#include "wyqctrl/wyqctrl.h"

class TParamEditionDlg;

class TListBoxParam : public TListBoxTessaly {
 public:
  // The rename timer and the drag cursors (resources of this library).
  static constexpr int32_t kRenameTimer = 11;
  enum Curseur : int32_t { CURSEUR_INTERDIT = 2060, CURSEUR_DOCUMENT = 2061, CURSEUR_FERME = 2062, CURSEUR_OUVERT = 2063 };

  TListBoxParam(OWL::TWindow* parent, TElementPrn* root, TClientPrint* client, int32_t resId, OWL::TModule* module,
                int16_t showGlyphs);
  ~TListBoxParam() override;
  void SetupWindow() override;
  void MeasureItem(OWL::MEASUREITEMSTRUCT& m) override;
  // Draws a line: its glyph (when glyphs are shown) and its text, grey for
  // an element not ticked, on the highlight for the selected or dragged line.
  void DrawItem(OWL::DRAWITEMSTRUCT& d) override;

  TElementPrn* ElementAt(int32_t index) const;
  // The glyph cell of an element in the strip.
  static int32_t CelluleGlyphe(const TElementPrn* element);
  // Empties the list and clears the modified flag.
  void Vide();

  void BasculeSelection(bool fromGlyph, int32_t line);
  void CheckAllItems(bool check);
  void ToutDevelopper();
  void ToutRefermer();
  void SelectionneElement(TElementPrn* element, int32_t page);

  // Rows are never sorted nor owned: they compare equal and a deleted row
  // frees nothing.
  int32_t CompareItem(OWL::COMPAREITEMSTRUCT& c) override;
  void DeleteItem(OWL::DELETEITEMSTRUCT& d) override;

  // Mouse, keyboard, timer and scrolling (headless: points in client
  // coordinates).
  void EvLButtonDown(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvLButtonDblClk(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  void EvMouseMove(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvLButtonUp(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvTimer(uint32_t timerId) override;
  // The mouse capture went to another window, or was released by another
  // hand than the list's: a drag prepared ends without a drop.
  void EvCaptureChanged(HWND gaining) override;
  // The list takes the focus, then scrolls as the list box does.
  void EvVScroll(uint32_t scrollCode, uint32_t thumbPos, HWND hWndCtl) override;

  // Moves and user pages (Lboxparam_move.cpp).
  bool DepotAutorise(const OWL::TPoint& point);
  // Applies the drop to the tree, then lists the moved element where the
  // tree now holds it; answers its line (-1 when it has none now).
  int32_t DeplaceElement();
  int32_t SupprimeSousArbre(int32_t line, int32_t depth);
  // The last line of the block that starts at `line`: the line before the
  // first following one of `depth` or shallower; the last line of the list
  // when there is none.
  int32_t FinDeBloc(int32_t line, int32_t depth) const;
  // The number of documents listed at the top of the report, before its
  // first chapter (-1 when there are none), as the list shows it now.
  int32_t DocumentsEnTete() const;
  void NumerotePositions();
  bool PeutAjouterPage() const;
  void AjoutePage();
  bool PeutSupprimerPage() const;
  void SupprimePage();

  bool Modified() const { return _modified; }
  void SetModified() { _modified = true; }
  bool Dragging() const { return _dragging; }
  // The list holds the mouse capture (while a drag is prepared).
  bool HasCapture() const { return GetHandle() && OWL::GetCapture() == GetHandle(); }
  // The list has the keyboard focus.
  bool HasFocus() const { return GetHandle() && OWL::GetFocus() == GetHandle(); }
  // The font the list is given at its set-up.
  OWL::TFont* Font() const { return _font.get(); }
  void SetRoot(TElementPrn* root) { _root = root; }
  // The dialog that edits titles over this list, when it is one.
  void SetDialog(TParamEditionDlg* dialog) { _dialog = dialog; }
  // The glyph strip's width: the indentation step and the glyph's width.
  int32_t StripWidth() const { return _bitmaps ? _bitmaps->Width() : 0; }
  // The line of an element, -1 when it is not listed.
  int32_t LigneDe(const TElementPrn* element) const;
  // Whether the preferences list an element: one the preferences do not
  // exclude, that can be shown and that has a title.
  static bool EstListe(const TElementPrn* element);

 private:
  int32_t LineAt(const OWL::TPoint& point) const;
  int32_t Indentation(const TElementPrn* element) const;
  void SetCurseur(int32_t id);
  // The dragged title drawn beside the pointer at `point`, as large as the
  // text and cut at the list's edges.
  void DessineEtiquette(const OWL::TPoint& point);
  void EffaceEtiquette();
  // The title editor of the dialog is open under `point` of the list.
  bool EditeurSous(const OWL::TPoint& point) const;
  void FinDrag();
  // Ends a prepared drag the list can no longer follow (capture lost, the
  // button released unheard, the lines gone), without a drop.
  void AbandonneDrag();
  // Lists the shown children of the chapter on `line` under it and marks it
  // expanded; answers the number of lines inserted.
  int32_t DevelopperChapitre(int32_t line);
  // Where the line of an element goes, as the tree places it: after its
  // parent's line and the blocks of the siblings before it; -1 when its
  // parent's children are not listed (a closed chapter).
  int32_t LigneSelonArbre(const TElementPrn* element) const;
  // Inserts the dragged element's line at `line`; false when it fails.
  bool InsereLigneDeplacee(int32_t line);

  std::unique_ptr<OWL::TFont> _font;
  std::unique_ptr<OWL::TBitmap> _bitmaps;
  int32_t _pressed_line = -1;
  bool _dragging = false;
  TElementPrn* _dragged = nullptr;
  TElementPrn* _target = nullptr;
  int32_t _source_line = -1;
  int32_t _target_line = -1;
  TElementPrn* _root;
  bool _button_down = false;
  OWL::TRect _label_rect{};
  OWL::TPoint _down_point{};
  bool _drag_started = false;
  int16_t _show_glyphs;
  TClientPrint* _client;
  uint32_t _rename_delay;
  bool _modified = false;
  TParamEditionDlg* _dialog = nullptr;
};

// Inserts a shown child after line `index`, then moves `index` onto it.
struct AjouteEnfantParam {
  TListBoxParam* list;
  int32_t& index;
  void operator()(TElementPrn* child, bool& continuer) const;
};

// Expand: inserts a shown chapter or document child after `position`.
// Collapse: removes the lines deeper than `depth` after the selected line.
struct DeveloppeElementParam {
  TListBoxParam* list;
  int32_t depth;
  int32_t& position;
  bool expand;
  void operator()(TElementPrn* child, bool& continuer) const;
};

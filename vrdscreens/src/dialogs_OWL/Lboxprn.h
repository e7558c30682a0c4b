// The document tree list: an owner-drawn list of the report tree's chapters,
// documents and pages, one row per element indented by depth, each with a
// check image and the element's title. Ticking, expanding, collapsing and
// locating rows change the engine's elements and tell the print client
// window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs_OWL/ClientPrint.h"
#include "vrdengine/element_prn.h"
#include "wyqctrl/wyqctrl.h"

namespace vrdscreens {
// The image strip of the list (bitmap 3 of this library): 19 images of 16
// rows, 18 pixels wide, light magenta transparent.
constexpr int32_t kImageCount = 19;
std::unique_ptr<OWL::TBitmap> LoadImageStrip(OWL::TModule* module);
}  // namespace vrdscreens

class TListBoxPrint : public TListBoxTessaly {
 public:
  // The print client window's list, with explicit geometry.
  TListBoxPrint(TClientPrint* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, OWL::TModule* module);
  // The list bound to control `resId` of a dialog.
  TListBoxPrint(OWL::TWindow* parent, int32_t resId, TClientPrint* PrintWindow, OWL::TModule* module);
  ~TListBoxPrint() override;

  void SetupWindow() override;
  void MeasureItem(OWL::MEASUREITEMSTRUCT& m) override;
  void DrawItem(OWL::DRAWITEMSTRUCT& d) override;
  int32_t CompareItem(OWL::COMPAREITEMSTRUCT&) override { return 0; }
  void DeleteItem(OWL::DELETEITEMSTRUCT&) override {}

  // The source point of an element's image in the strip.
  void SetCurrentBmp(TElementPrn* ElemInfo, OWL::TPoint& point) const;
  void SetBmpChapitre(TElementPrn* ElemInfo, OWL::TPoint& point) const;
  void SetBmpDocument(TElementPrn* ElemInfo, OWL::TPoint& point) const;
  void SetBmpPage(TElementPrn* ElemInfo, OWL::TPoint& point) const;
  static bool PtInRectHoriz(const OWL::TRect& rect, const OWL::TPoint& point);
  // Copies width x height from the source context to the destination
  // context, the pixels of `transparent` painted with the fill brush.
  static void DrawBitmapTransparent(OWL::TMemoryDC& dest, const OWL::TMemoryDC& src, OWL::TColor transparent,
                                    int32_t width, int32_t height, const OWL::TBrush& fill);

  // Mouse and keyboard.
  void EvLButtonDown(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvLButtonDblClk(uint32_t modKeys, const OWL::TPoint& point) override;
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

  // Ticking, whole-tree expansion and selection. The ticks stay as they
  // are while an output of the print client window runs, whichever window
  // the list belongs to: what the output writes was ticked when it began.
  void CheckDocumentPrn(bool souris, int32_t SelIndex);
  void CheckAllItems(bool Check);
  void LocaliseSelection(TElementPrn*& element, int32_t& numPage);
  // Selects the element's row, or the row of its page `numPage` (its last
  // page past it): the page's own row, the element's when the page is not
  // listed, the element is collapsed or has a single page.
  void RepositionneSelection(TElementPrn* element, int32_t numPage);
  void ToutDevelopper();
  void ToutRefermer();

  // The element of a row (null for a bad index).
  TElementPrn* ElementAt(int32_t index) const;

  // The image strip's width: the indentation step and the image's width.
  int32_t StripWidth() const { return Bitmaps ? Bitmaps->Width() : 0; }

  std::unique_ptr<OWL::TFont> Font;
  std::unique_ptr<OWL::TBitmap> Bitmaps;
  int32_t LastClickedIndex = -1;
  TClientPrint* PrintWindow = nullptr;
  bool InPrintWindow = false;

 private:
  int32_t StripHeight() const { return Bitmaps ? Bitmaps->Height() : 0; }
  bool ListVisible() const;
  // An output of the print client window runs: no tick changes.
  bool TicksHeld() const;
};

// Adds a visible child to the rows listed under its parent (`*enfants`).
struct AjouteEnfant {
  std::vector<TElementPrn*>* enfants;
  bool showAll;
  void operator()(TElementPrn* child, bool& continuer) const;
};

// Selects the first ticked row that is not the table of contents when a
// preview or the print dialog opens (row 0 when none).
void PositionnePremiereSelec(OWL::TWindow* owner, TListBoxPrint* list);
// The child after the n-th child of `parent` (n from 1); null when n is 0 or
// `parent` has n children or fewer.
TElementPrn* EnfantApres(TElementPrn* parent, int32_t n);

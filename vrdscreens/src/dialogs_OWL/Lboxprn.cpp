/*
 * Draws the rows of an owner-drawn report list, one element per row, with a check glyph and an
 * indented title. Each row carries its element as item data, and the drawing code reads type,
 * expansion and selection state from it at every paint, so a change in the tree shows once the row
 * is redrawn. Glyphs come from one vertical strip built at construction: the element picks an
 * image number, which becomes a vertical offset, and that slice is copied beside the text. Row
 * height derives from the same strip.
 */
#include "dialogs_OWL/Lboxprn.h"

#include "wyq/trace.h"

namespace vrdscreens {

std::unique_ptr<OWL::TBitmap> LoadImageStrip(OWL::TModule*) {
  // Each image: transparent background with a square whose shade tells the
  // image apart (image n drawn in grey level 10 * (n + 1)).
  auto strip = std::make_unique<OWL::TBitmap>(18, 16 * kImageCount, OWL::kLtMagenta);
  for (int32_t n = 0; n < kImageCount; ++n) {
    // The same level goes into all three colour bytes: image 0 gives 10, or 0x0A0A0A, and image 14
    // gives 150, or 0x969696. A level above 255 would spill into the next byte, so this holds for
    // up to 25 images.
    const uint32_t level = static_cast<uint32_t>(10 * (n + 1));
    const OWL::TColor shade = level | (level << 8) | (level << 16);
    for (int32_t y = 3; y < 13; ++y) {
      for (int32_t x = 4; x < 14; ++x) strip->SetPixel(x, 16 * n + y, shade);
    }
  }
  return strip;
}

}  // namespace vrdscreens

namespace {

// The list's font: "WYQ Dialog", variable pitch, Swiss family, ANSI,
// character output precision, proof quality.
std::unique_ptr<OWL::TFont> MakeFont(int32_t height, int32_t weight) {
  auto font = std::make_unique<OWL::TFont>();
  font->face = "WYQ Dialog";
  font->height = height;
  font->weight = weight;
  font->charset = 0;
  font->out_precision = 2;
  font->clip_precision = 0;
  font->quality = 2;
  font->pitch_and_family = 0x22;
  return font;
}

// LBS_HASSTRINGS makes the owner-drawn box keep the row texts, which DrawItem reads back with
// GetString.
constexpr uint32_t kListStyle = WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_NOTIFY;

}  // namespace

// Inside the print window the rows are of variable height and the font is bold. LBS_SORT is
// cleared so that rows stay in the order they were inserted.
TListBoxPrint::TListBoxPrint(TClientPrint* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                             OWL::TModule* module)
    : TListBoxTessaly(parent, id, x, y, w, h, module), PrintWindow(parent), InPrintWindow(true) {
  wyq::Trace trace("TListBoxPrint::TListBoxPrint", "parent", parent, "id", id, "x", x, "y", y, "w", w, "h", h, "module",
                   module);
  Attr.Style = (Attr.Style | kListStyle | LBS_OWNERDRAWVARIABLE) & ~uint32_t{LBS_SORT};
  Font = MakeFont(-11, 700);
  Bitmaps = vrdscreens::LoadImageStrip(module);
}

TListBoxPrint::TListBoxPrint(OWL::TWindow* parent, int32_t resId, TClientPrint* printWindow, OWL::TModule* module)
    : TListBoxTessaly(parent, resId, module), PrintWindow(printWindow), InPrintWindow(false) {
  wyq::Trace trace("TListBoxPrint::TListBoxPrint", "parent", parent, "resId", resId, "PrintWindow", printWindow,
                   "module", module);
  Attr.Style = (Attr.Style | kListStyle | LBS_OWNERDRAWFIXED) & ~uint32_t{LBS_SORT};
  Font = MakeFont(-9, 400);
  Bitmaps = vrdscreens::LoadImageStrip(module);
}

TListBoxPrint::~TListBoxPrint() { wyq::Trace trace("TListBoxPrint::~TListBoxPrint"); }

void TListBoxPrint::SetupWindow() {
  wyq::Trace trace("TListBoxPrint::SetupWindow");
  TListBoxTessaly::SetupWindow();
  // The message passes only a pointer, and the list keeps ownership, so Font must outlive the
  // window's use of it.
  WindowProc(WM_SETFONT, reinterpret_cast<intptr_t>(Font.get()), 1);
}

TElementPrn* TListBoxPrint::ElementAt(int32_t index) const {
  // The cast is unchecked: whoever inserts a row must store a TElementPrn pointer as its item
  // data.
  return reinterpret_cast<TElementPrn*>(GetItemData(index));
}

void TListBoxPrint::MeasureItem(OWL::MEASUREITEMSTRUCT& m) {
  wyq::Trace trace("TListBoxPrint::MeasureItem");
  // The 2 extra pixels are the margins DrawItem takes off above and below the glyph: a 16-pixel
  // image gives an 18-pixel row.
  m.itemHeight = m.itemID == -1 ? 0 : StripHeight() / vrdscreens::kImageCount + 2;
}

void TListBoxPrint::SetCurrentBmp(TElementPrn* ElemInfo, OWL::TPoint& point) const {
  wyq::Trace trace("TListBoxPrint::SetCurrentBmp", "ElemInfo", ElemInfo);
  // A null element or an unlisted type keeps this origin, and so shows image 0.
  point = {0, 0};
  if (!ElemInfo) return;
  switch (ElemInfo->GetType()) {
    case TElementPrn::CHAPITRE: SetBmpChapitre(ElemInfo, point); break;
    case TElementPrn::DOCUMENT: SetBmpDocument(ElemInfo, point); break;
    case TElementPrn::PAGE: SetBmpPage(ElemInfo, point); break;
    default: break;
  }
}

namespace {
// Image numbers by selection state 0, 1, 2.
struct Images {
  int32_t by_state[3];
};
// A state outside 0 to 2 falls back to the image of state 0 instead of reading past the table.
int32_t Pick(const Images& images, int32_t state) { return images.by_state[(state >= 0 && state <= 2) ? state : 0]; }
}  // namespace

void TListBoxPrint::SetBmpChapitre(TElementPrn* ElemInfo, OWL::TPoint& point) const {
  wyq::Trace trace("TListBoxPrint::SetBmpChapitre", "ElemInfo", ElemInfo);
  static constexpr Images kExpanded{{8, 6, 10}}, kCollapsed{{9, 7, 11}};
  const int32_t n = Pick(ElemInfo->GetDeveloppe() ? kExpanded : kCollapsed, ElemInfo->GetEtatSelectionEx(false));
  // Multiplying before dividing keeps the offset exact. With 16-pixel images, an expanded chapter
  // in state 1 takes image 6, at y = 96.
  point.y = n * StripHeight() / vrdscreens::kImageCount;
}

void TListBoxPrint::SetBmpDocument(TElementPrn* ElemInfo, OWL::TPoint& point) const {
  wyq::Trace trace("TListBoxPrint::SetBmpDocument", "ElemInfo", ElemInfo);
  const int32_t partial = ElemInfo->GetDeveloppe() ? 13 : 14;
  const Images book{{3, 0, 0}}, single{{4, 1, partial}}, several{{5, 2, partial}};
  // The book test comes first, so the page count does not matter for a book. A collapsed two-page
  // document in state 2 takes image 14.
  const Images& images = ElemInfo->IsBook() ? book : ElemInfo->GetNombrePages(false) < 2 ? single : several;
  point.y = Pick(images, ElemInfo->GetEtatSelectionEx(false)) * StripHeight() / vrdscreens::kImageCount;
}

void TListBoxPrint::SetBmpPage(TElementPrn* ElemInfo, OWL::TPoint& point) const {
  wyq::Trace trace("TListBoxPrint::SetBmpPage", "ElemInfo", ElemInfo);
  // Pages share images 4 and 1 with single-page documents; any state but 0 shows as ticked.
  const int32_t n = ElemInfo->GetEtatSelectionEx(false) == 0 ? 4 : 1;
  point.y = n * StripHeight() / vrdscreens::kImageCount;
}

bool TListBoxPrint::PtInRectHoriz(const OWL::TRect& rect, const OWL::TPoint& point) {
  // Both axes are tested, and the right and bottom edges are outside: for a rectangle from 0 to
  // 18, x = 17 is in and 18 is not.
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

void TListBoxPrint::DrawBitmapTransparent(OWL::TMemoryDC& dest, const OWL::TMemoryDC& src, OWL::TColor transparent,
                                          int32_t width, int32_t height, const OWL::TBrush& fill) {
  wyq::Trace trace("TListBoxPrint::DrawBitmapTransparent", "dest", &dest, "src", &src, "transparent", transparent,
                   "width", width, "height", height, "fill", &fill);
  const OWL::TBitmap& source = src.GetBitmap();
  OWL::TBitmap& target = dest.GetBitmap();
  // The monochrome mask: white where the source has the transparent colour.
  OWL::TBitmap mask(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) mask.SetPixel(x, y, source.GetPixel(x, y) == transparent ? 0xFFFFFF : 0);
  }
  // The source copied as it is, then DSPDxax: the brush where the mask is
  // white, the destination kept where it is black.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      target.SetPixel(x, y, mask.GetPixel(x, y) ? fill.GetColor() : source.GetPixel(x, y));
    }
  }
}

void TListBoxPrint::DrawItem(OWL::DRAWITEMSTRUCT& d) {
  wyq::Trace trace("TListBoxPrint::DrawItem");
  char text[128];
  if (GetString(text, sizeof text, d.itemID) < 0 || text[0] == '\0') return;
  auto* dc = dynamic_cast<OWL::TRecordingDC*>(d.hDC);
  if (!dc) return;
  OWL::TRect R = d.rcItem;
  auto* element = reinterpret_cast<TElementPrn*>(d.itemData);
  if (!element) return;

  OWL::TPoint P;
  SetCurrentBmp(element, P);
  const bool ticked = element->GetEtatSelectionEx(false) != 0;
  const int32_t W = StripWidth();

  // With an 18-pixel strip and indent level 2, the glyph starts 38 pixels from the row's left edge
  // and the text area at 56.
  R.left += 2 + W * element->GetIndentLevel();
  OWL::TRect B = R;
  B.top += 1;
  B.bottom -= 1;
  B.right = B.left + W;
  R.left += W;

  if (d.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    // The fill starts after the glyph cell, so the highlight never covers the glyph.
    const OWL::TRect fill{R.left + 1, R.top + 1, R.right, R.bottom};
    if (d.itemState & ODS_SELECTED) {
      dc->FillRect(fill, OWL::kSysHighlight);
      dc->SetTextColor(ticked ? OWL::kSysHighlightText : OWL::kGray);
    } else {
      dc->FillRect(fill, OWL::kSysWindow);
      dc->SetTextColor(ticked ? OWL::kSysWindowText : OWL::kGray);
    }
    const OWL::TSize extent = dc->GetTextExtent(text);
    const int32_t mode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(R.left + 2, R.top + (R.Height() - extent.cy) / 2, text);
    dc->SetBkMode(mode);

    // The transparent colour is replaced in a copy, which leaves the shared strip intact for the
    // next row.
    OWL::TBitmap first = *Bitmaps, second = *Bitmaps;
    OWL::TMemoryDC firstDC(first), secondDC(second);
    DrawBitmapTransparent(firstDC, secondDC, OWL::kLtMagenta, W, StripHeight(), OWL::TBrush(OWL::kSysWindow));
    dc->BitBlt(B, first, P);
  }
  // A focus change alone redraws just the frame; without focus, a frame in the window colour
  // erases the old one.
  if (d.itemAction & (ODA_DRAWENTIRE | ODA_FOCUS)) {
    if (d.itemState & ODS_FOCUS) {
      dc->DrawFocusRect(R);
    } else {
      dc->FrameRect(R, OWL::kSysWindow);
    }
  }
}

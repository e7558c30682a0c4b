// Pictures of the headless class library painted with cairo, for device
// contexts that render onto a cairo context (the PDF pages).
#pragma once

#include "owl/gdi.h"

typedef struct _cairo cairo_t;

namespace OWL {

// Paints `bitmap` stretched onto `dest` (in the context's user units) as an
// image. False when nothing could be painted: no context, an empty target,
// an image that could not be made, or a context left in an error state (its
// status then tells why).
bool PaintBitmap(cairo_t* cr, const TRect& dest, const TBitmap& bitmap);

}  // namespace OWL

// Pictures of the headless class library painted with cairo, for device
// contexts that render onto a cairo context (the PDF pages).
#pragma once

#include <string>

#include "owl/gdi.h"

typedef struct _cairo cairo_t;

namespace OWL {

// Paints `bitmap` stretched onto `dest` (in the context's user units) as an
// image. Answers why nothing was painted, empty once it is: no context, an
// empty target or picture, or cairo's status (an image it could not make, or
// the context's error).
std::string PaintBitmap(cairo_t* cr, const TRect& dest, const TBitmap& bitmap);

}  // namespace OWL

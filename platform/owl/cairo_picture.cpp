/*
 * Paints a bitmap stretched over a rectangle of a cairo context, through a temporary image
 * surface. The answer is empty on success and otherwise the reason of the failure.
 */
#include "owl/cairo_picture.h"

#include <cairo.h>

#include <cstddef>

namespace OWL {

std::string PaintBitmap(cairo_t* cr, const TRect& dest, const TBitmap& bitmap) {
  if (!cr) return "no drawing context";
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(cairo_status(cr));
  if (dest.Width() <= 0 || dest.Height() <= 0 || bitmap.Width() <= 0 || bitmap.Height() <= 0) return "empty picture";
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.Width(), bitmap.Height());
  // Cairo answers a failed creation with a surface in error, not with null, hence the status
  // check.
  const cairo_status_t made = cairo_surface_status(image);
  if (made != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return cairo_status_to_string(made);
  }
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    // The stride is in bytes and may exceed four times the width, so each row is found from it.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      // 0x00BBGGRR becomes cairo's 0x00RRGGBB.
      const TColor c = bitmap.GetPixel(x, y);
      row[x] = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  // Moved before being scaled, so that the destination's corner is not multiplied by the scale.
  cairo_translate(cr, dest.left, dest.top);
  cairo_scale(cr, static_cast<double>(dest.Width()) / bitmap.Width(),
              static_cast<double>(dest.Height()) / bitmap.Height());
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? std::string() : cairo_status_to_string(cairo_status(cr));
}

}  // namespace OWL

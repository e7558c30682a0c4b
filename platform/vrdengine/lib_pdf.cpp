#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <stdexcept>

#include "vrdengine/lib_pdf.h"
#include "wyq/cp1252.h"

namespace {

// A4 in PDF points.
constexpr double kShort = 595.0;
constexpr double kLong = 842.0;

class CairoDC : public HDC__ {
 public:
  cairo_t* cr = nullptr;
  double width = kShort, height = kLong;
  void TextOut(int32_t x, int32_t y, const std::string& text) override {
    if (!cr) return;
    cairo_move_to(cr, x, y + 12);
    // The system's texts are Windows-1252; cairo takes UTF-8.
    cairo_show_text(cr, wyq::cp1252::ToUtf8(text).c_str());
  }
  int32_t GetDeviceCaps(int32_t index) const override {
    switch (index) {
      case HORZRES: case PHYSICALWIDTH: return static_cast<int32_t>(width);
      case VERTRES: case PHYSICALHEIGHT: return static_cast<int32_t>(height);
      case LOGPIXELSX: case LOGPIXELSY: return 72;
      default: return 0;
    }
  }
};

}  // namespace

struct LibWPdf::Impl {
  std::string target;
  std::string temp;
  cairo_surface_t* surface = nullptr;
  CairoDC dc;

  void close() {
    if (dc.cr) cairo_destroy(dc.cr);
    dc.cr = nullptr;
    if (surface) {
      cairo_surface_finish(surface);
      cairo_surface_destroy(surface);
    }
    surface = nullptr;
  }
};

LibWPdf::LibWPdf(const std::string& file_name) : _impl(std::make_unique<Impl>()) {
  _impl->target = file_name;
  _impl->temp = file_name + ".tmp";
}

LibWPdf::~LibWPdf() {
  if (_impl->surface) {
    _impl->close();
    std::remove(_impl->temp.c_str());
  }
}

void LibWPdf::begin_document() {
  _impl->surface = cairo_pdf_surface_create(_impl->temp.c_str(), kShort, kLong);
  if (cairo_surface_status(_impl->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(_impl->surface);
    _impl->surface = nullptr;
    throw std::runtime_error("LibWPdf : impossible de créer le fichier '" + _impl->target + "'");
  }
  _impl->dc.cr = cairo_create(_impl->surface);
  cairo_select_font_face(_impl->dc.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(_impl->dc.cr, 12);
}

void LibWPdf::set_orientation(const orientation_page& orientation) {
  if (!_impl->surface) return;
  const bool landscape = orientation == LANDSCAPE;
  _impl->dc.width = landscape ? kLong : kShort;
  _impl->dc.height = landscape ? kShort : kLong;
  cairo_pdf_surface_set_size(_impl->surface, _impl->dc.width, _impl->dc.height);
}

void LibWPdf::end_page() {
  if (_impl->dc.cr) cairo_show_page(_impl->dc.cr);
}

void LibWPdf::end_document() {
  if (!_impl->surface) return;
  _impl->close();
  if (std::rename(_impl->temp.c_str(), _impl->target.c_str()) != 0) {
    std::remove(_impl->temp.c_str());
    throw std::runtime_error("LibWPdf : impossible d'écrire le fichier '" + _impl->target + "'");
  }
}

void LibWPdf::abort_document() {
  if (!_impl->surface) return;
  _impl->close();
  std::remove(_impl->temp.c_str());
}

HDC LibWPdf::get_dc() { return &_impl->dc; }
int32_t LibWPdf::get_height() { return static_cast<int32_t>(_impl->dc.height); }
int32_t LibWPdf::get_width() { return static_cast<int32_t>(_impl->dc.width); }

#include "vrdengine/lib_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

#include "owl/cairo_picture.h"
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
  // The first picture that could not be painted, and why.
  std::string pictureError;
  bool StretchBitmap(const OWL::TRect& dest, const OWL::TBitmap& bitmap) override {
    const std::string why = OWL::PaintBitmap(cr, dest, bitmap);
    if (!why.empty() && pictureError.empty()) pictureError = why;
    return why.empty();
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

namespace vrdengine {
Record& PdfCalls() {
  static Record* const calls = new Record;  // never destroyed
  return *calls;
}
}  // namespace vrdengine

struct LibWPdf::Impl {
  std::string target;
  wyq::file::Access access = wyq::file::Access::Shared;
  std::unique_ptr<wyq::file::AtomicFile> file;
  std::string writeError;  // the first failed write of cairo's output
  cairo_surface_t* surface = nullptr;
  CairoDC dc;

  // cairo's output goes through the temporary file; a failed write is kept
  // and stops cairo.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Impl*>(closure);
    if (!self->file) return CAIRO_STATUS_WRITE_ERROR;
    try {
      self->file->Write(std::string_view(reinterpret_cast<const char*>(data), length));
      return CAIRO_STATUS_SUCCESS;
    } catch (const std::exception& e) {
      if (self->writeError.empty()) self->writeError = e.what();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  cairo_status_t status() const {
    if (dc.cr && cairo_status(dc.cr) != CAIRO_STATUS_SUCCESS) return cairo_status(dc.cr);
    return surface ? cairo_surface_status(surface) : CAIRO_STATUS_SUCCESS;
  }

  // Drops the drawing and the temporary file; the target is untouched.
  void discard() {
    if (dc.cr) cairo_destroy(dc.cr);
    dc.cr = nullptr;
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
    file.reset();
  }

  [[noreturn]] void fail(const std::string& why) {
    discard();
    throw std::runtime_error("LibWPdf : impossible de créer le fichier '" + target + "' : " + why);
  }

  // cairo does not always carry a failed write of its output into its
  // status (finishing a document may answer success after one), so the
  // stream's own record counts as well.
  void check() {
    if (!writeError.empty()) fail(writeError);
    if (!dc.pictureError.empty()) fail(dc.pictureError);
    const cairo_status_t s = status();
    if (s != CAIRO_STATUS_SUCCESS) fail(cairo_status_to_string(s));
  }
};

LibWPdf::LibWPdf(const std::string& file_name, wyq::file::Access access) : _impl(std::make_unique<Impl>()) {
  _impl->target = file_name;
  _impl->access = access;
}

LibWPdf::~LibWPdf() { _impl->discard(); }

void LibWPdf::begin_document() {
  vrdengine::PdfCalls().push_back("begin_document");
  _impl->discard();
  _impl->writeError.clear();
  _impl->dc.pictureError.clear();
  try {
    wyq::file::Options options;
    options.access = _impl->access;
    _impl->file = std::make_unique<wyq::file::AtomicFile>(_impl->target, options);
  } catch (const wyq::file::Error& e) {
    _impl->fail(e.what());
  }
  _impl->surface = cairo_pdf_surface_create_for_stream(&Impl::write, _impl.get(), kShort, kLong);
  _impl->check();
  _impl->dc.cr = cairo_create(_impl->surface);
  _impl->check();
  cairo_select_font_face(_impl->dc.cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(_impl->dc.cr, 12);
}

void LibWPdf::set_orientation(const orientation_page& orientation) {
  vrdengine::PdfCalls().push_back(orientation == LANDSCAPE ? "set_orientation landscape" : "set_orientation portrait");
  if (!_impl->surface) return;
  const bool landscape = orientation == LANDSCAPE;
  _impl->dc.width = landscape ? kLong : kShort;
  _impl->dc.height = landscape ? kShort : kLong;
  cairo_pdf_surface_set_size(_impl->surface, _impl->dc.width, _impl->dc.height);
}

void LibWPdf::end_page() {
  vrdengine::PdfCalls().push_back("end_page");
  if (!_impl->dc.cr) return;
  cairo_show_page(_impl->dc.cr);
  _impl->check();
}

void LibWPdf::end_document() {
  vrdengine::PdfCalls().push_back("end_document");
  if (!_impl->surface) return;
  _impl->check();
  cairo_destroy(_impl->dc.cr);
  _impl->dc.cr = nullptr;
  // Finishing writes the rest of the document: its status tells whether all
  // of it reached the file.
  cairo_surface_finish(_impl->surface);
  _impl->check();
  cairo_surface_destroy(_impl->surface);
  _impl->surface = nullptr;
  try {
    _impl->file->Commit();
  } catch (const wyq::file::Error& e) {
    _impl->fail(e.what());
  }
  _impl->file.reset();
}

void LibWPdf::abort_document() {
  vrdengine::PdfCalls().push_back("abort_document");
  _impl->discard();
}

HDC LibWPdf::get_dc() { return &_impl->dc; }
int32_t LibWPdf::get_height() { return static_cast<int32_t>(_impl->dc.height); }
int32_t LibWPdf::get_width() { return static_cast<int32_t>(_impl->dc.width); }

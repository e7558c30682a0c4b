#include "report_session/pixel_sizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "owl/printer.h"
#include "support/fuzz_target.h"
#include "vrdpagefmt/dimension.h"
#include "vrdpagefmt/page_dims.h"

namespace fuzz::session {
namespace {

// Hundredths of a millimetre per inch.
constexpr double kHmmPerInch = 2540.0;

// The paper of the host's printers in hundredths of a millimetre, as a
// printer set-up measures it: the physical page in pixels at the printer's
// resolution, rounded to the nearest (every printer the host installs has
// the machine's default one's page).
double PrinterLength(int32_t pixels, int32_t dpi) { return std::round(pixels * kHmmPerInch / dpi); }

}  // namespace

void CheckPixels(int32_t pixels, int32_t length, int32_t unit, int32_t page_properties, bool height,
                 const char* through) {
  const PageDims& dims = PageDims::GetInstance();
  double paper_width = dims.get_page_width().hmm(), paper_height = dims.get_page_height().hmm();
  if (paper_width > 0 && paper_height > 0) {
    // Measured on a printer of the host's, in either orientation.
    const OWL::PrinterSpec printer = OWL::spooler::DefaultPrinterSpec();
    const double w = PrinterLength(printer.physical_width, printer.dpi_x);
    const double h = PrinterLength(printer.physical_height, printer.dpi_y);
    if (!((paper_width == w && paper_height == h) || (paper_width == h && paper_height == w))) {
      std::fprintf(stderr, "the paper is %g x %g; the printers' is %g x %g\n", paper_width, paper_height, w, h);
      Fail("the page dimensions are not those of the printer");
    }
  } else {
    // No paper measured yet: A4.
    paper_width = 21000;
    paper_height = 29700;
  }
  const bool landscape = page_properties == 1;
  const double across = paper_width - dims.get_margin_left().hmm() - dims.get_margin_right().hmm();
  const double down = paper_height - dims.get_margin_top().hmm() - dims.get_margin_bottom().hmm();
  // A landscape page is the paper turned: across it lies the paper's height.
  const double area = std::max(0.0, height != landscape ? down : across);
  const double dpi = dims.get_resolution();
  double hmm = 0;
  switch (unit) {
    case vrd::UNIT_HMM: hmm = length; break;
    case vrd::UNIT_MM: hmm = length * 100.0; break;
    case vrd::UNIT_POINT: hmm = length * kHmmPerInch / 72.0; break;
    case vrd::UNIT_CM: hmm = length * 1000.0; break;
    case vrd::UNIT_PIXEL: hmm = length * kHmmPerInch / dpi; break;
    case vrd::UNIT_PERCENT: hmm = area * length / 100.0; break;
    default: hmm = length; break;
  }
  const double expected = hmm * dpi / kHmmPerInch;
  const double largest = std::numeric_limits<int32_t>::max();
  // Rounded to the nearest whole pixel (either way at a half, where the
  // arithmetic's last digit decides); past 32 bits the largest size.
  const bool right = expected >= largest ? pixels == std::numeric_limits<int32_t>::max()
                                         : std::abs(pixels - expected) <= 0.5 + 1e-9 * std::max(1.0, expected);
  if (right) return;
  std::fprintf(stderr, "%s: %d in unit %d, page properties %d, %s: %d pixels; %.3f expected (area %g, %g dpi)\n",
               through, length, unit, page_properties, height ? "height" : "width", pixels, expected, area, dpi);
  Fail("a length in pixels is not what the page's drawing area and resolution give");
}

}  // namespace fuzz::session

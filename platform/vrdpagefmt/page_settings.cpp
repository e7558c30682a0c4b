#include "vrdpagefmt/page_settings.h"

#include <algorithm>

#include "vrdpagefmt/page_dims.h"

namespace {

// The length left between the margins across the page as drawn (its width
// when `across`, else its height), in hundredths of a millimetre; the paper
// is A4 while none is known.
vrd::Dimension EntreMarges(bool landscape, bool across) {
  const PageDims dims = PageDims::GetInstance().WithPaper();
  const double largeur = dims.get_page_width().hmm(), hauteur = dims.get_page_height().hmm();
  // Across the portrait paper: its width, less the left and right margins.
  const bool portrait_width = across != landscape;
  const double papier = portrait_width ? largeur : hauteur;
  const double marges = portrait_width ? dims.get_margin_left().hmm() + dims.get_margin_right().hmm()
                                       : dims.get_margin_top().hmm() + dims.get_margin_bottom().hmm();
  return vrd::Dimension(std::max(0.0, papier - marges), vrd::UNIT_HMM);
}

}  // namespace

vrd::Dimension TPageSettings::getDrawAreaWidth() const { return EntreMarges(_landscape, true); }

vrd::Dimension TPageSettings::getDrawAreaHeight() const { return EntreMarges(_landscape, false); }

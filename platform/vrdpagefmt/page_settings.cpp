#include "vrdpagefmt/page_settings.h"

#include <algorithm>

#include "vrdpagefmt/page_dims.h"

namespace {

constexpr double kA4Largeur = 21000.0;
constexpr double kA4Hauteur = 29700.0;

// Paper width and height in hundredths of a millimetre, portrait.
void Papier(double& largeur, double& hauteur) {
  const PageDims& dims = PageDims::GetInstance();
  largeur = dims.get_page_width().hmm();
  hauteur = dims.get_page_height().hmm();
  if (largeur <= 0 || hauteur <= 0) {
    largeur = kA4Largeur;
    hauteur = kA4Hauteur;
  }
}

}  // namespace

vrd::Dimension TPageSettings::getDrawAreaWidth() const {
  const PageDims& dims = PageDims::GetInstance();
  double largeur = 0, hauteur = 0;
  Papier(largeur, hauteur);
  const double papier = _landscape ? hauteur : largeur;
  const double marges = _landscape ? dims.get_margin_top().hmm() + dims.get_margin_bottom().hmm()
                                   : dims.get_margin_left().hmm() + dims.get_margin_right().hmm();
  return vrd::Dimension(std::max(0.0, papier - marges), vrd::UNIT_HMM);
}

vrd::Dimension TPageSettings::getDrawAreaHeight() const {
  const PageDims& dims = PageDims::GetInstance();
  double largeur = 0, hauteur = 0;
  Papier(largeur, hauteur);
  const double papier = _landscape ? largeur : hauteur;
  const double marges = _landscape ? dims.get_margin_left().hmm() + dims.get_margin_right().hmm()
                                   : dims.get_margin_top().hmm() + dims.get_margin_bottom().hmm();
  return vrd::Dimension(std::max(0.0, papier - marges), vrd::UNIT_HMM);
}

#include "vrdengine/dim_page_edition.h"

#include <cerrno>
#include <string>

#include "vrdengine/data_edition.h"
#include "vrdengine/document_properties.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdpagefmt/page_dims.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

namespace vrdengine {
namespace {

const char* const kUnitDimPageEdition = "src/vrdengine/dim_page_edition";
constexpr const char* kPiedPagePerso = "EditionsXML/pieddepagePerso.xml";
// The text of the custom footer template that the engine carries, for a
// program installed without its footer files: the custom footer text.
constexpr const char* kModelePiedPagePerso = "%VRD_PIED_PAGE_PERSO%";

std::string Expanse(const std::string& texte) {
  std::string expanse;
  DataEditionImpl::getInstance()->GetExpand(texte, expanse);
  return expanse;
}

}  // namespace

FooterRTF ExecuteVrdMappingPiedPagexml(const std::string& fichier, const std::string& style) {
  // Through the file helper: a descriptor no program started meanwhile
  // inherits, a regular file only (a pipe would hold the output).
  std::string contenu;
  try {
    contenu = wyq::file::ReadWhole(fichier);
  } catch (const wyq::file::Error& e) {
    // A file that is there but refused (its lock held past the guard by a
    // colleague's write, what a killed write left that cannot be put back)
    // is told with the reason: the output goes without it.
    if (e.code() != ENOENT && e.code() != ENOTDIR)
      vrd::log_error(std::string("Pied de page non lu : ") + e.what(), VRD_WHERE(kUnitDimPageEdition));
    if (fichier == kPiedPagePerso) contenu = kModelePiedPagePerso;
  }
  std::string texte;
  bool balise = false;
  for (const char c : contenu) {
    if (c == '<') balise = true;
    else if (c == '>') balise = false;
    else if (!balise && c != '\r' && c != '\n') texte += c;
  }
  const size_t debut = texte.find_first_not_of(" \t");
  const size_t fin = texte.find_last_not_of(" \t");
  return {style, debut == std::string::npos ? std::string() : Expanse(texte.substr(debut, fin - debut + 1))};
}

PrintFlags PrintFlagsDeConfig() {
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  PrintFlags flags;
  flags.Color = config.getColor();
  flags.EcritureTrame = config.getEcritureTrame();
  flags.BlancSurNoir = config.getBlancSurNoir();
  return flags;
}

PrintFlags AppliqueDimPageEdition() {
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  TDocumentProperties& proprietes = TDocumentProperties::getInstance();
  PageDims& dims = PageDims::GetInstance();
  Subject<Observer>::NotifyBlocker blocker(proprietes);
  dims.set_margin_top(vrd::Dimension(config.marge_haut.get(), vrd::UNIT_CM));
  dims.set_margin_bottom(vrd::Dimension(config.marge_bas.get(), vrd::UNIT_CM));
  dims.set_margin_left(vrd::Dimension(config.marge_gauche.get(), vrd::UNIT_CM));
  dims.set_margin_right(vrd::Dimension(config.marge_droite.get(), vrd::UNIT_CM));
  dims.set_margin_Footer(vrd::Dimension(config.marge_pied.get(), vrd::UNIT_CM));

  proprietes.setStartPageNumber(config.premier_numero_page.get());
  proprietes.setNumberPages(config.numerotation_pages.get());
  proprietes.setHeaderContent(config.entete.get() ? config.texte_entete.get() : std::string());

  const int32_t mode = config.mode_pied_page.get();
  const std::string xml = config.pied_page_xml.get();
  if (mode == 0) {
    proprietes.setFooterContent("");
  } else if (mode == 1 && !xml.empty()) {
    proprietes.setFooter(ExecuteVrdMappingPiedPagexml(Expanse(xml), proprietes.getFooterStyle()));
  } else {
    DataEditionImpl::getInstance()->SetValue("VRD_PIED_PAGE_PERSO", config.pied_page_perso.get(), "");
    proprietes.setFooter(ExecuteVrdMappingPiedPagexml(Expanse(kPiedPagePerso), proprietes.getFooterStyle()));
  }
  proprietes.set_default_background(config.fond_portrait.get());
  proprietes.set_default_background_paysage(config.fond_paysage.get());
  proprietes.set_default_orientation(config.orientation.get() == 1 ? 1 : 0);
  return PrintFlagsDeConfig();
}

}  // namespace vrdengine

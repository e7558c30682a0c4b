// The page set-up window: it opens on the page set-up the configuration
// holds; OK writes what the user changed into the configuration and saves
// it, so that the next outputs, of this session and the next ones, are laid
// out with it; Cancel changes nothing.
#include "dialogs_OWL/vcl_windows.h"

#include <charconv>
#include <cmath>

#include "dialogs_OWL/scripts.h"
#include "vrdpagefmt/dimension.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/trace.h"

namespace {

using vrdscreens::dialogs::PageSetup;

// A margin of the configuration (a text in centimetres) in hundredths of a
// millimetre, and back.
int32_t Centiemes(const vrd::EltConfigText& marge) {
  return static_cast<int32_t>(std::lround(vrd::Dimension(marge.get(), vrd::UNIT_CM).hmm()));
}
std::string Centimetres(int32_t centiemes) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, centiemes / 1000.0);
  return std::string(text, result.ptr);
}

// The page set-up as the configuration holds it.
PageSetup Lire(const vrd::GlobalConfig& config) {
  PageSetup setup;
  setup.margin_left = Centiemes(config.marge_gauche);
  setup.margin_top = Centiemes(config.marge_haut);
  setup.margin_right = Centiemes(config.marge_droite);
  setup.margin_bottom = Centiemes(config.marge_bas);
  setup.orientation = config.orientation.get() == 1 ? 1 : 0;
  setup.header = config.texte_entete.get();
  setup.footer = config.pied_page_perso.get();
  setup.numbering = config.numerotation_pages.get();
  setup.margin_footer = Centiemes(config.marge_pied);
  setup.header_on = config.entete.get();
  setup.footer_mode = config.mode_pied_page.get();
  setup.footer_file = config.pied_page_xml.get();
  setup.first_page = config.premier_numero_page.get();
  return setup;
}

// Writes into the configuration what the user changed from `shown`; true
// when something changed.
bool Ecrire(const PageSetup& shown, const PageSetup& chosen, vrd::GlobalConfig& config) {
  bool changed = false;
  auto margin = [&](int32_t before, int32_t after, vrd::EltConfigText& element) {
    if (before == after) return;
    element.set(Centimetres(after));
    changed = true;
  };
  auto value = [&](const auto& before, const auto& after, auto& element) {
    if (before == after) return;
    element.set(after);
    changed = true;
  };
  margin(shown.margin_left, chosen.margin_left, config.marge_gauche);
  margin(shown.margin_top, chosen.margin_top, config.marge_haut);
  margin(shown.margin_right, chosen.margin_right, config.marge_droite);
  margin(shown.margin_bottom, chosen.margin_bottom, config.marge_bas);
  margin(shown.margin_footer, chosen.margin_footer, config.marge_pied);
  value(shown.orientation, chosen.orientation == 1 ? 1 : 0, config.orientation);
  value(shown.header, chosen.header, config.texte_entete);
  value(shown.footer, chosen.footer, config.pied_page_perso);
  value(shown.numbering, chosen.numbering, config.numerotation_pages);
  value(shown.header_on, chosen.header_on, config.entete);
  value(shown.footer_mode, chosen.footer_mode, config.mode_pied_page);
  value(shown.footer_file, chosen.footer_file, config.pied_page_xml);
  value(shown.first_page, chosen.first_page, config.premier_numero_page);
  return changed;
}

}  // namespace

int32_t LanceFenetreOptMiseEnPage(HWND parent) {
  wyq::Trace trace("LanceFenetreOptMiseEnPage", "parent", parent);
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const PageSetup shown = Lire(config);
  PageSetup chosen = shown;
  const bool changed = vrdscreens::dialogs::RunPageSetupScript(chosen) && Ecrire(shown, chosen, config);
  // The user's page set-up is kept for the next sessions too.
  if (changed) config.save();
  trace.result(changed ? 1 : 0);
  return changed ? 1 : 0;
}


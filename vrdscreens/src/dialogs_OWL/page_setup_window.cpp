// The page set-up window: it opens on the page set-up the configuration
// holds; OK writes what the user changed into the configuration, saves it
// and hands it to the engine, so that the next outputs, of this session and
// the next ones, are laid out with it (an output running meanwhile ends as it
// began); Cancel changes nothing. OK with
// margins that leave nothing of the page to print on is refused with a
// message, and the window stays open on what the user typed. A set-up the
// settings file cannot take changes nothing, and the user is told why.
// The window opens on the set-up as last saved, by whichever process; OK
// keeps what the user changed in it over what another process saved
// meanwhile.
#include "dialogs_OWL/vcl_windows.h"

#include <charconv>
#include <cmath>

#include "dialogs_OWL/habillage_sorties.h"
#include "dialogs_OWL/scripts.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/dimension.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/page_dims.h"
#include "wyq/trace.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using vrdscreens::dialogs::PageSetup;

constexpr const char* kMargesSansSurface = "Les marges choisies ne laissent aucune surface imprimable.";
constexpr const char* kNonEnregistree = "La mise en page n'a pas pu être enregistrée : elle reste inchangée.\n";

// True when the margins of `setup` leave some of the page to print on: the
// printer's paper (A4 with no unprintable edge while none is known) turned
// as the set-up says, its unprintable edges counted where a margin is
// smaller.
bool LaisseUneSurface(const PageSetup& setup) {
  PageDims essai = PageDims::GetInstance().WithPaper();
  essai.set_margin_left(vrd::Dimension(setup.margin_left, vrd::UNIT_HMM));
  essai.set_margin_right(vrd::Dimension(setup.margin_right, vrd::UNIT_HMM));
  essai.set_margin_top(vrd::Dimension(setup.margin_top, vrd::UNIT_HMM));
  essai.set_margin_bottom(vrd::Dimension(setup.margin_bottom, vrd::UNIT_HMM));
  // A target fine enough to tell a tenth of a millimetre left.
  constexpr int32_t kCible = 1000000;
  const VRD::Rect zone = essai.get_margin_area(setup.orientation == 1, {0, 0, kCible, kCible});
  return zone.width() > 0 && zone.height() > 0;
}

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

int32_t LanceFenetreOptMiseEnPage(HWND parent, TGestionListEdition* liste) {
  wyq::Trace trace("LanceFenetreOptMiseEnPage", "parent", parent, "liste", liste);
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  config.refresh();
  const PageSetup shown = Lire(config);
  PageSetup chosen = shown;
  chosen.owner = parent;
  if (liste && liste->Racine) chosen.report = liste->Racine->GetName();
  bool ok = vrdscreens::dialogs::RunPageSetupScript(chosen);
  if (ok && !LaisseUneSurface(chosen)) {
    // The window stays open on the margins typed; the user then closes it.
    WYQ_STATEMENT(kMargesSansSurface, 2, "");
    ok = false;
  }
  // The user's page set-up is kept for the next sessions too, and the
  // engine lays the pages it makes from now on out with it (once the
  // outputs running are over). One the settings file cannot take is undone:
  // nothing changed, for this session as for the next, and the user is told.
  const bool changed =
      ok && config.save_change([&](vrd::GlobalConfig& c) { return Ecrire(shown, chosen, c); });
  if (changed) vrdscreens::AppliqueHabillage();
  else if (ok && !config.save_failure().empty()) WYQ_STATEMENT(kNonEnregistree + config.save_failure(), 2, "");
  trace.result(changed ? 1 : 0);
  return changed ? 1 : 0;
}

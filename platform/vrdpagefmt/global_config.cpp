#include <cerrno>
#include <cstring>

#include "vrdpagefmt/global_config.h"
#include "settings_file.h"
#include "vrdpagefmt/logger.h"
#include "wyq/trace.h"

namespace vrd {

GlobalConfig& GlobalConfig::GetInstance() {
  static GlobalConfig instance;
  return instance;
}

std::vector<EltConfig*> GlobalConfig::elements() {
  return {&export_rtf,  &export_pdf,  &printer_device, &printer_driver, &printer_output, &couleur,
          &texte_a,     &texte_b,     &libelle_rtf,    &libelle_pdf,    &dossier_rtf,    &dossier_pdf,
          &extension_rtf, &extension_pdf, &programme_traitement_texte, &programme_lecteur_pdf, &pied_page_perso,
          &marge_haut, &marge_bas, &marge_gauche, &marge_droite, &marge_pied, &ecriture_trame, &blanc_sur_noir,
          &premier_numero_page, &numerotation_pages, &entete, &texte_entete, &mode_pied_page, &pied_page_xml,
          &fond_portrait, &fond_paysage, &orientation};
}

void GlobalConfig::update(const std::string& name) {
  wyq::Trace trace("GlobalConfig::update", "name", name);
  _updates.push_back(name);
  if (name == "vrd_config") settings::WriteIfChanged();
}

bool GlobalConfig::save() const {
  ++_save_count;
  for (const EltConfig* e : const_cast<GlobalConfig*>(this)->elements()) e->save();
  return settings::Write();
}

void GlobalConfig::reset() {
  for (EltConfig* e : elements()) e->reset();
  print_enabled = true;
  vrd_disponible = true;
  option = false;
  pages_intercalaires = false;
  texte_c.clear();
  rapports_a_cacher.clear();
  _alias_table.clear();
  _updates.clear();
  _save_count = 0;
}

Printer& Printer::GetInstance() {
  static Printer instance;
  return instance;
}

void log_last_error(const std::string& text) {
  const int code = errno;
  LOG4CXX_ERROR(logger(), text << code << " (" << std::strerror(code) << ")");
}

}  // namespace vrd

/*
 * Keeps one named configuration value in memory beside its default and its saved text, which
 * change only through save and the settings store.
 */
#include "vrdpagefmt/elt_config.h"

#include "settings_file.h"

namespace vrd {

// saved_text reads _name and _defaut, so both must be declared before _valeur in the class.
EltConfig::EltConfig(std::string name, std::string defaut, Kind kind)
    : _name(std::move(name)), _defaut(std::move(defaut)), _valeur(saved_text(settings::Saved())), _kind(kind) {}

bool EltConfig::exist() const { return settings::Saved().count(_name) != 0; }

void EltConfig::reset() { _valeur = _defaut; }

void EltConfig::save() const { settings::Put(_name, _valeur, _defaut, _kind == Kind::setting); }

void EltConfig::reset_ref() { _valeur = saved_text(settings::Saved()); }

std::string EltConfig::saved_text(const std::map<std::string, std::string>& saved) const {
  const auto found = saved.find(_name);
  return found == saved.end() ? _defaut : found->second;
}

void EltConfig::follow(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  // Only a value still equal to the old saved text moves: with 10 saved before and 12 after, 10
  // becomes 12 but an edited 15 stays.
  if (_valeur == saved_text(before)) _valeur = saved_text(after);
}

}  // namespace vrd

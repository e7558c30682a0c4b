#include "vrdpagefmt/elt_config.h"

#include "settings_file.h"

namespace vrd {
namespace {

std::string saved_or(const std::string& name, const std::string& defaut) {
  const auto& saved = settings::Saved();
  const auto found = saved.find(name);
  return found == saved.end() ? defaut : found->second;
}

}  // namespace

EltConfig::EltConfig(std::string name, std::string defaut, Kind kind)
    : _name(std::move(name)), _defaut(std::move(defaut)), _valeur(saved_or(_name, _defaut)), _kind(kind) {}

bool EltConfig::exist() const { return settings::Saved().count(_name) != 0; }

void EltConfig::reset() { _valeur = _defaut; }

void EltConfig::save() const {
  auto& saved = settings::Saved();
  const auto found = saved.find(_name);
  if (found == saved.end()) {
    saved.emplace(_name, _valeur);
    // The default, which the file gives without it: nothing changed.
    if (_valeur == _defaut) return;
  } else if (found->second == _valeur) {
    return;
  } else {
    found->second = _valeur;
  }
  settings::MarkChanged(_kind == Kind::setting);
}

void EltConfig::reset_ref() { _valeur = saved_or(_name, _defaut); }

void EltConfig::ClearSavedSettings() {
  settings::Saved().clear();
  settings::MarkChanged();
}

}  // namespace vrd

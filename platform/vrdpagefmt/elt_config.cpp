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

EltConfig::EltConfig(std::string name, std::string defaut)
    : _name(std::move(name)), _defaut(std::move(defaut)), _valeur(saved_or(_name, _defaut)) {}

bool EltConfig::exist() const { return settings::Saved().count(_name) != 0; }

void EltConfig::reset() { _valeur = _defaut; }

void EltConfig::save() const {
  auto& saved = settings::Saved();
  const auto found = saved.find(_name);
  if (found != saved.end() && found->second == _valeur) return;
  saved[_name] = _valeur;
  settings::MarkChanged();
}

void EltConfig::reset_ref() { _valeur = saved_or(_name, _defaut); }

void EltConfig::ClearSavedSettings() {
  settings::Saved().clear();
  settings::MarkChanged();
}

}  // namespace vrd

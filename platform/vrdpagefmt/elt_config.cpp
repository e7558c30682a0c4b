#include "vrdpagefmt/elt_config.h"

#include <map>

namespace vrd {
namespace {

std::map<std::string, std::string>& saved_settings() {
  static std::map<std::string, std::string> settings;
  return settings;
}

std::string saved_or(const std::string& name, const std::string& defaut) {
  const auto found = saved_settings().find(name);
  return found == saved_settings().end() ? defaut : found->second;
}

}  // namespace

EltConfig::EltConfig(std::string name, std::string defaut)
    : _name(std::move(name)), _defaut(std::move(defaut)), _valeur(saved_or(_name, _defaut)) {}

bool EltConfig::exist() const { return saved_settings().count(_name) != 0; }

void EltConfig::reset() { _valeur = _defaut; }

void EltConfig::save() const { saved_settings()[_name] = _valeur; }

void EltConfig::reset_ref() { _valeur = saved_or(_name, _defaut); }

void EltConfig::ClearSavedSettings() { saved_settings().clear(); }

}  // namespace vrd

// The facade's numbered switches onto the configuration singleton.
#include <functional>
#include <stdexcept>
#include <string>

#include "facade_unit.h"
#include "guarded_call.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"

namespace vrd {
namespace {

// The text element behind a text switch (every switch but the alias table and
// the plain text member).
EltConfigText& str_vrd_to_config(GlobalConfig& config, Vrd::elt_str element) {
  switch (element) {
    case Vrd::data_texte_a: return config.texte_a;
    case Vrd::data_texte_b: return config.texte_b;
    case Vrd::data_libelle_rtf: return config.libelle_rtf;
    case Vrd::data_libelle_pdf: return config.libelle_pdf;
    case Vrd::data_dossier_rtf: return config.dossier_rtf;
    case Vrd::data_dossier_pdf: return config.dossier_pdf;
    case Vrd::data_extension_rtf: return config.extension_rtf;
    case Vrd::data_extension_pdf: return config.extension_pdf;
    case Vrd::data_pied_page_perso: return config.pied_page_perso;
    default: detail::element_inconnu(VRD_WHERE(kUnitVrd), "str_vrd_to_config", element);
  }
}

// Makes `change` and saves the configuration, over what another process
// saved meanwhile. A change that cannot be kept is undone, the settings left
// as they were in memory and in the file, and is not reported as stored (the
// configuration logged the file and the reason).
void save_change(const std::function<void(GlobalConfig&)>& change) {
  const bool kept = GlobalConfig::GetInstance().save_change([&change](GlobalConfig& config) {
    change(config);
    return true;
  });
  if (!kept) throw std::runtime_error("Impossible d'enregistrer la configuration");
}

}  // namespace

bool Vrd::get_etat(elt_bool element) {
  bool value = false;
  const bool ok = detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::get_etat", [&] {
    GlobalConfig& config = GlobalConfig::GetInstance();
    config.refresh();  // what another process saved since
    switch (element) {
      case etat_disponible: value = config.vrd_disponible; break;
      case etat_export_rtf: value = config.export_rtf.get(); break;
      case etat_export_pdf: value = config.export_pdf.get(); break;
      case etat_option: value = config.option; break;
      case etat_couleur: value = config.getColor(); break;
      case etat_impression: value = config.print_enabled; break;
      default: detail::element_inconnu(VRD_WHERE(kUnitVrd), "vrd::Vrd::get_etat", element);
    }
  });
  return ok && value;
}

bool Vrd::set_etat(elt_bool element, bool value) {
  return detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::set_etat", [&] {
    save_change([&](GlobalConfig& config) {
      switch (element) {
        case etat_export_rtf: config.export_rtf.set(value); break;
        case etat_export_pdf: config.export_pdf.set(value); break;
        case etat_option: config.option = value; break;
        case etat_impression: config.print_enabled = value; break;
        default:
          detail::element_inconnu(VRD_WHERE(kUnitVrd), "vrd::Vrd::set_etat", element);  // read only, or not a switch
      }
    });
  });
}

std::string Vrd::get_data(elt_str element) {
  std::string value;
  const bool ok = detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::get_data", [&] {
    GlobalConfig& config = GlobalConfig::GetInstance();
    config.refresh();  // what another process saved since
    value = element == data_texte_c ? config.texte_c : str_vrd_to_config(config, element).get();
  });
  return ok ? value : std::string();
}

bool Vrd::set_data(elt_str element, const std::string& value) {
  return detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::set_data", [&] {
    save_change([&](GlobalConfig& config) {
      if (element == data_table_alias) {
        config.set_alias_table(value);
      } else if (element == data_texte_c) {
        config.texte_c = value;
      } else {
        str_vrd_to_config(config, element).set(value);
      }
    });
  });
}

}  // namespace vrd

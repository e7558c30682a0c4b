// The report component's facade: what a host application uses to configure the
// component. Its yes/no and text settings are numbered switches onto the
// process-wide configuration (vrd::GlobalConfig); they need no facade object.
#pragma once

#include <string>

namespace vrd {

class Vrd {
 public:
  // Yes/no settings.
  enum elt_bool {
    etat_disponible = 0,  // read only: the component is available
    etat_export_rtf = 1,  // RTF output allowed
    etat_export_pdf = 2,  // PDF output allowed
    etat_option = 3,
    etat_couleur = 4,  // read only: output in colour
    etat_impression = 5,  // printing allowed
  };

  // Text settings.
  enum elt_str {
    data_texte_a = 0,
    data_texte_b = 1,
    data_libelle_rtf = 2,
    data_libelle_pdf = 3,
    data_dossier_rtf = 4,
    data_dossier_pdf = 5,
    data_extension_rtf = 6,
    data_extension_pdf = 7,
    data_table_alias = 8,  // write only: the configuration's alias table
    data_pied_page_perso = 9,  // the custom page footer
    data_texte_c = 10,
  };

  // Reading answers the setting (false, or the empty text, for a number that
  // is not a readable setting); writing answers true when the value was stored
  // and the configuration saved. Failures are logged at ERROR level.
  static bool get_etat(elt_bool element);
  static bool set_etat(elt_bool element, bool value);
  static std::string get_data(elt_str element);
  static bool set_data(elt_str element, const std::string& value);
};

}  // namespace vrd

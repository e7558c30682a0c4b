// The report component's facade: what a host application uses to configure the
// component. Its yes/no and text settings are numbered switches onto the
// process-wide configuration (vrd::GlobalConfig); they need no facade object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>

#include "vrdengine/callbacks.h"
#include "vrdpagefmt/dimension.h"

namespace vrd {

class ElementEdition;
class VrdImpl;

class Vrd {
 public:
  // Kind of output of a run.
  enum type_sortie : int32_t { sortie_apercu = 0, sortie_impression = 1, sortie_pdf = 2, sortie_rtf = 3 };

  Vrd();
  ~Vrd();
  Vrd(const Vrd&) = delete;
  Vrd& operator=(const Vrd&) = delete;

  // The host's callbacks (kept process-wide, see vrdengine/callbacks.h); an
  // empty function is refused (false) and the one set before stays.
  static bool set_Callback(boost::function1<void, std::string> callback);
  static bool set_Workflow(boost::function4<eValidation, HWND, std::string&, TWyqMailer&, std::string&> workflow);
  static bool set_Mail(boost::function1<bool, TWyqMailer&> mail);
  // The names of the reports the profile file defines, in its order (the
  // layout of the file is in vrdengine/profil_rapports.h); empty when the
  // file cannot be read.
  static std::vector<std::string> getListeRapport(std::string file);

  // Hands the chart library a new chart interface answering from the facade
  // (the constructor does it too).
  static void set_InterfaceTeechart();
  // `value` in `unit` as pixels, measured against the width (height) of the
  // drawing area of a page with `page_properties` (1 landscape).
  static int32_t getDrawAreaWidthPixel(int32_t value, ENUNIT unit, int32_t page_properties);
  static int32_t getDrawAreaHeightPixel(int32_t value, ENUNIT unit, int32_t page_properties);

  // Dialogs, each inside an edition session; false when it failed (logged).
  bool options_export(HWND parent);
  bool config_imprimante(HWND parent);
  bool modification_rapport(HWND parent, ElementEdition& edition);
  // The page set-up window: OK writes the configuration, which the next
  // outputs follow and the next sessions read from the user's settings file.
  bool mise_en_page(HWND parent, ElementEdition& edition);

  // Output runs: true when the run was started (a preview shown, an output
  // produced or cancelled by the user); false when it was refused, failed
  // before it started, or its output could not be produced (file not
  // written, folder not made, no printer). Failures are logged.
  bool lance_traitement(HWND parent, ElementEdition& edition, type_sortie sortie, const std::string& titre,
                        const std::string& nom_client, bool zoom, bool silent);
  bool export_rtf(HWND parent, ElementEdition& edition, type_sortie sortie, const std::string& titre,
                  const std::string& nom_client, bool zoom, bool silent);
  bool lancer_apercu_graphique_autonome(HWND parent, ElementEdition& edition, const std::string& titre);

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

 private:
  std::unique_ptr<VrdImpl> _impl;
};

}  // namespace vrd

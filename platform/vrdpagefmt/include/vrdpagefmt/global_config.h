// The report component's process-wide configuration, and the printer the
// engine knows to be in use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vrdpagefmt/elt_config_typed.h"

namespace vrd {

// A yes/no setting kept as "1" or "0", a number and a text.
using EltConfigFlag = EltConfigTyped<bool>;
using EltConfigLong = EltConfigTyped<int32_t>;
using EltConfigText = EltConfigTyped<std::string>;

// Every setting it holds but the availability flag is kept in the user's
// settings file with the elements: the plain members take their saved texts
// when the configuration is made, and `save` writes them.
//
// Two processes of one user may run at once (two windows of a host, a host
// and a batch job). A save writes this process's changes over what the file
// holds at that moment, under the file's lock, so that what another process
// saved meanwhile stays (the same setting changed by both: the last save
// wins). The settings this process has not changed without saving follow the
// file: at each save, and at `refresh`, which every call that shows or uses
// a setting makes first (the file is read again only when it changed).
class GlobalConfig {
 public:
  static GlobalConfig& GetInstance();
  GlobalConfig();
  ~GlobalConfig();
  GlobalConfig(const GlobalConfig&) = delete;
  GlobalConfig& operator=(const GlobalConfig&) = delete;

  // Reads the settings file again when another process wrote it since: each
  // setting this process has not changed without saving takes what the file
  // now holds (a file that cannot be read changes nothing, with a WARN, and
  // the user is told in a message, once for each such file met). Never
  // throws.
  void refresh();

  EltConfigFlag export_rtf{"VRD_EXPORT_RTF", "1"};
  EltConfigFlag export_pdf{"VRD_EXPORT_PDF", "1"};
  bool print_enabled = true;

  // The printer: device, driver and output (port) names, saved when the user
  // confirms a printer set-up, and recorded when a print window closes.
  EltConfig printer_device{"VRD_PRINTER_DEVICE", "", EltConfig::Kind::recorded};
  EltConfig printer_driver{"VRD_PRINTER_DRIVER", "", EltConfig::Kind::recorded};
  EltConfig printer_output{"VRD_PRINTER_OUTPUT", "", EltConfig::Kind::recorded};

  // The report component is available (the host's, for the process);
  // output in colour.
  bool vrd_disponible = true;
  bool getColor() const { return couleur.get(); }
  EltConfigFlag couleur{"VRD_COULEUR", "1"};
  bool option = false;
  // Interleaved pages: the table of contents is re-created before an output.
  bool pages_intercalaires = false;
  bool getPagesIntercalaires() const { return pages_intercalaires; }

  // Texts of the outputs, in this order: two free texts, the labels, folders
  // and file extensions (without the dot) of the RTF and PDF outputs, then the
  // word-processing program (empty: the system's association for the file)
  // and the PDF reader program.
  EltConfigText texte_a{"VRD_TEXTE_A", ""};
  EltConfigText texte_b{"VRD_TEXTE_B", ""};
  EltConfigText libelle_rtf{"VRD_LIBELLE_RTF", "RTF"};
  EltConfigText libelle_pdf{"VRD_LIBELLE_PDF", "PDF"};
  EltConfigText dossier_rtf{"VRD_DOSSIER_RTF", ""};
  EltConfigText dossier_pdf{"VRD_DOSSIER_PDF", ""};
  EltConfigText extension_rtf{"VRD_EXTENSION_RTF", "DOC"};
  EltConfigText extension_pdf{"VRD_EXTENSION_PDF", "PDF"};
  EltConfigText programme_traitement_texte{"VRD_PROGRAMME_TRAITEMENT_TEXTE", ""};
  EltConfigText programme_lecteur_pdf{"VRD_PROGRAMME_LECTEUR_PDF", ""};
  // The custom page footer.
  EltConfigText pied_page_perso{"VRD_PIED_PAGE_PERSO", ""};

  // The page dressing of every output: the margins (texts read in
  // centimetres), the switches of the print flags, page numbering from the
  // first page number, the header (its text when the switch is on), the
  // footer (mode 0 none, 1 from the footer XML file named, any other from the
  // custom footer template) and the default backgrounds of portrait and
  // landscape pages. The orientation (0 portrait, 1 landscape) is the one of
  // the pages whose document does not choose one.
  EltConfigText marge_haut{"VRD_MARGE_HAUT", "1.5"};
  EltConfigText marge_bas{"VRD_MARGE_BAS", "1.5"};
  EltConfigText marge_gauche{"VRD_MARGE_GAUCHE", "1.5"};
  EltConfigText marge_droite{"VRD_MARGE_DROITE", "1.5"};
  EltConfigText marge_pied{"VRD_MARGE_PIED", "1"};
  EltConfigFlag ecriture_trame{"VRD_ECRITURE_TRAME", "1"};
  EltConfigFlag blanc_sur_noir{"VRD_BLANC_SUR_NOIR", "0"};
  bool getEcritureTrame() const { return ecriture_trame.get(); }
  bool getBlancSurNoir() const { return blanc_sur_noir.get(); }
  EltConfigLong premier_numero_page{"VRD_PREMIER_NUMERO_PAGE", "1"};
  EltConfigFlag numerotation_pages{"VRD_NUMEROTATION_PAGES", "1"};
  EltConfigFlag entete{"VRD_ENTETE", "0"};
  EltConfigText texte_entete{"VRD_TEXTE_ENTETE", ""};
  EltConfigLong mode_pied_page{"VRD_MODE_PIED_PAGE", "0"};
  EltConfigText pied_page_xml{"VRD_PIED_PAGE_XML", ""};
  EltConfigText fond_portrait{"VRD_FOND_PORTRAIT", ""};
  EltConfigText fond_paysage{"VRD_FOND_PAYSAGE", ""};
  EltConfigLong orientation{"VRD_ORIENTATION", "0"};
  std::string texte_c;
  // The names of the report types to hide, as the configuration lists them.
  std::vector<std::string> rapports_a_cacher;
  std::vector<std::string> SplitRapportToHide() const { return rapports_a_cacher; }

  // The alias table of the configuration, as text.
  void set_alias_table(const std::string& table) { _alias_table = table; }
  const std::string& alias_table() const { return _alias_table; }

  // The named configuration was changed: for "vrd_config", writes the saved
  // texts that differ from the user's settings file (an ERROR naming the
  // file when it cannot be written). The name goes to the trace; nothing is
  // kept of it.
  void update(const std::string& name);
  // Writes every element and plain member into the settings store and,
  // when this process changed any since the file was read or written, its
  // changes into the user's settings file, "$XDG_CONFIG_HOME/tessaly/vrd_config.ini"
  // (else "~/.config/tessaly/vrd_config.ini"), over what the file holds now,
  // which the next process reads; false, with an ERROR naming the file and
  // `save_failure` telling why, when it cannot be written. A file that could
  // not be read keeps its bytes: the user was told of it when it was met (at
  // the latest just before it is replaced), and it is moved aside, with a
  // WARN, before a changed setting is written. The settings store is left as
  // it was when the file cannot be written.
  bool save() const;
  // Makes `change`, which answers whether it changed a setting, and saves
  // (as `save`) when it did: true when a setting changed and was saved. The
  // file is held against the other processes' writes from before `change`
  // to the end of the save, and the settings follow it first. The change is
  // the user's, confirmed: whatever it changed (the printer too) replaces a
  // settings file that could not be read, kept aside first. A change that
  // cannot be saved (the file cannot be written, or would pass what its
  // reader takes, or another process holds it past the lock's guard) is
  // undone: every setting `change` changed is put back as it was, and the
  // settings store and the file keep what they held, so that the settings
  // that follow are saved as before. A change or a save that throws is
  // undone the same way; the exception goes on.
  bool save_change(const std::function<bool(GlobalConfig&)>& change);
  // Why the last `save`, `save_change` or `update` could not write the
  // settings file: the file and the reason, as the user is told it
  // (Windows-1252); empty when it was written or had nothing to write.
  const std::string& save_failure() const { return _failure; }
  // Every element back to its default.
  void reset();

 private:
  // What the settings of this object hold: the texts of the elements, in
  // the order `elements` gives them, and the plain members `save` writes.
  struct Values {
    std::vector<std::string> texts;
    bool print_enabled = true;
    bool option = false;
    bool pages_intercalaires = false;
    std::string texte_c;
    std::vector<std::string> rapports_a_cacher;
    std::string alias_table;
  };
  Values values();
  void restore(Values values);
  // Saves as `save` does; `confirmed`: the change is the user's.
  bool write(bool confirmed) const;
  // Puts back, of `before`, what differs in `after`.
  void undo(const Values& before, const Values& after);
  // The plain members into their saved texts, and every element saved.
  void push() const;
  // The saved texts went from `before` to `after`: the settings that held
  // the saved ones take the new ones.
  void follow(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after);

  std::vector<EltConfig*> elements();

  std::string _alias_table;
  mutable std::string _failure;
  // The saved texts of the plain members (the names to hide one after the
  // other, each ended by a line break).
  mutable EltConfigFlag _impression{"VRD_IMPRESSION", "1"};
  mutable EltConfigFlag _option{"VRD_OPTION", "0"};
  mutable EltConfigFlag _pages_intercalaires{"VRD_PAGES_INTERCALAIRES", "0"};
  mutable EltConfigText _texte_c{"VRD_TEXTE_C", ""};
  mutable EltConfigText _rapports_a_cacher{"VRD_RAPPORTS_A_CACHER", ""};
  mutable EltConfigText _table_alias{"VRD_TABLE_ALIAS", ""};
};

class Printer {
 public:
  static Printer& GetInstance();
  void set_printer_name(const std::string& driver, const std::string& device) {
    _driver = driver;
    _device = device;
  }
  const std::string& driver_name() const { return _driver; }
  const std::string& device_name() const { return _device; }

 private:
  std::string _driver, _device;
};

}  // namespace vrd

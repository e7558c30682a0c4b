// A host started afresh, as the next session of a user: it opens the page
// set-up window and the word-processor preferences through the facade and
// cancels both. On its standard output, one line each: what the page set-up
// window showed ("champ=valeur", line breaks and backslashes written \n and
// \\), what the preferences showed ("traitement.dossier=",
// "traitement.extension=", "traitement.programme="), the facade's free texts
// ("donnee.texte_a=", "donnee.texte_b="), the printer the settings named
// when it started ("imprimante.nom="), "fichier_garde=1" when the settings file
// named by its argument was still as it found it once the window was closed
// (0 otherwise), the settings it finds ("reglage.<nom>=valeur": the facade's
// switches that are no page set-up, the interleaved pages and the names of the
// report types to hide, one after the other each ended by "|"),
// "WARN <text>" for each warning of the report component and "DIT <text>"
// for each message shown to the user.
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "page_setup_fields.h"
#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqmisc/wyqmisc.h"
#include "ywnkeeper/data_registry.h"

namespace {

// The file's bytes; a folder in its place reads as "<dossier>".
std::optional<std::string> Contenu(const std::string& fichier) {
  if (std::filesystem::is_directory(fichier)) return "<dossier>";
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using vrd::test::Echappe;

void Ligne(const char* champ, const std::string& valeur) { std::printf("%s=%s\n", champ, Echappe(valeur).c_str()); }
void Ligne(const char* champ, int32_t valeur) { Ligne(champ, std::to_string(valeur)); }

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc != 2) return 2;
  const std::optional<std::string> avant = Contenu(argv[1]);
  suite::test::LogCapture journal;
  if (!CreateYwnstore()) return 3;
  // Before its windows: a session on a machine without that printer records
  // the one it used instead.
  const std::string imprimante = vrd::GlobalConfig::GetInstance().printer_device.get_str();
  bool garde = false;
  {
    namespace dialogs = vrdscreens::dialogs;
    dialogs::SetPageSetupScript([](dialogs::PageSetup& s) {
      for (const auto& [champ, valeur] : vrd::test::ChampsMiseEnPage(s))
        std::printf("%s=%s\n", champ.c_str(), valeur.c_str());
      return false;
    });
    dialogs::SetWordProcessorScript([](dialogs::WordProcessorDialog& d) {
      using D = dialogs::WordProcessorDialog;
      Ligne("traitement.dossier", d.Text(D::Folder));
      Ligne("traitement.extension", d.Text(D::Extension));
      Ligne("traitement.programme", d.Text(D::Program));
      d.Press(D::Cancel);
    });
    vrd::ElementEdition edition;
    vrd::Vrd vrd;
    if (!vrd.mise_en_page(nullptr, edition)) return 4;
    if (!vrd.options_export(nullptr)) return 5;
    garde = Contenu(argv[1]) == avant;
  }
  std::printf("fichier_garde=%d\n", garde ? 1 : 0);
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  Ligne("donnee.texte_a", vrd::Vrd::get_data(vrd::Vrd::data_texte_a));
  Ligne("donnee.texte_b", vrd::Vrd::get_data(vrd::Vrd::data_texte_b));
  Ligne("imprimante.nom", imprimante);
  Ligne("reglage.option", vrd::Vrd::get_etat(vrd::Vrd::etat_option));
  Ligne("reglage.impression", vrd::Vrd::get_etat(vrd::Vrd::etat_impression));
  Ligne("reglage.texte_c", vrd::Vrd::get_data(vrd::Vrd::data_texte_c));
  Ligne("reglage.table_alias", config.alias_table());
  Ligne("reglage.pages_intercalaires", config.getPagesIntercalaires());
  std::string caches;
  for (const std::string& nom : config.SplitRapportToHide()) caches += nom + "|";
  Ligne("reglage.rapports_a_cacher", caches);
  for (const suite::test::LogLine& ligne : journal.Lines("tessaly.vrd", "WARN"))
    std::printf("WARN %s\n", Echappe(ligne.text).c_str());
  for (const wyq::misc::Statement& dit : wyq::misc::Statements()) std::printf("DIT %s\n", Echappe(dit.text).c_str());
  DestroyYwnstore();
  return 0;
}

// What the next session of a user finds: a fresh program (the probe), which
// reads the user's settings file afresh, opens the page set-up window and
// the word-processor preferences through the facade, cancels both and
// writes what they showed and the settings it reads.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "suite/files.h"

namespace vrd::test {

// The settings file's folder for one test, as $XDG_CONFIG_HOME while it runs.
class ConfigHome {
 public:
  explicit ConfigHome(const std::string& folder) {
    if (const char* value = std::getenv("XDG_CONFIG_HOME")) _previous = value;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigHome() {
    if (_previous) setenv("XDG_CONFIG_HOME", _previous->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

 private:
  std::optional<std::string> _previous;
};

// What a fresh program sees when it opens the page set-up window: its fields
// by name, "fichier_garde", the warnings of the report component and the
// messages shown to the user.
struct Sonde {
  std::map<std::string, std::string> champs;
  std::vector<std::string> warnings;
  std::vector<std::string> dits;
  // The other settings it found ("reglage.<nom>" lines).
  std::map<std::string, std::string> reglages;
  // The fields of the word-processor preferences ("traitement.dossier",
  // "traitement.extension", "traitement.programme") and the facade's free
  // texts ("donnee.texte_a", "donnee.texte_b"), the printer the settings
  // named when it started ("imprimante.nom").
  std::map<std::string, std::string> autres;
};
inline Sonde Relance(const std::string& fichier) {
  Sonde sonde;
  const std::string sortie = suite::test::ProgramOutput({VRD_CONFIG_PROBE, fichier});
  size_t debut = 0;
  for (size_t fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1) {
    const std::string ligne = sortie.substr(debut, fin - debut);
    const size_t egal = ligne.find('=');
    if (ligne.rfind("WARN ", 0) == 0) sonde.warnings.push_back(ligne.substr(5));
    else if (ligne.rfind("DIT ", 0) == 0)
      sonde.dits.push_back(ligne.substr(4));
    else if (egal != std::string::npos && ligne.rfind("reglage.", 0) == 0)
      sonde.reglages[ligne.substr(8, egal - 8)] = ligne.substr(egal + 1);
    else if (egal != std::string::npos && (ligne.rfind("traitement.", 0) == 0 || ligne.rfind("donnee.", 0) == 0 ||
                                           ligne.rfind("imprimante.", 0) == 0))
      sonde.autres[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    else if (egal != std::string::npos)
      sonde.champs[ligne.substr(0, egal)] = ligne.substr(egal + 1);
  }
  return sonde;
}

}  // namespace vrd::test

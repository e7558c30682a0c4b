// Access to client files: loads the client file named in a study's
// parameters into the study.
//
// A client file is a Windows-1252 text of lines "key=value" after the first
// line "QZF 1"; blank lines and lines starting with '#' are skipped:
//   type=IR                     the study's type
//   guid={...}                  the study's GUID
//   descriptif=...              the study's description
//   reference=...               the client file's reference
//   devise=1                    the study's currency
//   foyer={...}                 starts a tax household with that GUID (may be empty)
//   2042.<name>=<value>         an entry of the current household's form 2042
//   res2042.<name>=<value>      a result of the current household's form 2042
//   2725.<name>=<value>         an entry of the wealth-tax form
//   res2725.<name>=<value>      a result of the wealth-tax form
// Letter names are those of the forms' dictionaries.
#pragma once

#include <cstdint>
#include <string>

class TDonneeVestra;

class TComposantAccesDossier {
 public:
  // Answers of AccesChargerDonneeMultiEtudes.
  static constexpr int32_t kCharge = 0;
  static constexpr int32_t kFichierIllisible = 1;  // missing or unreadable
  static constexpr int32_t kPasUnDossier = 2;      // not a client file
  static constexpr int32_t kLigneInvalide = 3;     // a line that is not understood

  // `module`: the name of the library the component serves.
  explicit TComposantAccesDossier(std::string module) : module_(std::move(module)) {}
  const std::string& getModule() const { return module_; }

  // Loads the file named by the study's parameters (setNomFichierComp) into
  // *study, which is left as it was on failure. 0 when loaded.
  int32_t AccesChargerDonneeMultiEtudes(TDonneeVestra** study) const;

 private:
  std::string module_;
};

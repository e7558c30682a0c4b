/*
 * Loads a study from a text whose first line must be "QZF 1" and whose other lines are
 * "key=value", blank and "#" lines aside. Each line goes through chargeLigne into a separate
 * study, copied over the caller's once the last line is accepted. Line order counts: a "foyer"
 * line appends a household, and the "2042." and "res2042." lines after it fill the latest one.
 */
#include "vtqdonnee/acces_dossier.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vtqdonnee/donnee_vestra.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

namespace {

// Letters of the forms, by the prefix of their key.
struct Formulaire {
  // The dot is part of the prefix and no prefix begins another, so the order of the table does not
  // matter.
  const char* prefix;
  int16_t (*numero)(const char* nom);
  TValeursLettres* (*objet)(TDonneeVestra& study, TDonneeIR* foyer);
};

TDonneeFiscaleIR& foyersDe(TDonneeVestra& study) {
  return *static_cast<TDonneeFiscaleIR*>(study.GetDonneeVestra()->getDonneeFiscaleIR());
}

const Formulaire kFormulaires[] = {
    {"2042.", StringAsId42, [](TDonneeVestra&, TDonneeIR* f) -> TValeursLettres* {
       // Null until a "foyer" line has been read; chargeLigne then refuses the line.
       return f != nullptr ? f->getDonnee2042() : nullptr;
     }},
    {"res2042.", StringAsId42, [](TDonneeVestra&, TDonneeIR* f) -> TValeursLettres* {
       return f != nullptr ? f->Resultat2042() : nullptr;
     }},
    {"2725.", StringAsIdISF,
     [](TDonneeVestra& s, TDonneeIR*) -> TValeursLettres* { return s.GetDonneeVestra()->getDonnee2725(); }},
    {"res2725.", StringAsIdISF,
     [](TDonneeVestra& s, TDonneeIR*) -> TValeursLettres* { return s.GetDonneeVestra()->getDonnee2725(); }},
};

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// One line into the study; false when it is not understood.
bool chargeLigne(TDonneeVestra& study, const std::string& key, const std::string& value) {
  std::vector<TDonneeIR>& foyers = foyersDe(study).getListeDonneeIR();
  if (key == "type") {
    study.SetTypeDossier(value);
  } else if (key == "guid") {
    study.setGuid(value);
  } else if (key == "descriptif") {
    study.SetDescriptif(value);
  } else if (key == "reference") {
    study.setReferenceDossier(value);
  } else if (key == "devise") {
    int16_t devise = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), devise);
    // The whole value must be a number that fits int16_t: "12x" stops before the end, "40000" is
    // out of range, and an empty value has no digits.
    if (result.ec != std::errc() || result.ptr != value.data() + value.size()) return false;
    study.getDonneeVestra()->devise = devise;
  } else if (key == "foyer") {
    foyers.emplace_back();
    foyers.back().setGuid(value);
  } else {
    for (const Formulaire& f : kFormulaires) {
      if (!startsWith(key, f.prefix)) continue;
      // The lookup gets what follows the prefix: "2042.ABC" asks for "ABC". A result of 0 counts
      // as an unknown name.
      const int16_t numero = f.numero(key.c_str() + std::char_traits<char>::length(f.prefix));
      TValeursLettres* objet = f.objet(study, foyers.empty() ? nullptr : &foyers.back());
      if (numero == 0 || objet == nullptr) return false;
      objet->Set(numero, value);
      return true;
    }
    return false;
  }
  return true;
}

}  // namespace

int32_t TComposantAccesDossier::AccesChargerDonneeMultiEtudes(TDonneeVestra** study) const {
  if (study == nullptr || *study == nullptr) return kFichierIllisible;
  // Through the file helper: a descriptor no program started meanwhile
  // inherits, a regular file only (a pipe would hold the load), read whole
  // under the file's lock.
  std::string text;
  try {
    text = wyq::file::ReadWhole((*study)->getNomFichierComp());
  } catch (const wyq::file::Error&) {
    return kFichierIllisible;
  }
  std::string_view rest = text;
  std::string line;
  auto readLine = [&]() {
    if (rest.empty()) return false;
    // Without a line feed, find gives npos and min brings it back to the text's size, so an
    // unended last line is still read. A final line feed adds no empty line.
    const size_t end = std::min(rest.find('\n'), rest.size());
    line.assign(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!readLine() || line != "QZF 1") return kPasUnDossier;

  // Loaded apart, so that a failure leaves the study as it was.
  TDonneeVestra loaded(nullptr, nullptr, 1, 0);
  // Starting from the study's present currency keeps it when the file has no "devise" line.
  loaded.init((*study)->getDonneeVestra()->devise);
  while (readLine()) {
    if (line.empty() || line[0] == '#') continue;
    // The first "=" splits the line, so a value may hold others. Nothing is trimmed: "type =x" has
    // the key "type ", which is refused.
    const size_t equal = line.find('=');
    if (equal == std::string::npos || !chargeLigne(loaded, line.substr(0, equal), line.substr(equal + 1))) {
      return kLigneInvalide;
    }
  }
  TDonneeVestra& target = **study;
  // init replaces the content object, so pointers taken into the old one are dead after a
  // successful load.
  target.init(loaded.getDonneeVestra()->devise);
  target.SetTypeDossier(loaded.GetTypeDossier());
  target.setGuid(loaded.getGuid());
  target.SetDescriptif(loaded.GetDescriptif());
  target.setReferenceDossier(loaded.getReferenceDossier());
  *target.getDonneeVestra() = std::move(*loaded.getDonneeVestra());
  return kCharge;
}

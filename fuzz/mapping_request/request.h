// The request of a scripted run: what the target puts in it, kept as the
// record the run is checked against, and its text, written by the target
// itself (not by the binding).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report_session/input.h"

namespace fuzz::mapping {

// What a service of the request already holds in its response.
// A status may already hold a message, or a severity outside the three.
enum class StatutInitial { Aucun, ReponseSansStatut, CodeErrSansSeverite, SeveriteWar, AvecMessage, SeveriteInconnue };

struct ServiceRequete {
  std::string id;  // "" when the service has no id
  bool code = false;
  StatutInitial statut = StatutInitial::Aucun;
};

// A product of the catalogue: its id, whether it has its characteristics
// element, and each characteristic's id and text.
struct Produit {
  std::string id;
  bool cols = false;
  std::vector<std::pair<std::string, std::string>> caracteristiques;
};

struct Requete {
  std::string version;  // "2.4", or an older one, "2.2" or "2.1" (ids written as identifiant)
  std::vector<ServiceRequete> services;
  std::vector<std::string> personnes, stocks, fluxs;
  bool relation = false;  // the study holds one relation "R0" already
  bool catalogue = false;
  std::vector<Produit> produits;
  bool coupe = false;  // the text stops in the middle of the document

  std::string Texte() const;
};

// Reads the request's shape from the input.
Requete LireRequete(session::Input& input);

// What RechercheProduit reads for `id`, as the record holds the catalogue.
struct Plafonds {
  double depots = 0, soldeMin = 0, versements = 0;
};
Plafonds PlafondsAttendus(const Requete& requete, const std::string& id);

}  // namespace fuzz::mapping

// The model of what a mapping run writes into its two documents, kept beside
// the run from what the target asked: service lists with their statuses and
// messages, the relations of a study, the compartments the adapters add.
// The rules are the mapping manager's as its description states them; the
// model is written apart from the manager and never calls it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz::mapping {

struct Message {
  std::string severite;
  std::string texte;
  bool operator==(const Message& o) const { return severite == o.severite && texte == o.texte; }
};

struct Statut {
  std::optional<std::string> code;
  std::optional<std::string> severite;
  std::vector<Message> messages;
};

struct Service {
  std::optional<std::string> id;
  std::optional<std::string> code;
  bool reponse = false;
  std::optional<Statut> statut;
};

using ListeServices = std::vector<Service>;

struct Relation {
  std::string id;
  std::optional<std::string> type;
  std::vector<std::pair<std::string, std::string>> personnes;  // text, role
};

struct Compartiment {
  std::string code, montant, cumul;
};

// One document root as the run leaves it.
struct Arbre {
  std::vector<ListeServices> listes;
  // The study the relations of this root are written into (the request's
  // first study in the input, the adapters' own study in the output).
  bool etude = false;
  bool relationsElement = false;
  std::vector<Relation> relations;
  // The output's study holds a stock whose valuation has a compartment list.
  bool chemin = false;
  std::vector<Compartiment> compartiments;
};

// The flags of a manager that decide where its messages go.
struct Drapeaux {
  bool creation = false;
  std::string idService;
};

// MappingXML::EcrireServiceIsole: a new list with one service copying the
// first service of `in` (id and code, when present), appended to `out`.
void EcrireServiceIsole(const Arbre& in, Arbre& out);
// MappingXML::EcrireException of a manager with these flags.
void EcrireException(const Drapeaux& m, const Message& message, Arbre& in, Arbre& out);
// MappingXML::AddErrorXML: the message merged into the status.
void AjouteMessage(Statut& statut, const Message& message);

}  // namespace fuzz::mapping

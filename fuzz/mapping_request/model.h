// The model of what a mapping run must leave in its two documents. The run
// records, for each document root, what was asked of it: the request's own
// service list (when the root holds the loaded request), each service frame
// written into it, each message reported to it with the service id current
// then, the relations and compartments added. What the saved document must
// then hold is derived from that record by the rules the mapping manager's
// description gives for the result (ExpectedLists, RelationOf); the model is
// written apart from the manager and never calls it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mapping_request/request.h"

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

// One thing written into a root, in the order it happened: a service frame
// (a new list of one service carrying that id and code), or a message
// reported while `idService` was the current service.
struct Fait {
  bool cadre = false;
  std::optional<std::string> id, code;  // the frame's
  std::string idService;                // the message's
  Message message;
};

// One document root as the run left it.
struct Arbre {
  // The request's service list, when this root holds the loaded request and
  // the request has one.
  std::optional<ListeServices> requete;
  std::vector<Fait> faits;
  // The study the relations of this root are written into (the request's
  // first study in the input, the adapters' own study in the output).
  bool etude = false;
  bool relationsElement = false;
  std::vector<Relation> relations;
  // The output's study holds a stock whose valuation has a compartment list.
  bool chemin = false;
  std::vector<Compartiment> compartiments;
};

// One run's documents as the model sees them.
struct Run {
  Arbre in, out;
  bool entreeChargee = false;  // the input root is the request
  bool idsVisibles = false;    // ids as "id" (a 2.4 request, or one migrated in)
  std::string versionIn;       // what the input migration found
};

// The flags of a manager that decide where its messages go.
struct Drapeaux {
  bool creation = false;
  std::string idService;
};

// A service frame written for a response: it carries the id and code of
// the input's first service, which is the request's when the input holds the
// request (a root emptied by a failed load, or holding only frames, gives
// none).
Fait CadreDe(const Run& run);
// A message reported by a manager with these flags: in creation mode it goes
// to the output, which receives a frame first; otherwise to the input.
void Rapporte(const Drapeaux& drapeaux, const Message& message, Run& run);

// What the load step finds: a text to read or nothing at all (a missing
// file); the version its root names ("" when none can be read); whether it
// is the whole request in an encoding the manager reads.
struct Lecture {
  bool present = true;
  // A regular file: anything else (a folder, a FIFO) cannot be read.
  bool lisible = true;
  std::string version;
  bool entier = true;
};
// The request's text as the target wrote it (cut short or whole).
inline Lecture LectureDe(const Requete& requete) { return {true, true, requete.version, !requete.coupe}; }

// What loading must give: true when the request loads (a whole text, and
// when migrated in, of 2.4 or of a version a chain of the shipped
// stylesheets leads from, 2.2); otherwise the input is an empty root, the
// response has a frame, and `erreur` is the error reported.
bool LoadModel(const Requete& requete, const Lecture& lu, bool migration, bool creation, Run& run,
               std::string& erreur);

// The service lists a saved root holds:
// - the request's list, then one list per frame, in the order written; a
//   message reported to a root that has no list yet brings one frame of its
//   own, without id or code, before it (the manager's choice where its
//   description leaves it open);
// - each message lands in the first list, in the first service whose id is
//   the service id current when it was reported, else in that list's first
//   service;
// - a service that received messages has a response and a status whose
//   messages are its own followed by those, in order, and whose severity and
//   code are StatusSeverity's and StatusCode's; the others are as written.
std::vector<ListeServices> ExpectedLists(const Arbre& arbre);

// The severity of a status that held `own` (none: "INF") and received
// messages of these severities, in order: the first severity other than
// "INF" among them, "INF" when there is none; a "WAR" becomes "ERR" when an
// "ERR" comes after it.
std::string StatusSeverity(const std::optional<std::string>& own, const std::vector<Message>& received);
// Its code: "ERR" for the severity "ERR", "OK" for any other.
std::string StatusCode(const std::string& severity);

// The relation that adding one of this kind between these persons must give,
// as the object's `number`-th relation (numbered from 1): a couple for
// "EPOUX", "PACSES" and "CONCUBIN", a family for "ENFANT" (its second parent
// only when named), a third party for "TIERCE_PERSONNE", an id alone for any
// other kind.
Relation RelationOf(const std::string& kind, const std::string& id1, const std::string& id2, const std::string& id3,
                    int number);

}  // namespace fuzz::mapping

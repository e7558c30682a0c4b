// A QMX document that is valid by construction, written from the input's
// bytes: the schema's root, services with statuses and messages, studies
// with their texts, currency, creation date and flows, each value one its
// type accepts, in any of the encodings and surface forms XML 1.0 allows and
// the loader is documented to take. Beside the text, the record of what a
// reader must read in it. Some documents break one facet on purpose (an
// identifier of no character, a code or a currency outside its list, a build
// number out of range): the binding, validating, must refuse that value
// when it is read, and nothing else.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_session/input.h"

namespace fuzz::qmx {

struct Message {
  std::string severite;
  std::optional<std::string> idmsg, texte;
};

struct Status {
  std::string code;
  std::optional<std::string> severite;
  std::vector<Message> messages;
};

struct Service {
  std::optional<std::string> id, code;
  bool reponse = false;
  std::optional<Status> statut;
};

struct Flow {
  std::optional<std::string> id, simule, libelle;
  std::optional<std::vector<std::string>> fluxIds;  // each of at least one character
};

// A creation date-time as its parts.
struct Moment {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct Study {
  std::optional<std::string> id, libelle, conseiller, client, devise, commentaire;
  std::optional<Moment> creation;
  std::optional<std::vector<Flow>> fluxs;
};

struct Document {
  std::string breach;  // the one value that breaks its type's facets, "" for none
  std::optional<int> build;
  std::optional<std::vector<Service>> services;
  std::optional<std::vector<Study>> etudes;
};

struct Written {
  std::string text;
  Document record;
  std::string trace;  // the surface forms chosen, for FUZZ_TRACE
};

Written WriteValidDocument(session::Input& input);

}  // namespace fuzz::qmx

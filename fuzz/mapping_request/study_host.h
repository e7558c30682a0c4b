// The host's side of the study link's runs: its tax-study record, which owns
// its 2042 list, and the check of that record against the model
// (study_model.h).
#pragma once

#include <string>

#include "mapping_request/study_model.h"
#include "mappingqmx/EtudeFiscale.h"
#include "report_session/input.h"

namespace fuzz::mapping {

struct Hote : structEtudeFiscale {
  Hote() = default;
  Hote(const Hote&) = delete;
  Hote& operator=(const Hote&) = delete;
  ~Hote() { LibereLettre(&lettrage2042); }
};

lien::Champ ChampDe(const char (&champ)[21]);

// The record against the model, failing at the first difference (`pas`
// names the step in the trace): the flags, the ids byte for byte, each
// letter's number, text and indexes, the nodes already known (a letter
// never moves), and the letter the list designates. The letters the model
// holds without a node yet (added by an import) become known.
void CompareFiche(const char* pas, Hote& hote, lien::Fiche& fiche, session::Input& input);

}  // namespace fuzz::mapping

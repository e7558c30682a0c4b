// The study link's export read back into another record than the one it
// came from, as a second host holding the same letters reads it: a record
// whose list holds, in an order the input picks, one letter of the number
// and table of each letter the export writes (empty, without value, or
// holding another value), and letters of numbers and tables the export does
// not write (holding a value, empty or without one, inside tables and
// outside, of numbers written among them). Checked against what the host
// set, never against the link's placement: each letter written comes back,
// in the order written, into the letters of its number and table in the
// list's order; every other letter is as it was; no letter moves, none is
// added; the list designates the letter that took the last one written; the
// ids are those the export wrote, read as the model reads them; the record
// exported is as it was. A refused import leaves the other record as it was.
#pragma once

#include <string>

#include "mapping_request/study_host.h"
#include "mapping_request/study_model.h"
#include "report_session/input.h"

namespace fuzz::mapping {

void ExportLuAilleurs(session::Input& input, Hote& hote, lien::Fiche& fiche, const std::string& fichier);

}  // namespace fuzz::mapping

// The study link driven as its host drives it: a tax-study record filled by
// the host (ids, the switch that reads the household, 2042 letters with a
// value, empty or without one, letters of tables and of tables of tables,
// added at the start and between steps), then imports of QMX studies the
// target writes (through the text and through a file, with and without
// validation, the same study again, letters carrying types, studies marked as
// the link writes them now), exports read back into the record they came from
// and into another record (study_elsewhere.h), files of the format written
// before letters carried their table read back into the record they were
// written for, exports that cannot write their file, a file that is missing.
// After each step the record is compared with the model (study_model.h): a
// refused import leaves every field and every letter as it was, an accepted
// one gives what the reading rules give, an export read back, or a file
// without types written for the record, gives the record as it was before
// the export, letter for letter and node for node, and an export that cannot
// write answers false and leaves the path and the record as they were.
#pragma once

#include "report_session/input.h"

namespace fuzz::mapping {

void RunStudyLink(session::Input& input);

}  // namespace fuzz::mapping

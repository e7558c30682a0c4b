// The study link driven as its host drives it: a tax-study record filled by
// the host (ids, the switch that reads the household, 2042 letters, some of
// them letters of tables), then imports of QMX studies the target writes
// (through the text and through a file, with and without validation, the
// same study again), exports read back into the record they came from, a
// file that is missing. After each step the record is compared with the
// model (study_model.h): a refused import leaves every field and every
// letter as it was, an accepted one gives what the reading rules give, and
// a letter already held is replaced where it stands.
#pragma once

#include "report_session/input.h"

namespace fuzz::mapping {

void RunStudyLink(session::Input& input);

}  // namespace fuzz::mapping

// What the typed classes read from a loaded document, compared with the
// record of what was written into its text.
#pragma once

#include <string>

#include "QMX_mapping/Cqmx_type.h"
#include "qmx_roundtrip/valid_document.h"

namespace fuzz::qmx {

// Fails (abort) naming the first member read otherwise than the record says;
// `when` says which document it is ("loaded", "saved and loaded again").
void CheckRecord(const QMX_mapping::Cqmx_type& root, const Document& record, const std::string& when);

}  // namespace fuzz::qmx

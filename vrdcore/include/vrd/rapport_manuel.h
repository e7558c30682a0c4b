// One report built by program, one chapter per document added.
#pragma once

#include <cstdint>
#include <string>

#include "vrd/element_edition.h"

namespace vrd {

class RapportManuel : public ElementEdition {
 public:
  enum model_titre : int32_t { integre = 0, isole = 1, cache = 2 };
  enum type_impression : int32_t { toujours = 0, conditionel = 1 };

  // The list holds one report with this name (which must not be empty).
  explicit RapportManuel(const std::string& name);

  // Adds a selected chapter titled `titre` holding one selected document of
  // the module `dll`. Returns false, after logging why, when the title or the
  // module name is empty or either enumeration value is unknown; the report
  // is then left as it was.
  bool add_document(const std::string& titre, const std::string& dll, int32_t index, model_titre model,
                    type_impression impression);
};

}  // namespace vrd

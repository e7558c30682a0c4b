/*
 * Completes a report element with its title model and print type, refusing values outside their
 * enumerations once the base class has accepted the title.
 */
#include "vrd/document.h"

#include "assertion.h"

namespace {
const char* const kUnitDocument = "src/vrd/document";
}

Document::Document(const std::string& titre, bool selected, model_titre model, type_impression impression)
    : ElementRapport(titre, selected), _model_titre(model), _type_impression(impression) {
  // Relies on integre and cache being the lowest and highest enumerators: one added outside them
  // would be refused here.
  VRD_CHECK(model >= Document::integre && model <= Document::cache, kUnitDocument, 1, "Model de titre inconnu.",
            {{"model", model}});
  VRD_CHECK(impression >= Document::toujours && impression <= Document::conditionel, kUnitDocument, 1,
            "Type d'impression inconnu.", {{"impression", impression}});
}

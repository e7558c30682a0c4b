/*
 * Adds a DLL name and an index to a document, and routes a visitor to the visit method for this
 * kind.
 */
#include "vrd/document_dll.h"

#include "assertion.h"
#include "vrd/visitor_rapport.h"

namespace {
const char* const kUnitDocumentDll = "src/vrd/document_dll";
}

DocumentDll::DocumentDll(const std::string& titre, const std::string& nom_dll, int32_t index, bool selected,
                         model_titre model, type_impression impression)
    : Document(titre, selected, model, impression), _nom_dll(nom_dll), _index(index) {
  // Runs after the checks of the base classes, so an empty title is reported before an empty DLL
  // name.
  VRD_CHECK(_nom_dll.size() > 0, kUnitDocumentDll, 1, "");
}

void DocumentDll::accept(IVisitorRapport& visitor) { visitor.visit_document_dll(*this); }

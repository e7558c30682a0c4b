/*
 * Builds a report by hand from strings and enumerations: the constructor adds one report to the
 * list, and add_document wraps a DLL document in a chapter of its own, under the same title, for
 * the report at index 0. The facade's enumerations are translated to the document's on the way.
 */
#include "vrd/rapport_manuel.h"

#include <stdexcept>

#include "assertion.h"
#include "guarded_call.h"
#include "vrd/document_dll.h"

namespace vrd {
namespace {

const char* const kUnitRapportManuel = "src/vrd/rapport_manuel";

Document::type_impression type_facade_to_doc(RapportManuel::type_impression impression) {
  switch (impression) {
    case RapportManuel::toujours: return Document::toujours;
    case RapportManuel::conditionel: return Document::conditionel;
  }
  // Reached by a number cast to the enumeration that matches none of its names, since the cases
  // above return.
  detail::element_inconnu(VRD_WHERE(kUnitRapportManuel), "type_facade_to_doc", impression);
}

Document::model_titre titre_facade_to_doc(RapportManuel::model_titre model) {
  switch (model) {
    case RapportManuel::integre: return Document::integre;
    case RapportManuel::isole: return Document::isole;
    case RapportManuel::cache: return Document::cache;
  }
  detail::element_inconnu(VRD_WHERE(kUnitRapportManuel), "titre_facade_to_doc", model);
}

}  // namespace

RapportManuel::RapportManuel(const std::string& name) {
  auto rapport = std::make_unique<Rapport>(name);
  rapports().push_back(rapport);
}

bool RapportManuel::add_document(const std::string& titre, const std::string& dll, int32_t index,
                                 model_titre model, type_impression impression) {
  return detail::guarded_call(VRD_WHERE(kUnitRapportManuel), "RapportManuel::add_document", [&] {
    VRD_CHECK(titre.size() > 0, kUnitRapportManuel, 2, "Le titre d'un document doit être définit.");
    VRD_CHECK(dll.size() > 0, kUnitRapportManuel, 2, "Le nom de la dll d'un document doit être définit.");
    auto chapitre = std::make_unique<Chapitre>(titre, true);
    const Document::type_impression impression_doc = type_facade_to_doc(impression);
    const Document::model_titre model_doc = titre_facade_to_doc(model);
    std::unique_ptr<Document> document =
        std::make_unique<DocumentDll>(titre, dll, index, true, model_doc, impression_doc);
    // The document goes in before the chapter is handed over: Rapport::push_back moves from the
    // pointer it is given, so chapitre is not to be used after it.
    chapitre->push_back(document);
    rapports()[0].push_back(chapitre);
  });
}

}  // namespace vrd

/*
 * Turns a walk over a report into lines of text that tests can compare, with Walk running a new
 * visitor on each call so that nothing carries over from an earlier walk.
 */
#include "recording_visitor.h"

#include "vrd/document_dll.h"
#include "vrd/rapport.h"

namespace vrd::test {

void RecordingVisitor::visit_rapport(Rapport& rapport) { seen.push_back("rapport " + rapport.get_name()); }

void RecordingVisitor::visit_chapitre(Chapitre& chapitre) { seen.push_back("chapitre " + chapitre.get_titre()); }

void RecordingVisitor::visit_document_dll(DocumentDll& document) {
  // Both enumerators are written as numbers, so renumbering them changes the expected texts.
  seen.push_back("document " + document.get_titre() + " " + document.get_nom_dll() + " " +
                 std::to_string(document.get_index()) + " " + std::to_string(document.get_model_titre()) + " " +
                 std::to_string(document.get_type_impression()));
}

std::vector<std::string> Walk(Rapport& rapport) {
  RecordingVisitor visitor;
  rapport.accept(visitor);
  return visitor.seen;
}

}  // namespace vrd::test

/*
 * Holds a named report and its chapters, checking that the name is not empty at construction and
 * on renaming alike, and leads a visitor to the report first, then through the chapters in order.
 */
#include "vrd/rapport.h"

#include "assertion.h"
#include "vrd/visitor_rapport.h"

namespace {
const char* const kUnitRapport = "src/vrd/rapport";
const char* const kNomObligatoire = "Un rapport doit avoir un nom.";
}  // namespace

Rapport::Rapport(const std::string& name) : _name(name) {
  VRD_CHECK(_name.size() > 0, kUnitRapport, 1, kNomObligatoire);
}

void Rapport::set_name(const std::string& name) {
  VRD_CHECK(name.size() > 0, kUnitRapport, 2, kNomObligatoire);
  _name = name;
}

void Rapport::push_back(std::unique_ptr<Chapitre>& chapitre) { _chapitres.push_back(std::move(chapitre)); }

void Rapport::accept(IVisitorRapport& visitor) {
  visitor.visit_rapport(*this);
  for (Chapitre& chapitre : _chapitres) chapitre.accept(visitor);
}

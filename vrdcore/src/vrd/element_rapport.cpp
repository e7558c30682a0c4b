/*
 * Keeps the title and selection state of a report element; an empty title ends construction with
 * AssertionError.
 */
#include "vrd/element_rapport.h"

#include "assertion.h"

namespace {
const char* const kUnitElementRapport = "src/vrd/element_rapport";
}

ElementRapport::ElementRapport(const std::string& titre, bool selected) : _titre(titre), _selected(selected) {
  VRD_CHECK(_titre.size() > 0, kUnitElementRapport, 1, "");
}

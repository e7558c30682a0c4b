#include "vrd/element_edition.h"

#include "assertion.h"

namespace vrd {
namespace {
const char* const kUnitElementEdition = "src/vrd/element_edition";
}

ElementEdition::ElementEdition() : _rapports(std::make_unique<ListeRapport>()) {}

ElementEdition::~ElementEdition() {
  // A destructor cannot end by failing: the check is only reported.
  if (!_rapports) wyq::Assert::Fatal("_rapports", kUnitElementEdition, __LINE__, 2, "");
}

ListeRapport& ElementEdition::rapports() {
  VRD_CHECK_FATAL(_rapports, kUnitElementEdition, 2, "");
  return *_rapports;
}

const ListeRapport& ElementEdition::get_rapports() const {
  VRD_CHECK_FATAL(_rapports, kUnitElementEdition, 2, "");
  return *_rapports;
}

}  // namespace vrd

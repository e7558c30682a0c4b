// What a host hands to the report component for a dialog or an output run:
// an object that owns a list of reports.
#pragma once

#include <memory>

#include "vrd/liste_rapport.h"

namespace vrd {

class ElementEdition {
 public:
  ElementEdition();
  virtual ~ElementEdition();
  ElementEdition(const ElementEdition&) = delete;
  ElementEdition& operator=(const ElementEdition&) = delete;

  ListeRapport& rapports();
  const ListeRapport& get_rapports() const;

 private:
  std::unique_ptr<ListeRapport> _rapports;
};

}  // namespace vrd

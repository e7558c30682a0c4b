// The adapter of the study mapping link: one mapping run between the host's
// tax-study record and a QMX document, through the mixed tax service.
#pragma once

#include "mappingqmx/EtudeFiscale.h"
#include "qmxbridge/MappingXML.h"

namespace mappingqmx {

class MappingFiscalite : public MappingXML {
 public:
  // `data` is the input text (string mode, mapping mode 0); `validate` asks
  // for schema validation of that text when it is loaded.
  MappingFiscalite(const char* data, structEtudeFiscale* etude, bool validate);
  ~MappingFiscalite() override;

  void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) override;

  // The service's status at the end of Mapping; false until Mapping has run.
  bool GetStatut() const { return statut; }

 private:
  structEtudeFiscale* etudeFiscale;
  bool statut = false;
};

}  // namespace mappingqmx

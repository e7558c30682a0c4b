// The adapter of the study mapping link: one mapping run between the host's
// tax-study record and a QMX document, through the mixed tax service.
#pragma once

#include <optional>

#include "mappingqmx/EtudeFiscale.h"
#include "mappingqmx/EtudeLue.h"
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
  // An import whose run ended with a true status: writes what it read into
  // the record (EcrireDansEtude: all of it, or, out of memory, nothing).
  // False when there is nothing accepted to write.
  bool EcrireLecture();

 private:
  structEtudeFiscale* etudeFiscale;
  bool statut = false;
  // What an import read, kept until the run has ended.
  std::optional<EtudeLue> lue;
};

}  // namespace mappingqmx

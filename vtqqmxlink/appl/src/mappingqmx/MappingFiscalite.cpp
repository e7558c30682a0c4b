#include "mappingqmx/MappingFiscalite.h"

#include <memory>

#include "mappingqmx/ServiceMixte.h"
#include "mappingqmx/servicemixte.h"

namespace mappingqmx {

MappingFiscalite::MappingFiscalite(const char* data, structEtudeFiscale* etude, bool validate)
    : MappingXML(data), etudeFiscale(etude) {
  setValidationChargement(validate);
}

MappingFiscalite::~MappingFiscalite() = default;

void MappingFiscalite::Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) {
  SetModeCreation(true);
  const bool sortieSeule = GetModeMapping() == MODE_SORTIE;
  if (sortieSeule) out.Addversion(QMX_mapping::CversionType(kVersionExport));
  QMX_mapping::Cservices_type services;
  out.Addservices(services);

  std::unique_ptr<ServiceFiscalite> service = std::make_unique<ServiceMixte>(in, out, etudeFiscale);
  if (sortieSeule) {
    service->EcrireEtude();
  } else if (service->GetStatut()) {
    service->LireEtude();
  } else {
    service->LectureImpossible();
  }
  statut = service->GetStatut();
}

}  // namespace mappingqmx

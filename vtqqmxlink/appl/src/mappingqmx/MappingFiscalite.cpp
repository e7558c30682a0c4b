/*
 * Runs one export or import through a mixed service bound to both documents. Mapping keeps an
 * accepted import in lue, and the record receives it only when EcrireLecture is called afterwards.
 */
#include "mappingqmx/MappingFiscalite.h"

#include <memory>
#include <utility>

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
  // The services element must be in place before the service is built, because its base
  // constructor appends its frame there.
  out.Addservices(services);

  const std::unique_ptr<ServiceMixte> mixte = std::make_unique<ServiceMixte>(in, out, etudeFiscale);
  ServiceFiscalite& service = *mixte;
  if (sortieSeule) {
    service.EcrireEtude();
  } else if (service.GetStatut()) {
    service.LireEtude();
  } else {
    service.LectureImpossible();
  }
  statut = service.GetStatut();
  if (statut && !sortieSeule) lue.emplace(std::move(mixte->Lue()));
}

bool MappingFiscalite::EcrireLecture() {
  if (!statut || !lue) return false;
  EcrireDansEtude(*lue, *etudeFiscale);
  // Dropping the written import makes a second call return false instead of writing again.
  lue.reset();
  return true;
}

}  // namespace mappingqmx

/*
 * Builds the state shared by the derived services: an "OK" frame in the output and the first study
 * of the input.
 */
#include "mappingqmx/ServiceFiscalite.h"

namespace mappingqmx {

ServiceFiscalite::ServiceFiscalite(QMX_mapping::Cqmx_type entreeQmx, QMX_mapping::Cqmx_type sortieQmx)
    : entree(entreeQmx), sortie(sortieQmx) {
  QMX_mapping::Creponse_type reponse;
  QMX_mapping::Cstatut_reponse_type statutReponse;
  statutReponse.Addcode(QMX_mapping::Cstatut_reponse_code("OK"));
  reponse.Addstatut(statutReponse);
  service.Addreponse(reponse);
  service.Addid(altova::CSchemaString("1"));
  QMX_mapping::Cservices_type services = sortie.Getservices();
  services.Addservice(service);

  // With no study in the input, etudePresente stays false and idEtude empty, but statut is still
  // true.
  if (entree.Hasetudes() && entree.Getetudes().Hasetude()) {
    etudeCourante = entree.Getetudes().GetetudeAt(0);
    etudePresente = true;
    if (etudeCourante.Hasid()) idEtude = static_cast<std::string>(etudeCourante.Getid());
  }
}

ServiceFiscalite::~ServiceFiscalite() = default;

}  // namespace mappingqmx

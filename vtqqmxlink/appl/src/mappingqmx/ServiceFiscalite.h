// The tax service of one mapping run: bound to the run's input and output
// documents, it writes its service frame (id "1", status "OK") into the
// output's service list, and reads or writes one income-tax study.
#pragma once

#include <string>

#include "mappingqmx/QmxClasses.h"

namespace mappingqmx {

class ServiceFiscalite {
 public:
  // Appends the service frame to `sortie`'s services element, which must
  // exist, and takes the first study of `entree` when there is one.
  ServiceFiscalite(QMX_mapping::Cqmx_type entree, QMX_mapping::Cqmx_type sortie);
  virtual ~ServiceFiscalite();
  ServiceFiscalite(const ServiceFiscalite&) = delete;
  ServiceFiscalite& operator=(const ServiceFiscalite&) = delete;

  // True after construction; false once the reading found data missing.
  virtual bool GetStatut() const { return statut; }
  // Empty, and called by nothing: it keeps its place in the table.
  virtual void ApresGetStatut() {}
  // Reads the input study into the host's record.
  virtual void LireEtude() = 0;
  // Writes the host's record into the output.
  virtual void EcrireEtude() = 0;
  virtual void LireLettrage() {}
  // Empty, and called by nothing: it keeps its place in the table.
  virtual void ApresLireLettrage() {}
  // Called instead of LireEtude when the status is already false.
  virtual void LectureImpossible() {}

 protected:
  QMX_mapping::Cqmx_type entree;
  QMX_mapping::Cqmx_type sortie;
  QMX_mapping::Cservice_type service;
  QMX_mapping::Cetude_type etudeCourante;
  std::string idEtude;
  bool statut = true;
  // Whether etudeCourante holds the input's first study.
  bool etudePresente = false;
};

}  // namespace mappingqmx

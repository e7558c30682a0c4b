// The mixed tax service: moves one income-tax study between the host's
// record and the QMX study vocabulary, with the form-2042 letters named by
// the 2042 dictionary.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "mappingqmx/EtudeFiscale.h"
#include "mappingqmx/EtudeLue.h"
#include "mappingqmx/ServiceFiscalite.h"

namespace mappingqmx {

using LettresParNom = std::map<std::string, int16_t>;

class ServiceMixte : public ServiceFiscalite {
 public:
  ServiceMixte(QMX_mapping::Cqmx_type entree, QMX_mapping::Cqmx_type sortie, structEtudeFiscale* etude);
  ~ServiceMixte() override;

  void LireEtude() override;
  void EcrireEtude() override;
  void LireLettrage() override;
  // What the reading found, for the record once the whole input is read.
  EtudeLue& Lue() { return lue; }

 private:
  // Reading (ServiceMixteLecture.cpp).
  void LireFoyerEtDeclarations();
  void LireFoyerFiscal(const QMX_mapping::Cfoyer_fiscalType& foyer);
  void LireDeclarations(const QMX_mapping::CdeclarationsType& declarations);
  void LireLettresDeclaration(const QMX_mapping::CdeclarationType& declaration);
  // Writing (ServiceMixteEcriture.cpp).
  void EcrireResultat();
  void EcrirePersonne(QMX_mapping::Cetude_type& etude);
  void EcrireDeclaration(QMX_mapping::CdeclarationsType& declarations);
  void EcrireFoyerFiscal(QMX_mapping::Cetude_fiscalite_type& fiscalite);

  LettresParNom lettresParNom;
  QMX_mapping::CdeclarationType declarationRetenue;
  structEtudeFiscale* etudeFiscale;
  // The reading writes here, never into the record.
  EtudeLue lue;
};

// Appends the letter of that name to the letters read, of the table its
// `type` names (TypeLettre.h; outside any table for any other type); false
// (nothing added) when the 2042 dictionary has no such name.
bool AjouteLettreParNom(EtudeLue& lue, const std::string& nom, const std::string& texte, const std::string& type,
                        const LettresParNom& lettresParNom);

}  // namespace mappingqmx

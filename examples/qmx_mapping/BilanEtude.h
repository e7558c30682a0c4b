// An example adapter: a short review of the first study of a QMX request,
// written as the messages of a new response.
#pragma once

#include "qmxbridge/MappingXML.h"

class BilanEtude : public MappingXML {
 public:
  explicit BilanEtude(const std::string& requete) : MappingXML(requete.c_str()) {}

  void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) override;

 private:
  void BilanFlux(QMX_mapping::Cfluxs_type& fluxs);
  void BilanAvoirs(QMX_mapping::Cstocks_type& stocks);
};

/*
 * Builds the name-to-number index of the 2042 letters in which the reading looks up each code.
 */
#include "mappingqmx/ServiceMixte.h"

#include "ltr42/ltr42.h"

namespace mappingqmx {

ServiceMixte::ServiceMixte(QMX_mapping::Cqmx_type entreeQmx, QMX_mapping::Cqmx_type sortieQmx,
                           structEtudeFiscale* etude)
    : ServiceFiscalite(entreeQmx, sortieQmx), etudeFiscale(etude), lue(*etude) {
  const TDetailLettrage* detail = TransfertLettrageVersDetail2042();
  // The dictionary table ends at number 0; a null one leaves the index empty.
  for (; detail != nullptr && detail->numero != 0; ++detail) {
    if (detail->nom != nullptr) lettresParNom[detail->nom] = detail->numero;
  }
}

ServiceMixte::~ServiceMixte() = default;

}  // namespace mappingqmx

/*
 * Takes a working copy of the record's flag and identifiers, then writes that copy and the letters
 * read back into the record.
 */
#include "mappingqmx/EtudeLue.h"

#include <cstring>
#include <vector>

namespace mappingqmx {

EtudeLue::EtudeLue(const structEtudeFiscale& etude) : clientTrouve(etude.clientTrouve) {
  // Whole fields are copied, bytes after a NUL included, so nothing depends on the text being
  // NUL-ended.
  std::memcpy(idClient, etude.idClient, sizeof idClient);
  std::memcpy(idEtude, etude.idEtude, sizeof idEtude);
  std::memcpy(idClientCopie, etude.idClientCopie, sizeof idClientCopie);
  std::memcpy(idFoyerFiscal, etude.idFoyerFiscal, sizeof idFoyerFiscal);
  std::memcpy(idDeclaration, etude.idDeclaration, sizeof idDeclaration);
}

void EcrireDansEtude(EtudeLue& lue, structEtudeFiscale& etude) {
  // Working out the places may throw, so it comes before the first change to the record; the move
  // is noexcept and the copies allocate nothing.
  const std::vector<structListeLettres*> places = PlacesDesLettres(etude.lettrage2042, lue.lettres.get(), lue.tables);
  DeplaceLettres(etude.lettrage2042, lue.lettres.handle(), places);
  etude.clientTrouve = lue.clientTrouve;
  std::memcpy(etude.idClient, lue.idClient, sizeof lue.idClient);
  std::memcpy(etude.idEtude, lue.idEtude, sizeof lue.idEtude);
  std::memcpy(etude.idClientCopie, lue.idClientCopie, sizeof lue.idClientCopie);
  std::memcpy(etude.idFoyerFiscal, lue.idFoyerFiscal, sizeof lue.idFoyerFiscal);
  std::memcpy(etude.idDeclaration, lue.idDeclaration, sizeof lue.idDeclaration);
}

}  // namespace mappingqmx

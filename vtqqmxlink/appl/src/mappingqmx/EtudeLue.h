// What an import reads from a QMX study, held apart from the host's record
// until the whole input has been read: the record's identifier fields as the
// reading leaves them, and a list of the 2042 letters read. A refused import
// never reaches the record; an accepted one is written into it in one step.
#pragma once

#include <cstdint>

#include "mappingqmx/EtudeFiscale.h"
#include "mappingqmx/PlacesLettres.h"
#include "zvlist/zvlist.h"

namespace mappingqmx {

struct EtudeLue {
  // Starts from the record's fields as they are.
  explicit EtudeLue(const structEtudeFiscale& etude);

  uint8_t clientTrouve;
  char idClient[sizeof(structEtudeFiscale::idClient)];
  char idEtude[sizeof(structEtudeFiscale::idEtude)];
  char idClientCopie[sizeof(structEtudeFiscale::idClientCopie)];
  char idFoyerFiscal[sizeof(structEtudeFiscale::idFoyerFiscal)];
  char idDeclaration[sizeof(structEtudeFiscale::idDeclaration)];
  // The letters read, in the text's order, with their tables' indexes; and
  // whether the file's letters carry their tables, which none does in an
  // unmarked file written before they did.
  TListeLettres lettres;
  Tables tables = Tables::sansTypes;
};

// Writes what was read into the record: the letters, each in its place
// (PlacesLettres.h), then the ids. Throws std::bad_alloc when memory runs
// out, before anything of the record has changed; past that, nothing fails.
void EcrireDansEtude(EtudeLue& lue, structEtudeFiscale& etude);

}  // namespace mappingqmx

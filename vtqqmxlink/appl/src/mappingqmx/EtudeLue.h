// What an import reads from a QMX study, held apart from the host's record
// until the whole input has been read: the record's identifier fields as the
// reading leaves them, and a list of the 2042 letters read. A refused import never reaches the record;
// an accepted one is written into it in one step that cannot fail.
#pragma once

#include <cstdint>

#include "mappingqmx/EtudeFiscale.h"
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
  // The letters read, in the text's order.
  TListeLettres lettres;
};

// Writes what was read into the record: the letters (the n-th letter read
// of a number takes the place of the n-th of that number the record's list
// holds, DeplaceLettresDirect), then the ids. Allocates nothing.
void EcrireDansEtude(EtudeLue& lue, structEtudeFiscale& etude);

}  // namespace mappingqmx

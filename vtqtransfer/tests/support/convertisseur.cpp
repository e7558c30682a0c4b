// A converter of old fiscal files for the tests: it reads nothing, leaves a
// mark in the study's description, counts its calls and answers that it
// converted the file.
#include <cstring>

#include "vestra/vestra.h"
#include "vtqdonnee/donnee_vestra.h"

namespace {
int appels = 0;
}  // namespace

extern "C" int NombreAppelsConvertisseur() { return appels; }

extern "C" bool CreateImportXmlCodeBase(TDonneeVestra* donnee, vestra::CfiscaliteType* fiscalite) {
  ++appels;
  if (donnee == nullptr || fiscalite == nullptr) return false;
  std::strcpy(donnee->getDonneeVestra()->descriptif, "converti");
  return true;
}

// A converter of old fiscal files for the tests: it reads nothing, leaves a
// mark in the study's description and answers that it converted the file.
#include <cstring>

#include "vestra/vestra.h"
#include "vtqdonnee/donnee_vestra.h"

extern "C" bool CreateImportXmlCodeBase(TDonneeVestra* donnee, vestra::CfiscaliteType* fiscalite) {
  if (donnee == nullptr || fiscalite == nullptr) return false;
  std::strcpy(donnee->getDonneeVestra()->descriptif, "converti");
  return true;
}

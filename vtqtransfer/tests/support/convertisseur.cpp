// A converter of old fiscal files for the tests: it leaves a mark in the
// study's description, counts its calls and answers that it converted the
// file. It reads one field of those files itself, as an old release wrote
// it: the year of birth of the civil status, letter "ANNEE_NAISSANCE", which
// those releases wrote "n/a" when unknown; it moves it with the letter
// lists' movers, which read such a text as 0. Before that, a letter
// "IMPORT_IMBRIQUE" of the civil status holds a text it imports into a study
// of its own through the exchange, as host code may while it is called; it
// notes in the study's information whether that import was "lu" or "refusé".
#include <cstring>

#include "vestra/vestra.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXml.h"
#include "zvlist/zvlist.h"

namespace {
int appels = 0;

void LitAnneeDeNaissance(TDonneeVestra& donnee, vestra::CfiscaliteType& fiscalite) {
  if (!fiscalite.Hasetatcivils()) return;
  vestra::CetatcivilsType etatcivils = fiscalite.Getetatcivils();
  if (etatcivils.GetetatcivilCount() == 0) return;
  vestra::CetatcivilType etatcivil = etatcivils.GetetatcivilAt(0);
  for (int i = 0; i < etatcivil.GetlettreCount(); ++i) {
    vestra::ClettreType lettre = etatcivil.GetlettreAt(i);
    if (!lettre.Hascode() || std::string(lettre.Getcode()) != "IMPORT_IMBRIQUE") continue;
    TDonneeVestra autre(nullptr, nullptr, 0, 0);
    const bool lu = TEchangeXml(autre).importXml(std::string(lettre), false);
    std::strcpy(donnee.getDonneeVestra()->information, lu ? "lu" : "refusé");
  }
  for (int i = 0; i < etatcivil.GetlettreCount(); ++i) {
    vestra::ClettreType lettre = etatcivil.GetlettreAt(i);
    if (!lettre.Hascode() || std::string(lettre.Getcode()) != "ANNEE_NAISSANCE") continue;
    TListeLettres liste;
    AjouteLettre(liste.address(), 1, std::string(lettre).c_str(), 0, 0, 0, 0);
    int32_t annee = -1;
    TransfertInt(&annee, liste.get()->texte, kTexteVersChamp);
    donnee.getDonneeVestra()->getEtatCivilDossier()->anneeNaissance = annee;
  }
}

}  // namespace

extern "C" int NombreAppelsConvertisseur() { return appels; }

extern "C" bool CreateImportXmlCodeBase(TDonneeVestra* donnee, vestra::CfiscaliteType* fiscalite) {
  ++appels;
  if (donnee == nullptr || fiscalite == nullptr) return false;
  LitAnneeDeNaissance(*donnee, *fiscalite);
  std::strcpy(donnee->getDonneeVestra()->descriptif, "converti");
  return true;
}

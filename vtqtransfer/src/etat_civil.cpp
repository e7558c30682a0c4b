// The civil status of the study, as one letter list named with the
// civil-status dictionary.
#include "formulaires_communs.h"
#include "noms_lettres.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/formulaires.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

using vtqtransfer::kItemLettresVides;
using vtqtransfer::kTailleNom;

// Moves the civil status between the dossier data and the XML through a linked letter list: the
// writer fills the list, names each letter from the dictionary and puts the kept ones in one
// element; the reader turns the codes back into letter numbers and hands the list over. A letter
// without a dictionary name or with null text is skipped, and an empty one is written only when
// the kItemLettresVides option is on.
bool TEchangeXmlImpl::exportXmlEtatsCivils(vestra::CetatcivilsType& etatcivils) {
  const bool lettresVides = LectureItemOuiNonDefautNon(kItemLettresVides);
  TListeLettres liste;
  TCreerLettrage_EC().Execute(liste.address(), false);
  donnee_.GetDonneeVestra()->getEtatCivilDossier()->TransfertEC(liste.get(), 1);

  vestra::CetatcivilType etatcivil;
  for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom] = {};
    if (LettrageEC_GetNom(l->numero, nom, kTailleNom) == 0 || l->texte == nullptr) continue;
    if (!SiLettreExisteEtNonVide(l) && !lettresVides) continue;
    vestra::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    etatcivil.Addlettre(lettre);
  }
  LibereLettre(liste.address());
  etatcivil.Addid(altova::CSchemaString("0"));
  etatcivils.Addetatcivil(etatcivil);
  return true;
}

// Only the first etatcivil element is read. Without one, or with one that has no letters,
// TransfertEC is not called, so the stored civil status stays as it was.
bool TEchangeXmlImpl::importXmlEtatsCivils(vestra::CetatcivilsType etatcivils, const std::string&) {
  TListeLettres liste;
  TCreerLettrage_EC().Execute(liste.address(), false);
  if (etatcivils.Hasetatcivil()) {
    vestra::CetatcivilType etatcivil = etatcivils.GetetatcivilAt(0);
    const int nombre = etatcivil.GetlettreCount();
    if (nombre > 0) {
      for (int i = 0; i < nombre; ++i) {
        vestra::ClettreType lettre = etatcivil.GetlettreAt(i);
        if (!lettre.Hascode()) continue;
        const std::string code = lettre.Getcode();
        const std::string texte = lettre;
        AjouteLettre(liste.address(), StringAsIdEC(code.c_str()), texte.c_str(), 0, 0, 1, 1);
      }
      donnee_.GetDonneeVestra()->getEtatCivilDossier()->TransfertEC(liste.get(), 0);
    }
  }
  return true;
}

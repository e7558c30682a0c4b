// Form sections held as letter lists: one `lettre` per letter, its value as
// text and its name, without the form prefix, in `code`.
#include <memory>

#include "dictionnaires_formulaires.h"
#include "formulaires_communs.h"
#include "noms_lettres.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"
#include "vtqtransfer/TRepriseLettrage.h"

using vtqtransfer::kItemLettresVides;
using vtqtransfer::kTailleNom;

// Numbers become names through the form's dictionary: a letter whose number it does not know is
// left out without an error, and with no dictionary for `formulaire` nothing is added. The result
// is true in each case.
bool TEchangeXmlImpl::ExportXMLLettreGenerique(vestra::Clistelettre_type& element, structListeLettres* liste,
                                               int formulaire) {
  const bool lettresVides = LectureItemOuiNonDefautNon(kItemLettresVides);
  const vtqtransfer::DictionnaireFormulaire* dico = vtqtransfer::DictionnaireParIndice(formulaire);
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom] = {};
    if (dico == nullptr || dico->nom(l->numero, nom, kTailleNom) == 0) continue;
    // The setting lets empty letters through, but a null text is skipped even then: a std::string
    // cannot be built from a null pointer.
    if (l->texte == nullptr || !(SiLettreExisteEtNonVide(l) || lettresVides)) continue;
    vestra::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    element.Addlettre(lettre);
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLLettreGenerique(vestra::Clistelettre_type element, structListeLettres** liste,
                                               int formulaire) {
  const vtqtransfer::DictionnaireFormulaire* dico = vtqtransfer::DictionnaireParIndice(formulaire);
  const int nombre = element.GetlettreCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::ClettreType lettre = element.GetlettreAt(i);
    if (!lettre.Hascode()) continue;
    const std::string code = lettre.Getcode();
    const std::string texte = lettre;
    // 0 stands for a code the dictionary does not know, or for no dictionary at all; such a letter
    // goes to the release converters below.
    const int16_t numero = dico != nullptr ? dico->numero(code.c_str()) : 0;
    if (numero != 0) {
      AjouteLettre(liste, numero, texte.c_str(), 0, 0, 1, 1);
      continue;
    }
    // The converters take the name with the form prefix, unlike the dictionary's lookup: a prefix
    // "P" and a code "AB" would give "PAB".
    const std::string nomComplet = dico != nullptr ? dico->prefixe + code : std::string();
    auto reprise = std::make_unique<TRepriseLettrage>();
    void** adresse = reinterpret_cast<void**>(liste);
    // Each converter is offered the letter in turn, whatever the one before did with it. They get
    // the address of the list pointer, which lets them change the caller's list itself.
    reprise->RepriseLettragePLF2008(nomComplet, texte, adresse);
    reprise->RepriseLettrageLF2008(nomComplet, texte, adresse);
    reprise->RepriseLettragePLF2009(nomComplet, texte, adresse);
    reprise->RepriseLettrageLF2010(nomComplet, texte, adresse);
    reprise->RepriseLettrage2011_1(nomComplet, texte, adresse);
    reprise->RepriseLettrage2011_2(nomComplet, texte, adresse);
    reprise->RepriseLettrage2012_2(nomComplet, texte, adresse);
  }
  return true;
}

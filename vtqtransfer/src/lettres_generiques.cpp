// Form sections held as letter lists: one `lettre` per letter, its value as
// text and its name, without the form prefix, in `code`.
#include <cstring>
#include <memory>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_2725.h"
#include "vtqdonnee/formulaires.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"
#include "vtqtransfer/TRepriseLettrage.h"

namespace {

constexpr int32_t kItemLettresVides = 49;  // yes: letters without value are written too
constexpr int32_t kTailleNom = 80;

struct Dictionnaire {
  int32_t (*nom)(int16_t numero, char* buffer, int32_t size);
  int16_t (*numero)(const char* nom);
  const char* prefixe;
};

// By form index.
constexpr Dictionnaire kDictionnaires[] = {
    {Lettrage2035_GetNom, StringAsId35, "ID35_"}, {Lettrage2042_GetNom, StringAsId42, "ID42_"},
    {Lettrage2044_GetNom, StringAsId44, "ID44_"}, {Lettrage2047_GetNom, StringAsId47, "ID47_"},
    {Lettrage2072_GetNom, StringAsId72, "ID72_"}, {Lettrage2074_GetNom, StringAsId74, "ID74_"},
    {LettrageISF_GetNom, StringAsIdISF, "IDISF_"}, {LettrageBF_GetNom, StringAsIdBF, "IDBF_"},
};

const Dictionnaire* dictionnaire(int formulaire) {
  constexpr int kNombre = static_cast<int>(sizeof kDictionnaires / sizeof kDictionnaires[0]);
  return formulaire >= 0 && formulaire < kNombre ? &kDictionnaires[formulaire] : nullptr;
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLLettreGenerique(vestra::Clistelettre_type& element, structListeLettres* liste,
                                               int formulaire) {
  const bool lettresVides = LectureItemOuiNonDefautNon(kItemLettresVides);
  const Dictionnaire* dico = dictionnaire(formulaire);
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[kTailleNom + 1] = {};
    if (dico == nullptr || dico->nom(l->numero, nom, kTailleNom) == 0) continue;
    if (l->texte == nullptr || !(SiLettreExisteEtNonVide(l) || lettresVides)) continue;
    vestra::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    element.Addlettre(lettre);
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLLettreGenerique(vestra::Clistelettre_type element, structListeLettres** liste,
                                               int formulaire) {
  const Dictionnaire* dico = dictionnaire(formulaire);
  const int nombre = element.GetlettreCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::ClettreType lettre = element.GetlettreAt(i);
    if (!lettre.Hascode()) continue;
    const std::string code = lettre.Getcode();
    const std::string texte = lettre;
    const int16_t numero = dico != nullptr ? dico->numero(code.c_str()) : 0;
    if (numero != 0) {
      AjouteLettre(liste, numero, texte.c_str(), 0, 0, 1, 1);
      continue;
    }
    const std::string nomComplet = dico != nullptr ? dico->prefixe + code : std::string();
    auto reprise = std::make_unique<TRepriseLettrage>();
    void** adresse = reinterpret_cast<void**>(liste);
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

// Writing the host's record as a QMX study: the results into the service's
// response, then the study with its client, its 2042 declaration and its tax
// household. Every element is appended before it is filled, so the document
// holds them in the order written here.
#include <string>

#include "ltr42/ltr42.h"
#include "mappingqmx/MarqueEtude.h"
#include "mappingqmx/ServiceMixte.h"
#include "mappingqmx/TypeLettre.h"
#include "wyq/date.h"

namespace mappingqmx {
namespace {

// The letters from `premiere` to the end of its list that have a 2042 name
// and a value, in list order, as `lettre` elements of `parent`; a letter of
// a table carries its indexes as its `type` (TypeLettre.h).
template <typename Parent>
void EcrireLettres(Parent& parent, structListeLettres* premiere) {
  for (structListeLettres* l = premiere; !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[80];
    if (Lettrage2042_GetNom(l->numero, nom, sizeof nom) == 0 || !SiLettreExisteEtNonVide(l)) continue;
    QMX_mapping::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    const std::string type = TypeLettre(*l);
    if (!type.empty()) lettre.Addtype(altova::CSchemaString(type));
    parent.Addlettre(lettre);
  }
}

const char* CodeCivilite(int32_t civilite) {
  switch (civilite) {
    case 1: return "MME";
    case 2: return "MLLE";
    default: return "M";
  }
}

}  // namespace

void ServiceMixte::EcrireEtude() {
  EcrireResultat();

  QMX_mapping::Cetudes_type etudes;
  sortie.Addetudes(etudes);
  QMX_mapping::Cetude_type etude;
  etudes.Addetude(etude);
  etude.Addid(altova::CSchemaString(TexteChamp(etudeFiscale->idEtude)));
  // Whichever letters the study holds, its file is known as one whose
  // letters name their tables.
  MarqueEtude(etude);

  EcrirePersonne(etude);

  QMX_mapping::Cetude_fiscalite_type fiscalite;
  etude.Addfiscalite(fiscalite);
  QMX_mapping::CdeclarationsType declarations;
  fiscalite.Adddeclarations(declarations);
  EcrireDeclaration(declarations);
  EcrireFoyerFiscal(fiscalite);
}

void ServiceMixte::EcrireResultat() {
  QMX_mapping::Cresultat_fiscalite_type resultatFiscalite;
  QMX_mapping::Creponse_type reponse = service.Getreponse();
  reponse.Addresultat_fiscalite(resultatFiscalite);
  QMX_mapping::CresultatType resultat;
  EcrireLettres(resultat, etudeFiscale->lettrageResultat);
  resultatFiscalite.Addresultat(resultat);
}

void ServiceMixte::EcrirePersonne(QMX_mapping::Cetude_type& etude) {
  QMX_mapping::Cpersonne_type personne;
  if (!etude.Haspersonnes()) {
    QMX_mapping::Cpersonnes_type nouvelles;
    etude.Addpersonnes(nouvelles);
  }
  QMX_mapping::Cpersonnes_type personnes = etude.Getpersonnes();
  personnes.Addpersonne(personne);
  personne.Addid(altova::CSchemaString(TexteChamp(etudeFiscale->idClient)));

  QMX_mapping::Cpersonne_physique_type physique;
  personne.Addpersonne_physique(physique);
  QMX_mapping::Ccivilite_type civilite;
  civilite.Addcode(QMX_mapping::Ccivilite_type_code(CodeCivilite(etudeFiscale->civilitePersonne)));
  physique.Addcivilite(civilite);
  physique.Addnom(altova::CSchemaString(TexteChamp(etudeFiscale->nomPersonne)));
  physique.Addprenom(altova::CSchemaString(TexteChamp(etudeFiscale->prenomPersonne)));
  const auto& naissance = etudeFiscale->dateNaissance;
  const wyq::Date date(naissance.annee, naissance.mois, naissance.jour, false);
  physique.Adddate_naissance(QMX_mapping::Cdate_optionnelle_type(date.str(wyq::Date::kFormatISO)));
}

void ServiceMixte::EcrireDeclaration(QMX_mapping::CdeclarationsType& declarations) {
  QMX_mapping::Cmodele_declaration_type modele;
  modele.Addcode(QMX_mapping::Cdeclaration_type_code("2042"));
  QMX_mapping::CdeclarationType declaration;
  declaration.Addmodele(modele);
  QMX_mapping::Cformulaire_principalType formulaire;
  EcrireLettres(formulaire, VaPremiereLettre(etudeFiscale->lettrage2042));
  declaration.Addformulaire_principal(formulaire);
  declarations.Adddeclaration(declaration);
  declaration.Addfoyer_fiscal_id(altova::CSchemaString(TexteChamp(etudeFiscale->idFoyerFiscal)));
  declaration.Addid(altova::CSchemaString(TexteChamp(etudeFiscale->idDeclaration)));
}

void ServiceMixte::EcrireFoyerFiscal(QMX_mapping::Cetude_fiscalite_type& fiscalite) {
  QMX_mapping::Cfoyers_fiscauxType foyers;
  fiscalite.Addfoyers_fiscaux(foyers);
  QMX_mapping::Cfoyer_fiscalType foyer;
  foyers.Addfoyer_fiscal(foyer);
  foyer.Addid(altova::CSchemaString(TexteChamp(etudeFiscale->idFoyerFiscal)));
  foyer.Addcode(QMX_mapping::Cfoyer_fiscal_type_code("ir"));
  QMX_mapping::Cpersonne_idsType personneIds;
  foyer.Addpersonne_ids(personneIds);
  QMX_mapping::Cpersonne_id_foyer_fiscal_type personneId{TexteChamp(etudeFiscale->idClient)};
  personneId.Addrole(QMX_mapping::Crole_personne_foyer_fiscal_type("CLIENT"));
  personneIds.Addpersonne_id(personneId);
}

}  // namespace mappingqmx

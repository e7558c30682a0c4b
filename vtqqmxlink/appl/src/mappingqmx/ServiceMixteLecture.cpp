// Reading a QMX study for the host's record: the study id, the tax household
// with its client, the household's form-2042 declaration and that
// declaration's letters. A missing part is logged and turns the status false.
// Everything read goes into the letters and ids read (EtudeLue), which reach
// the record only once the whole input has been read and accepted.
#include <new>
#include <string>

#include "mappingqmx/LogMapping.h"
#include "mappingqmx/MarqueEtude.h"
#include "mappingqmx/ServiceMixte.h"
#include "mappingqmx/TypeLettre.h"

namespace mappingqmx {
namespace {

void Informer(const std::string& texte) { WYQ_LOG(LogMapping(), log4cxx::Level::getInfo(), texte); }

}  // namespace

bool AjouteLettreParNom(EtudeLue& lue, const std::string& nom, const std::string& texte, const std::string& type,
                        const LettresParNom& lettresParNom) {
  const auto trouvee = lettresParNom.find(nom);
  if (trouvee == lettresParNom.end()) return false;
  // Every letter is kept, in the text's order (a number read twice included):
  // the record's list takes them in one step (EcrireDansEtude). A letter the
  // list cannot take (no memory for its text) ends the import.
  if (AjouteLettre(lue.lettres.address(), trouvee->second, texte.c_str(), 0, 0, 1, 1) == 0) throw std::bad_alloc();
  // The list designates the letter just added.
  LitTypeLettre(type, lue.lettres.get()->indice, lue.lettres.get()->indice2);
  return true;
}

void ServiceMixte::LireEtude() {
  LireFoyerEtDeclarations();
  LireLettrage();
}

void ServiceMixte::LireFoyerEtDeclarations() {
  if (!etudePresente) {
    Informer("Aucune étude n'a été trouvée dans le flux d'entrée");
    statut = false;
    return;
  }
  CopieIdentifiant(lue.idEtude, idEtude);

  if (etudeFiscale->lireFoyerFiscal == 0 || !etudeCourante.Hasfiscalite() ||
      !etudeCourante.Getfiscalite().Hasfoyers_fiscaux()) {
    Informer("Aucun 'foyers_fiscaux' n'a été trouvée dans le flux d'entrée");
    statut = false;
    return;
  }
  const QMX_mapping::Cetude_fiscalite_type fiscalite = etudeCourante.Getfiscalite();
  // The record holds one household: the first one.
  LireFoyerFiscal(fiscalite.Getfoyers_fiscaux().Getfoyer_fiscal());
  if (fiscalite.Hasdeclarations()) LireDeclarations(fiscalite.Getdeclarations());

  if (!declarationRetenue.Hasfoyer_fiscal_id()) {
    Informer("Aucune declaration modele 2042 n'a été trouvée dans le flux.");
    statut = false;
  }
}

void ServiceMixte::LireFoyerFiscal(const QMX_mapping::Cfoyer_fiscalType& foyer) {
  const std::string idFoyer = static_cast<std::string>(foyer.Getid());
  CopieIdentifiant(lue.idFoyerFiscal, idFoyer);
  if (!foyer.Haspersonne_ids()) return;
  const QMX_mapping::Cpersonne_idsType personneIds = foyer.Getpersonne_ids();
  for (int i = 0; i < personneIds.Getpersonne_idCount(); ++i) {
    QMX_mapping::Cpersonne_id_foyer_fiscal_type personneId = personneIds.Getpersonne_idAt(i);
    if (!personneId.Hasrole() || static_cast<std::string>(personneId.Getrole()) != "CLIENT") continue;
    if (idFoyer != TexteChamp(lue.idFoyerFiscal)) continue;
    CopieIdentifiant(lue.idClient, static_cast<std::string>(personneId));
    CopieIdentifiant(lue.idClientCopie, TexteChamp(lue.idClient));
    lue.clientTrouve = 1;
  }
}

void ServiceMixte::LireDeclarations(const QMX_mapping::CdeclarationsType& declarations) {
  for (int i = 0; i < declarations.GetdeclarationCount(); ++i) {
    QMX_mapping::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    if (!declaration.Hasid() || !declaration.Hasmodele() || !declaration.Getmodele().Hascode() ||
        static_cast<std::string>(declaration.Getmodele().Getcode()) != "2042" ||
        !declaration.Hasfoyer_fiscal_id()) {
      continue;
    }
    const std::string id = static_cast<std::string>(declaration.Getid());
    if (static_cast<std::string>(declaration.Getfoyer_fiscal_id()) == TexteChamp(lue.idFoyerFiscal)) {
      declarationRetenue = declaration;
      CopieIdentifiant(lue.idDeclaration, id);
    } else {
      Informer("La déclaration " + id +
               " a un identifiant du foyer fiscal qui ne correspond pas avec celui de foyers_fiscaux.");
    }
  }
}

void ServiceMixte::LireLettrage() {
  if (declarationRetenue.Hasfoyer_fiscal_id()) LireLettresDeclaration(declarationRetenue);
}

void ServiceMixte::LireLettresDeclaration(const QMX_mapping::CdeclarationType& declaration) {
  if (!declaration.Hasformulaire_principal()) return;
  const QMX_mapping::Cformulaire_principalType formulaire = declaration.Getformulaire_principal();
  // A study marked as the link writes it now (MarqueEtude.h) names the
  // tables of its letters, a letter without type being outside any,
  // whichever letters it holds. So does an unmarked study one of whose
  // letters carries a type, whatever its code: the release before wrote them
  // so, with a type on the letters of tables alone. In an unmarked study
  // where no letter carries one (the format written before letters carried
  // their table, which the release before also wrote when no letter of a
  // table held a value), the letters take their places by number
  // (PlacesLettres.h).
  if (EtudeMarquee(etudeCourante)) lue.tables = Tables::parType;
  for (int i = 0; i < formulaire.GetlettreCount(); ++i) {
    QMX_mapping::ClettreType lettre = formulaire.GetlettreAt(i);
    const bool typee = lettre.Hastype();
    if (typee) lue.tables = Tables::parType;
    if (!lettre.Hascode()) continue;
    const std::string type = typee ? static_cast<std::string>(lettre.Gettype()) : std::string();
    AjouteLettreParNom(lue, static_cast<std::string>(lettre.Getcode()), static_cast<std::string>(lettre), type,
                       lettresParNom);
  }
}

}  // namespace mappingqmx

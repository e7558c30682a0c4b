// The converter of one study of the host's model to and from the
// study-exchange text, section by section. Every member is public so that the
// host may run one section on its own.
//
// Sections kept apart (the advisers, the study complement and the content of
// each tax form) plug in through the section table of sections.h: the frame
// and the declarations walk call them through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vestra/vestra.h"
#include "zvlist/zvlist.h"

class TDonneeFiscaleIR;
class TDonneeVestra;
class TPropriete2044;
namespace vtqtransfer {
class ContexteLecture;
class DeclarationsParId;
class EcritureEtude;
class GuidsEtude;
}  // namespace vtqtransfer
struct TSimulation;
namespace dmqfiscal2072 {
class TAssocie2072;
class TPropriete2072;
}  // namespace dmqfiscal2072

class TEchangeXmlImpl {
 public:
  // The kinds of root exportXml writes.
  static constexpr int32_t kRacineFiscalite = 1;

  explicit TEchangeXmlImpl(TDonneeVestra& donnee) : donnee_(donnee) {}

  // Entry points. An import reads the whole text or nothing: when it answers
  // false the study is exactly as it was, and getMessageRefus says why in a
  // text the host can show (which member, in which household and form). A
  // save or an export that is refused (it throws) leaves the study exactly as
  // it was too, whichever writer below the host called.
  bool chargementXML(const std::string& texte);
  bool sauvegardeXML(std::string& texte);
  bool importXml(const std::string& texte, bool clientEtEtudeSeuls);
  bool exportXml(std::string& texte, int32_t typeRacine);
  void InitDonneesComplementEtude();
  // Why the last import or simulators import was refused; empty after one that succeeded.
  const std::string& getMessageRefus() const { return messageRefus_; }

  // Release labels.
  bool versionOK(const std::string& version);
  bool isVersionCourante(const std::string& version);
  std::string getMajeurVersionDossier(const std::string& version);
  std::string getMineurVersionDossier(const std::string& version);
  void GetMessageVersionFichier(const std::string& version, std::string& message);
  bool messageVersionKo();
  void ajouteDonneeIR();

  // Letter lists of the forms: form index 0 to 7 (2035, 2042, 2044, 2047,
  // 2072, 2074, wealth tax, tax shield).
  bool ExportXMLLettreGenerique(vestra::Clistelettre_type& element, structListeLettres* liste, int formulaire);
  bool ImportXMLLettreGenerique(vestra::Clistelettre_type element, structListeLettres** liste, int formulaire);

  // Declarations and their attached notes.
  bool ExportXMLDeclarations(vestra::CdeclarationsType& declarations);
  bool ImportXMLDeclarations(vestra::CdeclarationsType declarations, const std::string& version);
  bool ImportXMLDeclarationsViaDonneeIr(vestra::CdeclarationsType declarations, const std::string& id,
                                        const std::string& version);
  bool importXmlDeclarationGenerique(vestra::CdeclarationType declaration, const std::string& version);
  bool exportMDNotesJointes(int slot, int slotFoyer1, vestra::CdeclarationType& declaration);
  bool ExportXMLNotesJointes(int slot, vestra::Cnotes_jointesType& notes);
  bool ImportXMLNotesJointes(int slot, vestra::Cnotes_jointesType notes);

  // Civil status and tax households.
  bool exportXmlEtatsCivils(vestra::CetatcivilsType& etatcivils);
  bool importXmlEtatsCivils(vestra::CetatcivilsType etatcivils, const std::string& version);
  bool exportXmlDonneeIrs(vestra::CdonneeirsType& donneeirs);
  bool importXmlDonneeIrs(vestra::CdonneeirsType donneeirs, vestra::CdeclarationsType declarations,
                          const std::string& version);

  // Client and study.
  void creeLettrageClient(structListeLettres** liste, int mode);
  void creeLettrageEtude(structListeLettres** liste, int mode);
  int lettrageClient_GetNom(int16_t numero, char* buffer, int32_t taille);
  int lettrageEtude_GetNom(int16_t numero, char* buffer, int32_t taille);
  void transfertClient(structListeLettres* liste, int16_t sens);
  void transfertEtude(structListeLettres* liste, int16_t sens);
  bool exportXMLClient(vestra::CclientType& client);
  bool exportXMLEtude(vestra::CetudeType& etude);
  bool importXMLClient(vestra::CclientType client, const std::string& version);
  bool importXMLEtude(vestra::CetudeType etude, const std::string& version);

  // Saved simulations (not called by the document frame).
  bool ExportXMLSimulateurs(vestra::CsimulateursType& simulateurs) const;
  bool ImportXMLSimulateurs(vestra::CsimulateursType simulateurs);
  void BaliseSimulateurVersSimulation(vestra::CsimulateurType simulateur, TSimulation& simulation);

  // Advisers: PERP, Madelin and securities letters, payment and tax-advice values.
  bool ExportXMLConseillerPERP(vestra::CperpType& perp);
  bool ImportXMLConseillerPERP(vestra::CperpType perp);
  bool ExportXMLConseillerMadelin(vestra::CmadelinType& madelin);
  bool ImportXMLConseillerMadelin(vestra::CmadelinType madelin);
  bool ExportXMLConseillerValMob(vestra::Cvaleur_mobiliereType& valeurs);
  bool ImportXMLConseillerValMob(vestra::Cvaleur_mobiliereType valeurs);
  bool ExportXMLConseillerPaiement(vestra::CpaiementType& paiement) const;
  bool ImportXMLConseillerPaiement(vestra::CpaiementType paiement);
  bool ExportXMLConseillerFiscal(vestra::CconseilType& conseil) const;
  bool ImportXMLConseillerFiscal(vestra::CconseilType conseil);

  // Form 2035 and its twelve lists.
  bool ExportXMLDeclaration2035(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2035(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2035Gains(vestra::Cgain35sType& liste);
  bool ImportXMLDeclaration2035Gains(vestra::Cgain35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Pertes(vestra::Cperte35sType& liste);
  bool ImportXMLDeclaration2035Pertes(vestra::Cperte35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035DivADeduire(vestra::CdivADeduire35sType& liste);
  bool ImportXMLDeclaration2035DivADeduire(vestra::CdivADeduire35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035DivAReintegrer(vestra::CdivAReintegrer35sType& liste);
  bool ImportXMLDeclaration2035DivAReintegrer(vestra::CdivAReintegrer35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Vehicules(vestra::Cvehicule35sType& liste);
  bool ImportXMLDeclaration2035Vehicules(vestra::Cvehicule35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035PersMorales(vestra::CpersMorale35sType& liste);
  bool ImportXMLDeclaration2035PersMorales(vestra::CpersMorale35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035PersPhysiques(vestra::CpersPhysique35sType& liste);
  bool ImportXMLDeclaration2035PersPhysiques(vestra::CpersPhysique35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Filiales(vestra::Cfiliale35sType& liste);
  bool ImportXMLDeclaration2035Filiales(vestra::Cfiliale35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Employeurs(vestra::Cemployeur35sType& liste);
  bool ImportXMLDeclaration2035Employeurs(vestra::Cemployeur35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Immobilisations(vestra::Cimmobilisation35sType& liste);
  bool ImportXMLDeclaration2035Immobilisations(vestra::Cimmobilisation35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035Associes(vestra::Cassocie35sType& liste);
  bool ImportXMLDeclaration2035Associes(vestra::Cassocie35sType liste, const std::string& version);
  bool ExportXMLDeclaration2035CabinetsSecondaires(vestra::CcabinetSec35sType& liste);
  bool ImportXMLDeclaration2035CabinetsSecondaires(vestra::CcabinetSec35sType liste, const std::string& version);

  // Form 2072 and its lists.
  bool ExportXMLDeclaration2072(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2072(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2072Associes(vestra::Cassocie72sType& liste);
  bool ImportXMLDeclaration2072Associes(vestra::Cassocie72sType liste, const std::string& version);
  bool ExportXMLDeclaration2072Proprietes(vestra::Cpropriete72sType& liste);
  bool ImportXMLDeclaration2072Proprietes(vestra::Cpropriete72sType liste, const std::string& version);
  bool ExportXMLDeclaration2072Cessions(vestra::Ccession72sType& liste);
  bool ImportXMLDeclaration2072Cessions(vestra::Ccession72sType liste, const std::string& version);
  bool ExportXMLDeclaration2072CessionParts(vestra::CcessionPart72sType& liste);
  bool ImportXMLDeclaration2072CessionParts(vestra::CcessionPart72sType liste, const std::string& version);
  bool ExportXMLDeclaration2072Locataires(vestra::Clocataire72sType& liste, dmqfiscal2072::TPropriete2072& propriete);
  bool ImportXMLDeclaration2072Locataires(vestra::Clocataire72sType liste, dmqfiscal2072::TPropriete2072& propriete, const std::string& version);
  bool ExportXMLDeclaration2072Beneficiaires(vestra::Cbeneficiaire72sType& liste, dmqfiscal2072::TPropriete2072& propriete);
  bool ImportXMLDeclaration2072Beneficiaires(vestra::Cbeneficiaire72sType liste, dmqfiscal2072::TPropriete2072& propriete, const std::string& version);
  bool ExportXMLDeclaration2072Composants(vestra::Ccomposant72sType& liste, dmqfiscal2072::TPropriete2072& propriete);
  bool ImportXMLDeclaration2072Composants(vestra::Ccomposant72sType liste, dmqfiscal2072::TPropriete2072& propriete, const std::string& version);
  bool ExportXMLDeclaration2072QuoteParts(vestra::CquotePart72sType& liste, dmqfiscal2072::TAssocie2072& associe);
  bool ImportXMLDeclaration2072QuoteParts(vestra::CquotePart72sType liste, dmqfiscal2072::TAssocie2072& associe, const std::string& version);
  bool ExportXMLDeclaration2072RepartitionOperations(vestra::CrepartitionOperation72sType& liste, dmqfiscal2072::TAssocie2072& associe);
  bool ImportXMLDeclaration2072RepartitionOperations(vestra::CrepartitionOperation72sType liste, dmqfiscal2072::TAssocie2072& associe, const std::string& version);
  bool ExportXMLDeclaration2072LstJouissance(vestra::Cjouissance72sType& liste, dmqfiscal2072::TAssocie2072& associe);
  bool ImportXMLDeclaration2072LstJouissance(vestra::Cjouissance72sType liste, dmqfiscal2072::TAssocie2072& associe, const std::string& version);

  // Study complement.
  bool ExportXMLComplementEtude(vestra::Ccomplement_etudeType& element);
  bool ImportXMLComplementEtude(vestra::Ccomplement_etudeType element);
  int LettrageCompletude_GetNom(int16_t numero, char* buffer, int32_t taille);
  void CreeLettrageComplementEtude(structListeLettres** liste, int mode);
  void TransfertComplementEtude(structListeLettres* liste, int16_t sens);

  // Form 2042 and its seven item lists.
  bool ExportXMLDeclaration2042(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2042(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2042FraisReels(vestra::Cfrais_reelsType& liste);
  bool ImportXMLDeclaration2042FraisReels(vestra::Cfrais_reelsType liste);
  bool ExportXMLDeclaration2042PCH(vestra::Cpersonnes_a_chargesType& liste);
  bool ImportXMLDeclaration2042PCH(vestra::Cpersonnes_a_chargesType liste);
  bool ExportXMLDeclaration2042IFU(vestra::CifusType& liste);
  bool ImportXMLDeclaration2042IFU(vestra::CifusType liste);
  bool ExportXMLDeclaration2042RevDiff(vestra::Crevenus_differesType& liste);
  bool ImportXMLDeclaration2042RevDiff(vestra::Crevenus_differesType liste);
  bool ExportXMLDeclaration2042InvLog(vestra::Cinvestissements_logementType& liste);
  bool ImportXMLDeclaration2042InvLog(vestra::Cinvestissements_logementType liste, const std::string& version);
  bool ExportXMLDeclaration2042InvEnt(vestra::Cinvestissements_entrepriseType& liste);
  bool ImportXMLDeclaration2042InvEnt(vestra::Cinvestissements_entrepriseType liste, const std::string& version);
  bool exportXmlDeclaration2042Propriete44Reports(vestra::Cpropriete2044reportsType& liste);
  bool importXmlDeclaration2042Propriete44Reports(vestra::Cpropriete2044reportsType liste);

  // Form 2047 and its incomes.
  bool ExportXMLDeclaration2047(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2047(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2047Revenus(vestra::CrevenusType& revenus);
  bool ImportXMLDeclaration2047Revenus(vestra::CrevenusType revenus, const std::string& version);

  // Forms 2044, 2074, 2725 and the tax shield.
  bool ExportXMLDeclaration2044(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2044(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2044Proprietes(vestra::CproprietesType& proprietes);
  bool ImportXMLDeclaration2044Proprietes(vestra::CproprietesType proprietes, const std::string& version);
  bool ExportXMLDeclaration2044Emprunts(vestra::CempruntsType& emprunts, TPropriete2044& propriete);
  bool ImportXMLDeclaration2044Emprunts(vestra::CempruntsType emprunts, TPropriete2044& propriete,
                                        const std::string& version);
  bool ExportXMLDeclaration2044Travaux(vestra::CtravauxsType& travaux, TPropriete2044& propriete);
  bool ImportXMLDeclaration2044Travaux(vestra::CtravauxsType travaux, TPropriete2044& propriete,
                                       const std::string& version);
  bool ExportXMLDeclaration2074(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2074(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2074Cessions(vestra::CcessionsType& cessions);
  bool ImportXMLDeclaration2074Cessions(vestra::CcessionsType cessions, const std::string& version);
  bool ExportXMLDeclaration2725(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclaration2725(vestra::CdeclarationType declaration, const std::string& version);
  bool ExportXMLDeclaration2725Annexes(vestra::CannexesType& annexes);
  bool ImportXMLDeclaration2725Annexes(vestra::CannexesType annexes, const std::string& version);
  // The tax shields of a household, years N and N-1, in one declaration
  // "BOUCLIER", which carries one id: the year-N shield's GUID when written
  // (the declarations walk chooses it). Read, the declaration's GUID becomes
  // the GUID of both shields: a year N-1 shield whose own GUID differed
  // comes back with the year-N one.
  bool ExportXMLDeclarationBF(vestra::CdeclarationType& declaration);
  bool ImportXMLDeclarationBF(vestra::CdeclarationType declaration, const std::string& version);

 private:
  friend class vtqtransfer::ContexteLecture;
  bool ecritTexte(std::string& texte, int32_t typeRacine);
  bool ecritDeclarations(vtqtransfer::EcritureEtude& ecriture, vestra::CdeclarationsType& declarations);
  // Reads the text into the study; false, with the refusal's message, when
  // the text is refused (the study then holds what was read before).
  bool litOuRefuse(const std::string& texte, bool clientEtEtudeSeuls);
  void litTexte(const std::string& texte, bool clientEtEtudeSeuls);
  void lisSectionsFiscales(vestra::CfiscaliteType fiscalite, const std::string& version);
  bool convertitAncienFichier(vestra::CfiscaliteType& fiscalite);
  void moulinetteApresLecture(const std::string& version);
  // The note slot of a form of the current household: the first slot for
  // household 0, the second for household 1, a slot of the household's own
  // for the others; a form of the whole study has one slot (both equal).
  int slotNotesFoyer(int slot, int slotFoyer1);
  void refuse(const std::string& raison);
  // The households of a text that has some, each with its declarations.
  void litFoyers(TDonneeFiscaleIR& ir, vestra::CdonneeirsType& donneeirs, vestra::CdeclarationsType& declarations,
                 const std::string& version);
  // Refuses the text (altova::CXmlException) when a household form is among
  // the declarations that no household read.
  void refuseFormulairesNonListes(vestra::CdeclarationsType declarations, const vtqtransfer::DeclarationsParId& lues,
                                  const std::string& version);

  TDonneeVestra& donnee_;
  std::string messageRefus_;
  // The two readings of an import (importXml): the trial, into a copy of
  // the study, leaves the converter of old fiscal files to the study's own
  // reading and notes that the text is one it may take (`convertible`); the
  // study's reading reads a file the converter does not take only when the
  // trial read it whole (`essaiLu`), and throws NonConverti otherwise.
  struct Passes {
    bool essai = false;
    bool convertible = false;
    bool essaiLu = true;
  };
  struct NonConverti {};
  Passes passes_;
  // Where the reading is (household, form, adviser), for the refusal message.
  std::vector<std::string> contexteLecture_;
  // The declarations of the text by id, while the households read theirs.
  vtqtransfer::DeclarationsParId* declarationsParId_ = nullptr;
  // The GUIDs the study's forms are written under, while a text is read.
  vtqtransfer::GuidsEtude* guidsEtude_ = nullptr;
  // The write of the study under way, while a writer runs.
  vtqtransfer::EcritureEtude* ecriture_ = nullptr;
};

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

#include "vestra/vestra.h"
#include "zvlist/zvlist.h"

class TDonneeVestra;
struct TSimulation;

class TEchangeXmlImpl {
 public:
  // The kinds of root exportXml writes.
  static constexpr int32_t kRacineFiscalite = 1;

  explicit TEchangeXmlImpl(TDonneeVestra& donnee) : donnee_(donnee) {}
  TDonneeVestra& getDonnee() { return donnee_; }

  // Entry points.
  bool chargementXML(const std::string& texte);
  bool sauvegardeXML(std::string& texte);
  bool importXml(const std::string& texte, bool clientEtEtudeSeuls);
  bool exportXml(std::string& texte, int32_t typeRacine);
  void InitDonneesComplementEtude();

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

 private:
  bool ecritDeclarationsFoyers(vestra::CdeclarationsType& declarations);
  bool lisSectionsFiscales(vestra::CfiscaliteType fiscalite, const std::string& version);
  bool convertitAncienFichier(vestra::CfiscaliteType& fiscalite);
  void moulinetteApresLecture(const std::string& version);

  TDonneeVestra& donnee_;
};

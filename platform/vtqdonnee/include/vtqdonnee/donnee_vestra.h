// The host's study model: a study (client file) with its type, identifiers,
// description and reference, its tax households each with their form-2042
// entries and results, and its wealth-tax form 2725.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ltr42/conseil.h"
#include "ltr42/ltr42.h"
#include "vtqdonnee/conseillers.h"
#include "vtqdonnee/donnee_2035.h"
#include "vtqdonnee/donnee_2072.h"
#include "vtqdonnee/declaration_2047.h"
#include "vtqdonnee/donnee_2725.h"
#include "vtqdonnee/formulaires.h"
#include "vtqdonnee/simulations.h"
#include "wyq/date.h"

namespace dmqfiscal {

// A tax household's identity: the period it covers and its persons.
class TIdentDonnee {
 public:
  wyq::Date getDateDebut() const { return debut_; }
  void setDateDebut(const wyq::Date& date) { debut_ = date; }
  wyq::Date getDateFin() const { return fin_; }
  void setDateFin(const wyq::Date& date) { fin_ = date; }
  const std::vector<std::string>& getListePersonnes() const { return personnes_; }
  void ajoutePersonne(const std::string& personne) { personnes_.push_back(personne); }
  void supprimeListePersonnes() { personnes_.clear(); }

 private:
  wyq::Date debut_;
  wyq::Date fin_;
  std::vector<std::string> personnes_;
};

// The study's civil status: the client's civil data, and the civil-status
// letters of the tax forms.
class TEtatCivilFiscal : public TValeursLettres {
 public:
  // Direction 1: the object to the list; 0: the list to the object.
  void TransfertEC(structListeLettres* list, int32_t direction) { TransfertValeurs(list, direction); }

  int32_t civilite = 0;
  char nom[41] = {};
  char prenom[41] = {};
  int32_t jourNaissance = 0;
  int32_t moisNaissance = 0;
  int32_t anneeNaissance = 0;
  char telPers[31] = {};
  char telMobile[31] = {};
  char telProf[31] = {};
  char fax[31] = {};
  char email[61] = {};
  char adresse[81] = {};
  char codePostal[6] = {};
  char ville[31] = {};
};

}  // namespace dmqfiscal

// An attached note: a title and a body, both NUL-ended.
struct TFeuillet {
  char titre[81];
  char corps[3073];
};
using TListeFeuillet = std::vector<TFeuillet>;

// One tax household.
class TDonneeIR {
 public:
  using typeDeclarant = int32_t;

  dmqfiscal::TIdentDonnee* getIdentDonnee() { return &ident_; }
  TDonnee2042* getDonnee2042() { return &donnee2042_; }
  TDeclaration2044* Donnee2044() { return &donnee2044_; }
  TDeclaration2044* getDonnee2044() { return Donnee2044(); }
  dmqfiscal2047::TDeclaration2047* Declaration2047() { return &donnee2047_; }
  TDeclaration2074* getDonnee2074() { return &donnee2074_; }
  TBouclier* getBouclierN() { return &bouclierN_; }
  TBouclier* getBouclierN1() { return &bouclierN1_; }
  typeDeclarant getDeclarant() const { return declarant_; }
  void setDeclarant(typeDeclarant declarant) { declarant_ = declarant; }
  bool getFiscaEtatCivilAutoUpdate() const { return etatCivilAutoUpdate_; }
  void setFiscaEtatCivilAutoUpdate(bool on) { etatCivilAutoUpdate_ = on; }
  TResultat2042* Resultat2042() { return &resultat2042_; }
  // Forms 2042: saved results, actual expenses and IFU items.
  TResultat2042* getResultat2042Sauvegarde() { return &resultat2042Sauvegarde_; }
  TMajFraisReels* getMajFraisReels() { return &majFraisReels_; }
  TDonneeIFU* getDonneeIFU() { return &donneeIFU_; }
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }
  // Study complement: the forms' automatic-update switches and the
  // income-tax adjustment.
  bool getFisca2042AutoUpdate() const { return fisca2042AutoUpdate_; }
  void setFisca2042AutoUpdate(bool on) { fisca2042AutoUpdate_ = on; }
  bool getFisca2044AutoUpdate() const { return fisca2044AutoUpdate_; }
  void setFisca2044AutoUpdate(bool on) { fisca2044AutoUpdate_ = on; }
  double getAjustementIR() const { return ajustementIR_; }
  void setAjustementIR(double ajustement) { ajustementIR_ = ajustement; }
  // The attached notes of the household's own forms (slots 0 to 9), for the
  // households that the study's fiscal data give no slot of their own (see
  // TDMQDonneeFiscale::getListeFeuillets); null outside.
  TListeFeuillet* getListeFeuillets(int slot);

 private:
  static constexpr int kNombreListesFeuillets = 10;
  TListeFeuillet feuillets_[kNombreListesFeuillets];
  bool fisca2042AutoUpdate_ = false;
  bool fisca2044AutoUpdate_ = false;
  double ajustementIR_ = 0;
  dmqfiscal::TIdentDonnee ident_;
  std::string guid_;
  TDonnee2042 donnee2042_;
  TResultat2042 resultat2042_;
  TResultat2042 resultat2042Sauvegarde_;
  TMajFraisReels majFraisReels_;
  TDonneeIFU donneeIFU_;
  TDeclaration2044 donnee2044_;
  dmqfiscal2047::TDeclaration2047 donnee2047_;
  TDeclaration2074 donnee2074_;
  TBouclier bouclierN_;
  TBouclier bouclierN1_;
  typeDeclarant declarant_ = 0;
  bool etatCivilAutoUpdate_ = false;
};

class TDonneeFiscale {
 public:
  virtual ~TDonneeFiscale() = default;
};

// The income-tax part of a study: its households, in order.
class TDonneeFiscaleIR : public TDonneeFiscale {
 public:
  std::vector<TDonneeIR>& getListeDonneeIR() { return foyers_; }
  void ajouteDonneeIR() { foyers_.emplace_back(); }
  void supprimeToutesDonneesIR() { foyers_.clear(); }
  // The identity of household `declarant`, null when there is none.
  dmqfiscal::TIdentDonnee* getIdentDonnee(TDonneeIR::typeDeclarant declarant);

 private:
  std::vector<TDonneeIR> foyers_;
};

// The wealth-tax part of a study.
class TDonneeFiscaleISF {
 public:
  TDonnee2725* getDonnee2725() { return &donnee2725_; }

 private:
  TDonnee2725 donnee2725_;
};

// The study's fiscal data.
class TDMQDonneeFiscale {
 public:
  TDMQDonneeFiscale() = default;
  TDMQDonneeFiscale(const TDMQDonneeFiscale&) = default;
  TDMQDonneeFiscale(TDMQDonneeFiscale&&) = default;
  TDMQDonneeFiscale& operator=(const TDMQDonneeFiscale&) = default;
  TDMQDonneeFiscale& operator=(TDMQDonneeFiscale&&) = default;
  virtual ~TDMQDonneeFiscale() = default;
  static constexpr int kNombreListesFeuillets = 10;

  TDonneeFiscale* getDonneeFiscaleIR() { return &ir_; }
  TDonneeFiscaleISF* getDonneeFiscaleISF() { return &isf_; }
  TDonnee2725* getDonnee2725() { return isf_.getDonnee2725(); }
  dmqfiscal::TEtatCivilFiscal* getEtatCivilDossier() { return &etatCivil_; }
  // Household `declarant`, null when there is none.
  TDonneeIR* getDonneeIR(TDonneeIR::typeDeclarant declarant);
  double GetTauxEvolutionIR() const { return tauxEvolutionIR_; }
  void SetTauxEvolutionIR(double taux) { tauxEvolutionIR_ = taux; }
  // Carries the households' results forward. This stand-in does nothing.
  void UpdateReports();
  // The attached notes of a slot, null when there is no such slot. Slots 0
  // to 9 are the study's own (households 0 and 1 have theirs there); slot
  // 10 * h + s (h >= 2, s from 0 to 9) is slot s of household h's own notes.
  TListeFeuillet* getListeFeuillets(int slot);
  // Forms 2042: the income-tax parameters.
  const TParamIR* getParamIR() const { return &paramIR_; }
  // Study complement: the wealth-tax form's switch and adjustment.
  bool getFisca2725AutoUpdate() const { return fisca2725AutoUpdate_; }
  void setFisca2725AutoUpdate(bool on) { fisca2725AutoUpdate_ = on; }
  double GetAjustISF() const { return ajustISF_; }
  void SetAjustISF(double ajustement) { ajustISF_ = ajustement; }

 private:
  bool fisca2725AutoUpdate_ = false;
  double ajustISF_ = 0;
  TDonneeFiscaleIR ir_;
  TParamIR paramIR_;
  TDonneeFiscaleISF isf_;
  dmqfiscal::TEtatCivilFiscal etatCivil_;
  double tauxEvolutionIR_ = 0;
  TListeFeuillet feuillets_[kNombreListesFeuillets];
};

// The study record; it is also the study's fiscal data. The study's own
// texts keep the sizes of the host's buffers.
struct DonneeVestra : TDMQDonneeFiscale {
  int16_t anneeBase = 0;
  int16_t anneeFiscale = 0;
  char descriptif[81] = {};
  char referenceDossier[41] = {};
  char guid[37] = {};
  char information[1024] = {};
  char dtCreation[11] = {};
  char hrCreation[6] = {};
  char dtMaj[11] = {};
  char hrMaj[6] = {};
  char vCreation[6] = {};
  char vModification[6] = {};
  char vModification2[6] = {};
  int16_t devise = 0;  // the study's currency
  // Forms 2042: the first household's results letters, copied.
  void SetListeLettreResComp(structListeLettres* list) {
    lettresResComp.Clear();
    lettresResComp.TransfertValeurs(list, kTexteVersChamp);
  }
  TValeursLettres lettresResComp;
  // The adviser's working data.
  TConseilValMob conseilValMob;
  TConseilFiscal conseil{};
  TPaiementConseil paiement{};
  TDataPERP dataPERP;
  TDataMadelin dataMadelin;
};

// The study's parameters: the client file it is loaded from.
class InfoParametreVestra {
 public:
  void setNomFichierAscii(const char* nom) { nomFichierAscii_ = nom != nullptr ? nom : ""; }
  void setNomFichierComp(const char* nom) { nomFichierComp_ = nom != nullptr ? nom : ""; }
  const std::string& getNomFichierAscii() const { return nomFichierAscii_; }
  const std::string& getNomFichierComp() const { return nomFichierComp_; }

  // The study's type ("IR", "2035", "SCI", ...), a 21-byte buffer.
  char* getTypeDossier() { return typeDossier_; }
  void setTypeDossier(const std::string& type);
  int getIndiceDonneeIR() const { return indiceDonneeIR_; }
  void setIndiceDonneeIR(int indice) { indiceDonneeIR_ = indice; }
  bool getAutoriseImportDossierBNC_SCI() const { return autoriseImportBNC_SCI_; }
  void setAutoriseImportDossierBNC_SCI(bool on) { autoriseImportBNC_SCI_ = on; }
  // Forms 2042, 2047: set when a file of another release was converted.
  bool getConversion() const { return conversion_; }
  void setConversion(bool on) { conversion_ = on; }
  // The complementary study code.
  int32_t getCodeEtudeComp() const { return codeEtudeComp_; }
  void setCodeEtudeComp(int32_t code) { codeEtudeComp_ = code; }

 private:
  int32_t codeEtudeComp_ = 0;
  char typeDossier_[21] = {};
  int indiceDonneeIR_ = 0;
  bool autoriseImportBNC_SCI_ = false;
  bool conversion_ = false;
  std::string nomFichierAscii_;
  std::string nomFichierComp_;
};

class TDonneeVestra : public InfoParametreVestra {
 public:
  // The window and instance handles and the two start values of the host.
  TDonneeVestra(void* window, void* instance, int16_t, int16_t);
  virtual ~TDonneeVestra();
  TDonneeVestra(const TDonneeVestra&) = delete;
  TDonneeVestra& operator=(const TDonneeVestra&) = delete;

  // A copy of everything the study holds (parameters, release, password,
  // data, forms), and putting such a copy back: an import that is refused
  // leaves the study exactly as it was. The simulation store is not the
  // study's and is not copied.
  struct Contenu;
  std::unique_ptr<Contenu> Sauvegarde() const;
  void Restaure(const Contenu& contenu);

  // The study record, which is also the study's fiscal data. The host's
  // model has both spellings and its callers use both; one record.
  DonneeVestra* GetDonneeVestra() { return donnee_.get(); }
  DonneeVestra* getDonneeVestra() { return GetDonneeVestra(); }

  // Starts an empty study in that currency (the file's parameters stay).
  void init(int16_t devise);

  void setGuid(const std::string& guid) { guid_ = guid; }
  std::string getGuid() const { return guid_; }
  const char* GetTypeDossier() const { return type_.c_str(); }
  void SetTypeDossier(const std::string& type) { type_ = type; }
  char* GetDescriptif() { return descriptif_.data(); }
  void SetDescriptif(const std::string& descriptif) { descriptif_ = descriptif; }
  std::string getReferenceDossier() const { return reference_; }
  void setReferenceDossier(const std::string& reference) { reference_ = reference; }

  // Household `index`, null when there is none.
  TDonneeIR* getDonneeIR(int index);
  // Forms 2042: the saved results of household `declarant`, null when there is none.
  TResultat2042* GetResultat2042Sauvegardes(TDonneeIR::typeDeclarant declarant) {
    TDonneeIR* foyer = getDonneeIR(declarant);
    return foyer != nullptr ? foyer->getResultat2042Sauvegarde() : nullptr;
  }
  int getNbDonneesIR();
  TDonneeFiscale* getDonneeFiscaleIR() { return donnee_->getDonneeFiscaleIR(); }
  InfoParametreVestra* GetParamVestra() { return this; }
  // The form of a study of type "2035", of a study of type "SCI".
  TDonnee_2035* GetDonnee2035() { return &donnee2035_; }
  dmqfiscal2072::TDonnee2072* GetDonnee2072() { return &donnee2072_; }
  // The annexes, taxes due and income part of the study's wealth-tax form:
  // the lists its own accessors give.
  dmqfiscal2725::TDonneeAnnexe1ISF* GetDonneeAnnexe1ISF() { return donnee_->getDonnee2725()->DonneeAnnexe1ISF(); }
  dmqfiscal2725::TDonneeAnnexe2ISF* GetDonneeAnnexe2ISF() { return donnee_->getDonnee2725()->DonneeAnnexe2ISF(); }
  dmqfiscal2725::TDonneeAnnexe3ISF* GetDonneeAnnexe3ISF() { return donnee_->getDonnee2725()->DonneeAnnexe3ISF(); }
  dmqfiscal2725::TDonneeAnnexe3_2ISF* GetDonneeAnnexe3_2ISF() { return donnee_->getDonnee2725()->DonneeAnnexe3_2ISF(); }
  dmqfiscal2725::TDonneeAnnexe4ISF* GetDonneeAnnexe4ISF() { return donnee_->getDonnee2725()->DonneeAnnexe4ISF(); }
  dmqfiscal2725::TDonneeEtrangerISF* GetDonneeEtrangerISF() { return donnee_->getDonnee2725()->DonneeEtrangerISF(); }
  dmqfiscal2725::TDonneeImpotISF* GetDonneeImpotISF() { return donnee_->getDonnee2725()->DonneeImpotISF(); }
  dmqfiscal2725::TDonneeRevenuISF* GetDonneeRevenuISF() { return donnee_->getDonnee2725()->DonneeRevenuISF(); }

  // The release label of the file the study was read from.
  const std::string& getVersionDossier() const { return versionDossier_; }
  void setVersionDossier(const std::string& version) { versionDossier_ = version; }
  const char* GetPassWrd() const { return motDePasse_.c_str(); }
  void SetPassWrd(const char* motDePasse) { motDePasse_ = motDePasse != nullptr ? motDePasse : ""; }
  // Puts the study's data back in order after a load. This stand-in does
  // nothing.
  void coherenceDossier();
  SimulatorContainer* getSimulatorContainer() { return simulateurs_; }
  // Not owned.
  void setSimulatorContainer(SimulatorContainer* container) { simulateurs_ = container; }

 private:
  std::string versionDossier_;
  std::string motDePasse_;
  SimulatorContainer* simulateurs_ = nullptr;
  TDonnee_2035 donnee2035_;
  dmqfiscal2072::TDonnee2072 donnee2072_;
  std::unique_ptr<DonneeVestra> donnee_;
  std::string guid_;
  std::string type_;
  std::string descriptif_;
  std::string reference_;
};

struct TDonneeVestra::Contenu {
  InfoParametreVestra parametres;
  std::string versionDossier;
  std::string motDePasse;
  TDonnee_2035 donnee2035;
  dmqfiscal2072::TDonnee2072 donnee2072;
  DonneeVestra donnee;
  std::string guid;
  std::string type;
  std::string descriptif;
  std::string reference;
};

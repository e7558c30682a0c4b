// The mapping manager: the base class of the calculation-service adapters.
// An adapter implements Mapping(in, out); the manager loads the request (text
// or file), validates and migrates it, runs the adapter, writes the queued
// messages into the response and saves the result.
//
// Threads: a manager is used by one thread at a time; separate managers may
// run on separate threads at once. The kit's context value is kept per
// thread; the QMX validation switch is one for the whole process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qmxbridge/ID.h"
#include "qmxbridge/QmxClasses.h"

namespace qmxbridge {
class InterfaceAccesQMX;
}

class MappingXML {
 public:
  // Which steps a run performs: 1 load and map, 2 map and save into a new
  // document, any other value (0 by default) load, map and save.
  enum tModeMapping : int32_t { MODE_ENTREE_SORTIE = 0, MODE_ENTREE = 1, MODE_SORTIE = 2 };
  // The kind of id computeID builds.
  enum eTypeID : int32_t {
    ID_ELEMENT = 0,   // "E<n>"
    ID_PERSONNE = 1,  // CLIENT, CONJOINT, "P<n>"
    ID_RELATION = 2,  // "R<n>"
    ID_ADRESSE = 3,   // "ADR<n>"
    ID_STOCK = 4,     // "S<n>"
    ID_AUCUN = 5,     // ""
    ID_MC = 6,        // "MC<n>"
    ID_FLUX = 7,      // "F<n>"
  };
  // Values of the exception mode.
  static constexpr int32_t EXCEPTION_LEVEE = 2;     // throw std::runtime_error
  static constexpr int32_t EXCEPTION_REPONSE = 4;   // write an "ERR" message into the response

  static const std::string sEncoding;    // "ISO-8859-1"
  static const std::string ID_CLIENT;    // "CLIENT"
  static const std::string ID_CONJOINT;  // "CONJOINT"

  // dataIn is the request text (string mode) or the request file (file mode).
  // Switches the process-wide QMX validation off.
  explicit MappingXML(const char* dataIn);
  virtual ~MappingXML();
  MappingXML(const MappingXML&) = delete;
  MappingXML& operator=(const MappingXML&) = delete;

  // The adapter's work: read in, write the answer (into out in creation mode).
  virtual void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) = 0;

  // One-shot run: the saved text in string mode for mapping modes 0 and 2,
  // "" otherwise.
  //
  // A run the host starts (Execute, or the Load of a staged run) clears the
  // last error, which then tells that run's outcome; one started from inside
  // a call of this manager (an adapter's Mapping, a migration's transformer)
  // adds its errors to that call's.
  //
  // Every failure of a run reaches the host through the exception mode's
  // channels, also what it meets on its way (memory running out, no
  // descriptor left, a working folder removed: "Erreur indéterminée." with
  // the cause; a run it stops before its end gives no response, and "" or,
  // in file mode with bit 4, the failure thrown). Execute, Load and Save
  // throw only what a report throws (bits 2 and 4, std::runtime_error) and
  // what leaves the host's own code (an adapter's Mapping, a transform step
  // the host registered), as it was thrown.
  std::string Execute();
  // Staged run: Load, any number of Execute(other), then Save once. While
  // the loaded documents are in use (an Execute(other) runs on them, or a Load
  // or a Save runs), a Load or a Save called from inside (an adapter's
  // Mapping, a migration's transformer) is refused, and so is an
  // Execute(other) during a Load or a Save: each is reported as an error of
  // this manager (logged, kept as the last error, thrown with bit 2 of the
  // exception mode) and answers false, nothing or "".
  bool Load(const std::string& text);
  void Execute(MappingXML& other);
  std::string Save();

  // The data-binding kit's context value (the current manager) of the
  // calling thread.
  static intptr_t GetContext();
  static void SetContext(intptr_t context);
  // The process-wide QMX value validation, for every thread.
  static void setValidation(bool on);

  void setValidationChargement(bool on);
  bool getValidationChargement() const;
  std::string GetDataIn() const;
  bool GetModeCreation() const;
  void SetModeCreation(bool on);
  // String mode (the default): dataIn is the request text and the saved
  // document is returned as text. File mode: dataIn is the path of the
  // request file, and the saved document replaces that file. The file is
  // read under its lock taken shared, as the suite's file helper takes it: a
  // colleague's write in place is waited for and never read half done, and a
  // lock refused (past its guard) is a file the run could not read; on a
  // file system that takes no lock it is read without. The response
  // replaces the file only if the file, read again under its lock taken
  // exclusive and held to the end of the write, holds the bytes the run read
  // (or is still missing): a study another process saved there meanwhile is
  // left as it saved it, and the run reports that it was ("Le fichier ... a
  // été enregistré par un autre processus pendant le traitement : la
  // réponse n'y est pas enregistrée."). A request file
  // that holds something the load could not read (cut, in a refused
  // encoding, of a version no stylesheet leads from, a folder, a FIFO, a
  // file the user may not read) is never written over: its response is not
  // written anywhere. A missing or empty file (no byte, or only a byte order
  // mark and white space) receives the response. A failure is reported as
  // any other (log, the last error, bit 2 of the exception mode); where bit
  // 4 asks for it in the response and the response is not in the file (the
  // request kept, or a save that failed: a folder, a FIFO, a file no one may
  // write, a full disk), it is thrown to the caller as bit 2 throws it, by
  // Execute or by Save.
  bool GetModeString() const;
  void SetModeString(bool on);
  tModeMapping GetModeMapping() const;
  void SetModeMapping(tModeMapping mode);
  std::string GetIDServiceEnCours() const;
  void SetIDServiceEnCours(std::string id);
  bool GetActiveTransformIn() const;
  void SetActiveTransformIn(bool on);
  bool GetActiveTransformOut() const;
  void SetActiveTransformOut(bool on);
  std::string GetVersionOut() const;
  void SetVersionOut(const std::string& version);
  int32_t GetModeException() const;
  void SetModeException(int32_t mode);
  // The last error a run of this manager reported (and logged), with its
  // cause when one is known; "" when none.
  const std::string& GetDerniereErreur() const;
  // Scope flags for adapters; 8 brings 2 with it.
  void SetPerimetre(int32_t flags);
  int32_t GetPerimetre() const;

  // Responses, statuses and messages.
  void AddError(const std::string& text, const std::string& severity);
  void AddErrorXML(QMX_mapping::Cstatut_reponse_type& status, const std::string& text);
  void AddErrorXML(QMX_mapping::Cstatut_reponse_type& status, QMX_mapping::Cmessage_type& message);
  void EcrireException(QMX_mapping::Cmessage_type& message, QMX_mapping::Cqmx_type& in,
                       QMX_mapping::Cqmx_type& out);
  void EcrireServiceIsole(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out);
  int FindPosServiceFromID(QMX_mapping::Cqmx_type& root, const std::string& id);
  QMX_mapping::Cservice_type FindServiceFromID(QMX_mapping::Cqmx_type root, const std::string& id,
                                               bool& found);
  void UpdateVersion(QMX_mapping::Cqmx_type& root);

  // Readers of schedules, evaluations and models.
  void getInfoEcheance(QMX_mapping::CecheanceType& schedule, wyq::Date& debut, wyq::Date& fin,
                       int16_t& periodicite);
  void getInfoEcheance(QMX_mapping::CecheanceType& schedule, wyq::Date& debut, wyq::Date& fin,
                       int16_t& periodicite, double& ratio);
  void GetEvaluation(QMX_mapping::Cevaluation_type& evaluation, double& montant, double& tauxValeur,
                     double& tauxIndexation, double& tauxPrecompte, int32_t& nbMoisPrecompte,
                     int32_t& nbMoisDiffereFraisVp);
  std::string getModeleFlux(QMX_mapping::Cflux_type& flux);
  std::string getModeleFinancier(QMX_mapping::Cstock_type& stock);
  void AddCompartiment(QMX_mapping::CcompartimentsType& compartiments, std::string code,
                       double montant, double cumulPrimes);

  // Study lookups, relations and ids.
  void ScanEtude(QMX_mapping::Cetude_type& etude, std::vector<ID>& stocks, std::vector<ID>& fluxs,
                 std::vector<ID>& personnes);
  static std::string GetItemIDQMX(std::vector<ID>& list, int32_t number);
  static int32_t GetItemID(std::vector<ID>& list, const std::string& text);
  QMX_mapping::Cstock_type RechercheStock(QMX_mapping::Cstocks_type& stocks, const std::string& id,
                                          bool& found);
  QMX_mapping::Cflux_type RechercheFlux(QMX_mapping::Cfluxs_type& fluxs, const std::string& id,
                                        bool& found);
  QMX_mapping::Cpersonne_type RecherchePersonne(QMX_mapping::Cpersonnes_type& personnes,
                                                const std::string& id, bool& found);
  void RechercheProduit(QMX_mapping::Ccatalogue_produits_type& catalogue, const std::string& id,
                        double& plafondDepots, double& soldeMin, double& plafondVersements);
  bool AssureCible(QMX_mapping::Cstock_type& stock, const std::string& personneId);
  static int StockMustBeDivideUp(const std::string& code);
  static std::string computeID(int32_t n, eTypeID kind);
  void AjouteRelationQMX(std::string kind, std::string id1, std::string id2, std::string id3);

 private:
  friend class qmxbridge::InterfaceAccesQMX;

  std::vector<QMX_mapping::Cmessage_type> messagesEnAttente;

 protected:
  // The study into which AjouteRelationQMX writes relations; not owned.
  QMX_mapping::Cetude_type* etudeEnCours = nullptr;

 private:
  int32_t nbRelations = 0;
  std::string dataIn;
  bool modeCreation = false;
  bool modeString = true;
  tModeMapping modeMapping = MODE_ENTREE_SORTIE;
  bool validationChargement = false;
  std::string idServiceEnCours;
  bool activeTransformIn = false;
  bool activeTransformOut = false;
  std::string versionOut;
  int32_t modeException = EXCEPTION_REPONSE;
  std::unique_ptr<qmxbridge::InterfaceAccesQMX> acces;
  int32_t perimetre = 0;
  std::string derniereErreur;
  // What runs on the staged run's strategy now: Execute(other) calls, and
  // whether a Load or a Save is among them.
  int32_t mappingsEnCours = 0;
  bool chargementOuSauvegarde = false;
  // One-shot Execute calls under way.
  int32_t executionsEnCours = 0;
  // Whether a call of this manager is under way (a run started now is
  // started from inside it).
  bool AppelEnCours() const;
};

// Marks a manager as the kit's current context of the calling thread for the
// length of an operation, and puts the thread's previous value back at its
// end; guards nest on one thread.
class MappingXML_Context {
 public:
  explicit MappingXML_Context(MappingXML& mapping);
  ~MappingXML_Context();
  MappingXML_Context(const MappingXML_Context&) = delete;
  MappingXML_Context& operator=(const MappingXML_Context&) = delete;

  void fin_Context();

 private:
  intptr_t contexteSauve;
};

// A new message with that severity ("INF", "WAR", "ERR") and text.
QMX_mapping::Cmessage_type MakeMessage(const std::string& text, const std::string& severity);

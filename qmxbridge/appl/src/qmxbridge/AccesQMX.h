// The access strategies of a mapping run: where the request comes from, which
// documents the adapter receives, and what is saved. One strategy per mapping
// mode; internal to the library.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "qmxbridge/MappingXML.h"

namespace qmxbridge {

// What an error report throws (bit 2 of the exception mode; bit 4 where the
// response cannot carry the failure): a std::runtime_error carrying the
// report's text, told apart from what a run meets on its way.
class ErreurSignalee : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder of the migration stylesheets, relative to the working directory.
extern const std::string REPERTOIRE_XSLT;
// The schema version of this system.
extern const std::string VERSION_COURANTE;

// The version written in the text's root ("qmx version=\"...\""), or "".
std::string VersionDuFlux(const std::string& text);

class InterfaceAccesQMX {
 public:
  explicit InterfaceAccesQMX(MappingXML& owner);
  InterfaceAccesQMX(const InterfaceAccesQMX&) = delete;
  InterfaceAccesQMX& operator=(const InterfaceAccesQMX&) = delete;

  // One-shot run; the saved text or "".
  virtual std::string Executer() = 0;
  // The load of a staged run.
  virtual bool Charger() = 0;
  // Runs another manager's Mapping on the loaded documents.
  virtual void ExecuterMapping(MappingXML& other) = 0;
  // The save of a staged run.
  virtual std::string Sauver() = 0;
  // Destroys the documents; it comes after the four operations in the table.
  virtual ~InterfaceAccesQMX();

  // Called from the handler of an exception that left the making of a
  // strategy (`run` null) or one of its four operations (`run`): one that a
  // report threw, or that left the host's code (an adapter's Mapping, the
  // host's transform step), is thrown on as it is; any other (memory running
  // out, the system refusing) is reported as "Erreur indéterminée." with its
  // words, in the owner's exception mode. Where the operation ends the run
  // (`fin`: Executer, Sauver), the response is not saved: in file mode, bit 4
  // then throws the failure, as ReponseNonEnregistree does.
  static void SignalerImprevu(MappingXML& owner, InterfaceAccesQMX* run, bool fin);

 protected:
  // Reads, migrates and parses the request; false (reported) on failure. In
  // file mode the file is read under its lock taken shared; a file that
  // cannot be read (its lock refused among the reasons) is reported with the
  // reason, and kept from the save.
  bool ChargerFlux();
  // The owner's Mapping on the two roots.
  void AppelerMapping();
  // Another manager's Mapping, then (when asked) the flush of its queue.
  void MappingAutre(MappingXML& other, bool flush);
  // Writes m's queued messages into the response and empties the queue.
  void EcrireMessagesEnAttente(MappingXML& m);
  // Stamps the version and saves the answer; the text in string mode. In
  // file mode nothing is written over a request file that holds what the
  // load could not read (a WARN line says so), nor over one that holds
  // something else than what the load read (another process saved it
  // meanwhile: reported).
  std::string SauverFlux();
  // File mode: the response, which the exception mode's bit 4 made the
  // channel of the run's errors, is not in the file (the request was kept, or
  // the save failed): the failure then reaches the caller as the exception
  // bit 2 throws. Does nothing without bit 4.
  void ReponseNonEnregistree(const std::string& text);
  // The error report the owner's exception mode selects; a detail (the
  // kit's line and column) is logged after the text, and goes nowhere else.
  void SignalerErreur(const std::string& text, const std::string& detail = {});
  // A failed load: an empty input root with a service frame, then the report.
  void EchecChargement(const std::string& text, const std::string& detail = {});
  // Runs host code (an adapter's Mapping, a migration through the host's
  // step); an exception that leaves it is the host's, and a run lets it go on
  // to the caller as it is.
  template <class Code>
  void CodeHote(Code&& code) {
    try {
      code();
    } catch (...) {
      exceptionHote = std::current_exception();
      throw;
    }
  }
  // The input root, an empty one when no load made it.
  QMX_mapping::Cqmx_type& Entree();
  void EntreeVide();
  // Where m's messages go: the output root in creation mode, the input otherwise.
  QMX_mapping::Cqmx_type& Cible(const MappingXML& m);

  QMX_mapping::CQMX_mappingDoc document;
  std::unique_ptr<QMX_mapping::Cqmx_type> qmxIn;
  std::unique_ptr<QMX_mapping::Cqmx_type> qmxOut;
  std::string versionIn;
  std::string versionCourante = VERSION_COURANTE;
  std::string fluxTransforme;
  std::string fluxSortie;
  // File mode: the request file holds something the load has not read
  // (cut, refused, not a file): the response must not replace it.
  bool requeteAGarder = false;
  // The report of a failed load, for a response that cannot carry it.
  std::string erreurChargement;
  MappingXML* mapping;
  // The last exception that left host code (CodeHote).
  std::exception_ptr exceptionHote;
  // File mode: what the load found at the path, nothing (Absent) or these
  // bytes (Lu); the save writes over the file only if it holds the same
  // under its lock (Aucune: the run did not read it, mapping mode 2).
  enum class Lecture { Aucune, Absent, Lu };
  Lecture lecture = Lecture::Aucune;
  std::string octetsLus;

 private:
  // Reads (file mode), migrates and parses the request; ChargerFlux reports
  // what it throws.
  bool LireEtCharger();
  // File mode: the response written over the request file, under the file's
  // lock taken exclusive from a new read of the file to the end of the write.
  void EnregistrerFichier(QMX_mapping::CQMX_mappingDoc& doc, QMX_mapping::Cqmx_type& root);
  // Under that lock: the file holds what the load found there.
  bool TelQueLu() const;
  // Logs the report and keeps it as the owner's last error.
  static void Consigner(MappingXML& owner, const std::string& text, const std::string& detail);
  // Whether the exception being handled is one that a report threw or that
  // left host code of `run`: to be thrown on.
  static bool AJeterTelQuel(const InterfaceAccesQMX* run);
};

// The strategy of a mapping mode: 1 input only, 2 output only, any other
// value input and output.
std::unique_ptr<InterfaceAccesQMX> CreerAcces(MappingXML& owner, MappingXML::tModeMapping mode);

}  // namespace qmxbridge

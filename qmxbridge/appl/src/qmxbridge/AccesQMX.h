// The access strategies of a mapping run: where the request comes from, which
// documents the adapter receives, and what is saved. One strategy per mapping
// mode; internal to the library.
#pragma once

#include <memory>
#include <string>

#include "qmxbridge/MappingXML.h"

namespace qmxbridge {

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

 protected:
  // Reads, migrates and parses the request; false (reported) on failure.
  bool ChargerFlux();
  // The owner's Mapping on the two roots.
  void AppelerMapping();
  // Another manager's Mapping, then (when asked) the flush of its queue.
  void MappingAutre(MappingXML& other, bool flush);
  // Writes m's queued messages into the response and empties the queue.
  void EcrireMessagesEnAttente(MappingXML& m);
  // Stamps the version and saves the answer; the text in string mode. In
  // file mode nothing is written over a request file that holds what the
  // load could not read (a WARN line says so).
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
};

// The strategy of a mapping mode: 1 input only, 2 output only, any other
// value input and output.
std::unique_ptr<InterfaceAccesQMX> CreerAcces(MappingXML& owner, MappingXML::tModeMapping mode);

}  // namespace qmxbridge

// A staged run of the mapping manager as a host and its adapters drive it:
// the loader loads the request, runs adapters (itself among them) on the
// loaded documents, and saves; the adapters' Mapping steps come from the
// input and call back into the loader (Save, Load, Execute with another
// adapter, a one-shot Execute), write messages, compartments and relations,
// look products up and throw. A hostile transformer may stand in for the
// migration's step and call back as well. Every step updates the model of
// the run (model.h); every answer, and every saved text, is compared with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QMX_mapping/CcompartimentsType.h"
#include "mapping_request/model.h"
#include "mapping_request/request.h"
#include "qmxbridge/MappingXML.h"
#include "report_session/input.h"

namespace fuzz::mapping {

class Monde;

// How the Mapping a step asked for ended.
struct Issue {
  enum Etat { PasAppele, EnCours, Termine, ExceptionKit, AutreException } etat = PasAppele;
  std::string info;  // the kit exception's text
};

// A manager whose Mapping runs the steps the input gives; beside it, the
// model of its flags, its queue and the study its relations go to.
class Gestionnaire : public MappingXML {
 public:
  Gestionnaire(Monde& monde, const std::string& data);
  void Mapping(QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out) override;
  void Etude(QMX_mapping::Cetude_type* etude) { etudeEnCours = etude; }

  Drapeaux drapeaux;
  int32_t exception = 4;
  int mode = 0;
  std::vector<Message> file;  // the queue
  int relations = 0;
  Run* etudeRun = nullptr;    // the run whose study etudeEnCours designates
  bool etudeSortie = false;   // that study is the output's
  QMX_mapping::Cetude_type etude;

 private:
  Monde& monde_;
};

// What the save of a run must give.
struct Sortie {
  bool texte = false;       // a saved text
  bool retrograde = false;  // migrated back to 2.2
  std::string levee;        // the error report that throws, "" for none
};

class Monde {
 public:
  Monde(session::Input& input, const Requete& requete);
  ~Monde();
  Monde(const Monde&) = delete;
  Monde& operator=(const Monde&) = delete;

  // The whole run: settings, Load, the host's steps, Save, and the checks.
  void Deroule();

  // A manager's Mapping: the steps of the input, on the current run.
  void Script(Gestionnaire& g, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out);
  // The outcome slot of the Mapping that starts now; fails when no step
  // expected one.
  Issue& PrendreIssue();
  // A hostile transformer's calls into the loader, while a migration runs.
  void PendantMigration();

 private:
  class Appel;

  Gestionnaire& L() { return *gestionnaires_[0]; }
  bool EtageOccupe() const { return mappingsEnCours_ > 0 || chargementOuSauvegarde_; }

  void Reglages();
  void Charge();
  void PasHote(char pas);
  void Sauve();

  // Steps of the host or of a Mapping.
  void ExecuteAutre(Gestionnaire& x);
  void ExecuteUnique();
  void SaveRefuse();
  void LoadRefuse();
  void ExecuteRefuse(Gestionnaire& x);

  // What loading the request must give (LoadModel on the request's text).
  bool ChargeModele(Run& run, std::string& erreur);
  // An error the loader reports on `run`: an "ERR" message in the response
  // when the exception mode asks for it (bit 4, outside input-only mode);
  // true when it is also thrown (bit 2).
  bool Signale(Run& run, const std::string& texte);
  // The messages m queued are in `run`'s response, in queue order, and its
  // queue is empty.
  void Vide(Gestionnaire& m, Run& run);
  // What saving must give: a text (migrated back to 2.2 when that is the
  // target), or none and the error reported when no chain leads to the
  // target.
  Sortie SortieModele(Run& run);
  // A step's answer against the model: the text thrown ("" for none).
  void Compare(const char* pas, const std::string& levee, const std::string& attendue);

  // The output's own study, and the path to its compartment list, made once.
  QMX_mapping::Cetude_type EtudeSortie(QMX_mapping::Cqmx_type& out, Run& run);
  QMX_mapping::CcompartimentsType Compartiments(QMX_mapping::Cqmx_type& out, Run& run);
  void Etape(Gestionnaire& g, Run& run, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type& out, char pas);
  // A run ends: no manager's relations go to its study any more.
  void Oublie(Run& run);

  session::Input& input_;
  const Requete& requete_;
  std::string texte_;
  std::vector<std::unique_ptr<Gestionnaire>> gestionnaires_;
  Run etage_;
  std::vector<Run*> pile_;
  std::vector<Issue*> issues_;
  int mappingsEnCours_ = 0;
  bool chargementOuSauvegarde_ = false;
  int profondeur_ = 0;
  bool transformeEntree_ = false;
  bool transformeSortie_ = false;
  std::string versionSortie_;
  bool hostile_ = false;
};

}  // namespace fuzz::mapping

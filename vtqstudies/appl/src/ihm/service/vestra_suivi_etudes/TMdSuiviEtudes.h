// The model of the study tracking screen: the folder searched, the client
// files found with one check state each, and the export of the ticked files,
// with their tax data and results, as one QMX document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vtqdonnee/info_suivi_etudes.h"
#include "vtqframework/model.h"

class TDonneeVestra;
class TDonneeIR;
class TDonnee2042;
class TResultat2042;

namespace QMX_mapping {
class Cliste_lettre_type;
class Cresultat_vestra_etude_type;
}  // namespace QMX_mapping

class TMdSuiviEtudes : public TModelAbstract {
 public:
  // The folder searched first is the host's path when the information object
  // is a TInfoSuiviEtudes, none otherwise.
  explicit TMdSuiviEtudes(TInfoFramework* info);
  ~TMdSuiviEtudes() override;

  // The framework's letter-list operations do nothing on this model.
  void DonneesVersLettrage(structListeLettres*, structListeLettres*) override {}
  void LettrageVersDonnees(structListeLettres*, structListeLettres*) override {}
  void Calcul() override {}
  void Select(structListeLettres*) override {}
  void Select(structListeLettres*, TIndex) override {}
  int Controle(structListeLettres*) override { return 0; }
  int Controle(structListeLettres*, TIndex) override { return 0; }
  void Update() override {}
  void Initialise() override {}
  void Termine() override {}
  char* DonneTexteMessage(structMessage*, char**) override { return nullptr; }
  void MajLibelleStatic(structListeLettres*) override {}
  void setLettreFigeant(structListeLettres*) override {}

  void SetFolder(const std::string& folder) { folder_ = folder; }
  std::string GetFolder() const { return folder_; }
  // The list the folder search fills.
  std::vector<std::string>* FoundFiles() { return &files_; }
  // One true per ticked file, as HasTickedFiles last counted them.
  std::vector<bool> TickedFiles() const { return tickedSubset_; }
  // The row the user ticked or unticked last, as the file list numbers its
  // rows (the same index as Files()), whatever their count.
  void SetEditedRow(int row) { editedRow_ = row; }
  // Ticks (non-zero) or unticks the edited row.
  void SetEditedRowCheck(int value);
  // "1" ticks every file, anything else unticks them all.
  void SetAllChecks(const std::string& value);
  // One check state `value` per file found.
  void ResetChecks(bool value);
  void ClearFiles() { files_.clear(); }
  void ClearChecks() { checks_.clear(); }
  bool HasFiles() const { return !files_.empty(); }
  // Counts the ticked files again; true when there is one.
  bool HasTickedFiles();
  // Writes the ticked files as one QMX document in the file the user chooses.
  void ExportTickedFiles();

  // The export's steps.
  bool BuildStudyDocument(std::string& text);
  bool AddStudy(const std::string& path, QMX_mapping::Cresultat_vestra_etude_type& etude);
  bool AddData2042(TDonnee2042* donnee, QMX_mapping::Cliste_lettre_type& target);
  bool AddResults2042(TResultat2042* resultat, QMX_mapping::Cliste_lettre_type& target);
  bool AddData2725(TDonneeVestra* study, QMX_mapping::Cliste_lettre_type& target);
  bool AddResults2725(TDonneeVestra* study, QMX_mapping::Cliste_lettre_type& target);
  std::string GetExportFolder() const;
  // True when the user chose a file and the document was written there.
  bool SaveDocumentAs(uintptr_t window, const std::string& folder, const std::string& extension,
                      const std::string& filter, const std::string& fileName, const std::string& text);
  // A file that cannot be written is reported to the user, naming it and the
  // system's reason, and logged; the answer is then false.
  bool WriteDocument(const std::string& path, const std::string& text);

  // Read by the file list's data source.
  const std::vector<std::string>& Files() const { return files_; }
  const std::vector<bool>& Checks() const { return checks_; }
  int& Cursor() { return cursor_; }

 private:
  bool editedRowTicked() const;

  std::string folder_;
  std::vector<std::string> files_;
  int cursor_ = 0;
  std::unique_ptr<TDonneeVestra> study_;
  int editedRow_ = 0;
  std::vector<bool> checks_;
  TInfoFramework* info_;
  std::string allRowsValue_;
  std::vector<bool> tickedSubset_;
};

// The model of the screen; null when there is no memory for it.
extern "C" TModelAbstract* CreeModelSuiviEtudes(TInfoSuiviEtudes* info);

// The study tracking dialog: its presenter, sequencer, page presenter, view
// factory and button bar, and the plug-in's screen entry point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vtqframework/presenters.h"

class TDllsingleton;
class TMdSuiviEtudes;

class TCinematicManagerSuiviEtudes : public TCinematicManagerAbstract {
 public:
  explicit TCinematicManagerSuiviEtudes(TModelAbstract* model);
  void CreateScreenList() override;
  void Rafraichit() override {}
  int ApresInitScreen() override { return 0; }
};

// The page. Its forwarding operations reach the model only when it is a
// TMdSuiviEtudes, and otherwise do nothing (empty text, empty list, null, false).
class TPrSuiviEtudes : public TPrEcranVCL {
 public:
  TPrSuiviEtudes(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                 TCinematicManagerAbstract* cinematic);

  // The page keeps no data of its own: nothing to save, put back or compare.
  void SauveDataInit() override {}
  void RestaureDataInit() override {}
  bool CheckIsModified() override { return false; }
  void ApresFocusControl() override {}
  // The model's letter-list operations, run through the invoker (they do
  // nothing on this model); the TIndex forms do nothing.
  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override;
  void DonneesVersLettrage(structListeLettres*, structListeLettres*, TIndex) override {}
  void LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) override;
  void LettrageVersDonnees(structListeLettres*, structListeLettres*, TIndex) override {}
  void Calcul() override;
  void Select(structListeLettres* list) override;
  void Select(structListeLettres*, TIndex) override {}
  int getAnneeFiscale() override { return -1; }
  void ChangeView() override { TPrEcranVCL::ChangeView(); }
  bool ApresMajUnLibelle1() override { return true; }
  int ApresMajUnLibelle2() override { return 1; }

  void SetFolder(const std::string& folder);
  std::string GetFolder() const;
  std::vector<std::string>* FoundFiles();
  std::vector<bool> TickedFiles() const;
  void SetEditedRow(int row);
  void SetEditedRowCheck(int value);
  void SetAllChecks(const std::string& value);
  void ResetChecks(bool value);
  void ClearFiles();
  void ClearChecks();
  bool HasFiles() const;
  bool HasTickedFiles();
  void ExportTickedFiles();

  // The page's help texts: 0 and 1, "" for any other index.
  std::string GetHelpText(int index) const;

 private:
  TMdSuiviEtudes* model() const;
};

class TxFactorySuiviEtudes : public TFactoryAbstract {
 public:
  // Kind 0 makes the page's form; any other kind makes nothing and answers false.
  bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) override;
};

class TViewManagementButtonsSuiviEtudes;

// The dialog's button bar: its view on the bar panel; it keeps no data and
// answers the framework's unnamed operations trivially.
class TPrManagementButtonsSuiviEtudes : public TPrManagementButtonsOf<TViewManagementButtonsSuiviEtudes> {
 public:
  using TPrManagementButtonsOf::TPrManagementButtonsOf;
};

class TPrBaseFormSuiviEtudes : public TPrBaseForm {
 public:
  TPrBaseFormSuiviEtudes(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker);
  bool CheckIsModified() override { return false; }
  void Update() override;
  bool Ok() override { return TPrBaseForm::Ok(); }
  void LanceDeclaration(int) override {}
  void ApresLanceDeclaration() override {}

 private:
  TDllsingleton* DllSingleton;
};

extern const char* const kTitreSuiviEtudes;

// Runs the study tracking dialog modally; the fourth argument is not used.
extern "C" void CreeIHMSuiviEtudes(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker, void*);

// The form unit's start-up and shutdown entries: they count the unit's
// callers (each Finalize gives back one Initialize). The unit has no static
// state to set up at the first one (each form builds its resource when it is
// made).
namespace Tsuivietudes {
void Initialize();
void Finalize();
}  // namespace Tsuivietudes

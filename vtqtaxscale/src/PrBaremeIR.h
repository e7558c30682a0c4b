// The income-tax scale dialog: its presenter, sequencer, page presenter,
// view factory and OK/Cancel bar.
#pragma once

#include "vtqframework/presenters.h"

class TDllsingleton;

extern const char* const kTitreBaremeIR;

class TCinematicManagerBaremeIR : public TCinematicManagerAbstract {
 public:
  explicit TCinematicManagerBaremeIR(TModelAbstract* model);
  void CreateScreenList() override;
  // Nothing of this screen changes with the data.
  void Rafraichit() override {}
  int ApresInitScreen() override { return 0; }
  void InitLettrageToScreens() override;
};

class TPrBaremeIR : public TPrEcranVCL {
 public:
  TPrBaremeIR(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
              TCinematicManagerAbstract* cinematic);

  // Keeps nothing: the host's reference values (entries 14-27) are the state
  // that Cancel puts back and that the run report compares with.
  void SauveDataInit() override {}
  void RestaureDataInit() override;
  bool CheckIsModified() override;
  bool DonneesValide(bool showMessage) override;
  void ApresFocusControl() override {}
  // The model's operations, run through the invoker; the TIndex forms do nothing.
  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override;
  void DonneesVersLettrage(structListeLettres*, structListeLettres*, TIndex) override {}
  void LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) override;
  void LettrageVersDonnees(structListeLettres*, structListeLettres*, TIndex) override {}
  void Calcul() override;
  void Select(structListeLettres* list) override;
  void Select(structListeLettres*, TIndex) override {}
  int getAnneeFiscale() override { return 0; }
  bool ApresMajUnLibelle1() override { return true; }
  int ApresMajUnLibelle2() override { return 1; }

  // The window handle of the message manager of the dialog at the root of the tree; 0 without dialog.
  uintptr_t getMessageManagerHandle();
};

class TxFactoryBaremeIR : public TFactoryAbstract {
 public:
  bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) override;
};

class TViewManagementButtonsBaremeIR : public TViewManagementButtons {
 public:
  TViewManagementButtonsBaremeIR(TComponent* owner, TPrManagementButtons* presenter);
  void AvantShow() override {}
  void ApresInitCouleurs1() override {}
  void ApresInitCouleurs2(std::string) override {}
};

class TPrManagementButtonsBaremeIR : public TPrManagementButtonsOf<TViewManagementButtonsBaremeIR> {
 public:
  using TPrManagementButtonsOf::TPrManagementButtonsOf;
};

class TPrBaseFormBaremeIR : public TPrBaseForm {
 public:
  TPrBaseFormBaremeIR(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker);
  void Update() override;
  bool CheckIsModified() override { return false; }
  void LanceDeclaration(int) override {}
  void ApresLanceDeclaration() override {}

 private:
  TDllsingleton* DllSingleton;
};

extern "C" void CreeIHMBaremeIR(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker,
                                TCompteRendu* report);

// The unit's start-up and shutdown entries: they count the unit's users
// (each Finalize gives back one Initialize); the unit has nothing else to
// set up or release.
namespace Cd42_bareme_ir {
void Initialize();
void Finalize();
}  // namespace Cd42_bareme_ir

// The income-tax scale dialog: its presenter, sequencer, page presenter,
// view factory and OK/Cancel bar.
#pragma once

#include "vtqframework/presenters.h"

class TDllsingleton;

extern const char* const kTitreBaremeIR;

class TCinematicManagerBaremeIR : public TCinematicManagerAbstract {
 public:
  explicit TCinematicManagerBaremeIR(TModelAbstract* model);
  void CreateScreenList(std::vector<TScreenInformation>& screens) override;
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
  int getAnneeFiscale() override { return 0; }
  uintptr_t getMessageManagerHandle();
};

class TxFactoryBaremeIR : public TFactoryAbstract {
 public:
  bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) override;
};

class TViewManagementButtonsBaremeIR : public TViewManagementButtons {
 public:
  TViewManagementButtonsBaremeIR(TComponent* owner, TPrManagementButtons* presenter);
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
  void LanceDeclaration(int) {}

 private:
  TDllsingleton* DllSingleton;
};

extern "C" void CreeIHMBaremeIR(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker,
                                TCompteRendu* report);

// The unit's use count.
namespace Cd42_bareme_ir {
void Initialize();
void Finalize();
int Uses();
}  // namespace Cd42_bareme_ir

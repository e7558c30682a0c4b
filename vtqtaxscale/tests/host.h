// The tax-scale dialog opened as the host opens it: the parameters as the
// host leaves them, the model with its label texts, the dialog run with a
// script that plays the user.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrBaremeIR.h"
#include "dmqparams/param_ir.h"
#include "tmdBaremeIR.h"
#include "wyqmisc/wyqmisc.h"

namespace bareme_test {

inline constexpr double kSeuils[7] = {0, 0, 0, 10084, 25710, 73516, 158122};
inline constexpr double kTaux[7] = {0, 0, 0, 11, 30, 41, 45};

// Current and reference values equal, as the host leaves them.
inline void ResetParameters() {
  ParamIRSingleton* p = ParamIRSingleton::GetInstance();
  for (size_t i = 0; i < 7; ++i) {
    for (size_t base : {size_t{0}, ParamIRSingleton::kReference}) {
      p->Set(base + i, kSeuils[i]);
      p->Set(base + ParamIRSingleton::kTaux + i, kTaux[i]);
    }
  }
  wyq::misc::ClearStatements();
}

// Runs the screen's commands, noting the kind of each.
struct RecordingInvoker : TMgtModelInvoker {
  std::vector<std::string> kinds;
  void executeCommand(TMgtModelCmd& command) override {
    kinds.push_back(dynamic_cast<TMgtModelCmdDVL*>(&command)      ? "DVL"
                    : dynamic_cast<TMgtModelCmdLVD*>(&command)    ? "LVD"
                    : dynamic_cast<TMgtModelCmdCalcul*>(&command) ? "Calcul"
                    : dynamic_cast<TMgtModelCmdSelect*>(&command) ? "Select"
                                                                  : "?");
    TMgtModelInvoker::executeCommand(command);
  }
};

struct Host {
  TInfoBarem info{"Vestra Patrimoine"};
  std::unique_ptr<TModelAbstract> model;
  RecordingInvoker invoker;
  TCompteRendu report;

  Host() {
    ResetParameters();
    TRessourceManager* r = info.getRessourceManager();
    r->SetTexte("libvtqtaxlogic.so", 12000, "#TRANCHE_INF1#");
    r->SetTexte("libvtqtaxlogic.so", 12001, "#TRANCHE_INF2#");
    r->SetTexte("libvtqtaxlogic.so", 12002, "#TRANCHE_INF3#");
    r->SetTexte("libvtqtaxlogic.so", 12003, "#TRANCHE_INF4#");
    model.reset(CreeModelBaremeIR(&info));
  }
  ~Host() { TPrBaseForm::SetModalScript(nullptr); }
  void Run(TPrBaseForm::ModalScript script) {
    TPrBaseForm::SetModalScript(std::move(script));
    CreeIHMBaremeIR(nullptr, model.get(), &invoker, &report);
  }
};

}  // namespace bareme_test

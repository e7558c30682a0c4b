// The study tracking dialog opened as the host opens it: the model made
// for a folder, then the dialog run with a script that plays the user.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "PrSuiviEtudes.h"
#include "QMX_mapping/CValidator.h"
#include "TMdSuiviEtudes.h"
#include "vcl/dialogs.h"
#include "vcl/wyqcxvcl.h"
#include "vtqdonnee/configuration.h"
#include "wyqmisc/wyqmisc.h"

namespace suivi_test {

struct Host {
  TInfoSuiviEtudes info;
  std::unique_ptr<TModelAbstract> model;
  TMgtModelInvoker invoker;
  int dialogs = 0;  // save dialogs shown

  explicit Host(const std::string& folder) : info("Vestra Patrimoine", folder), model(CreeModelSuiviEtudes(&info)) {
    QMX_mapping::CValidator::GetInstance()->SetState(true);
    TWyqCxVclConfig::setApplicationName("Vestra Patrimoine");
    wyq::misc::ClearStatements();
  }
  ~Host() {
    TPrBaseForm::SetModalScript(nullptr);
    TSaveDialog::SetExecuteScript(nullptr);
    EffaceChainesVestraREF();
  }
  TMdSuiviEtudes& Model() { return *static_cast<TMdSuiviEtudes*>(model.get()); }
  // The save dialog, when it opens, saves under that name.
  void SaveAs(const std::string& path) {
    TSaveDialog::SetExecuteScript([this, path](TSaveDialog& d) {
      ++dialogs;
      d.TypeFileName(path);
      d.ClickSave();
    });
  }
  void Run(TPrBaseForm::ModalScript script) {
    TPrBaseForm::SetModalScript(std::move(script));
    CreeIHMSuiviEtudes(nullptr, model.get(), &invoker, nullptr);
  }
};

}  // namespace suivi_test

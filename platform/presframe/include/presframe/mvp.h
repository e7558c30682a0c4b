// The model-view-presenter framework, headless and header-only: a view
// interface holding its presenter, the presenter interface, and the form
// that a dialog of the class library derives from to be a view's window.
// The view's messages go through the control kit's message box.
#pragma once

#include <memory>
#include <string>

#include "wyqctrl/docking.h"
#include "wyqctrl/wyqctrl.h"

namespace mvp {

class IMVPPres {
 public:
  virtual ~IMVPPres() = default;
  // Called once the presenter is attached to its view.
  virtual void Initialise() = 0;
};

class IMVPVue {
 public:
  // The presenter handed to the view goes with it.
  virtual ~IMVPVue() = default;
  // Called once the view's window exists.
  virtual void Initialise() = 0;

  // The view takes the presenter (the previous one is deleted) and
  // initialises it.
  void setPres(IMVPPres* pres) {
    _pres.reset(pres);
    if (_pres) _pres->Initialise();
  }
  IMVPPres* getPres() const { return _pres.get(); }

  // Messages to the user; the questions answer true for Yes or OK.
  virtual void ErrorMessage(const std::string& text) { KLB::Messages(text, "", kError); }
  virtual void WarningMessage(const std::string& text) { KLB::Messages(text, "", kWarning); }
  virtual void InfoMessage(const std::string& text) { KLB::Messages(text, "", kInfo); }
  virtual bool YesNoQuestion(const std::string& text) { return KLB::Messages(text, "", kYesNo) == kYes; }
  // kYes, kNo or kCancel.
  virtual int YesNoCancelQuestion(const std::string& text) { return KLB::Messages(text, "", kYesNoCancel); }
  virtual bool OkCancelQuestion(const std::string& text) { return KLB::Messages(text, "", kOkCancel) == kOk; }

  static constexpr int kOk = 1, kCancel = 2, kYes = 6, kNo = 7;

 private:
  static constexpr uint32_t kError = 0x10, kWarning = 0x30, kInfo = 0x40;
  static constexpr uint32_t kOkCancel = 0x1 | 0x20, kYesNoCancel = 0x3 | 0x20, kYesNo = 0x4 | 0x20;
  std::unique_ptr<IMVPPres> _pres;
};

// A dialog of the control kit that is the window of a view.
class TOWLForm : public TDialogWqr {
 public:
  TOWLForm(OWL::TWindow* parent, int32_t resId, OWL::TModule* module) : TDialogWqr(parent, resId, module) {}
  // The view this form shows (not owned: usually the form itself).
  void setVue(IMVPVue* vue) { _vue = vue; }
  IMVPVue* getVue() const { return _vue; }

 private:
  IMVPVue* _vue = nullptr;
};

}  // namespace mvp

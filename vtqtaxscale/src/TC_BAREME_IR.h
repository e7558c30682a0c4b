// The page of the income-tax scale dialog: the view that binds the page's
// controls to letters, and the designed form that lays out the bracket table.
#pragma once

#include "vtqframework/presenters.h"

class PTC_BAREME_IR : public TViewEcranVCL {
 public:
  PTC_BAREME_IR(TComponent* owner, TPrEcranVCL* presenter);

  void SetControlColor(TControl* control) override;
  void ConnectChangeEvents() override;
  void DeclareControls() override;
  // The page's controls take no list data.
  void AttachComplexData() override {}
  void ApresAttachComplexData1() override {}
  void ApresAttachComplexData2() override {}
  void ApresAttachComplexData3() override {}
  void ApresAttachComplexData4() override {}
  void ApresAttachComplexData5() override {}

  // The controls bound to letters (made from the form resource).
  TcxEditNum* o_ID42CST_TRANCHE_IMPOT_3 = nullptr;
  TcxEditNum* o_ID42CST_TRANCHE_IMPOT_4 = nullptr;
  TcxEditNum* o_ID42CST_TRANCHE_IMPOT_5 = nullptr;
  TcxEditNum* o_ID42CST_TRANCHE_IMPOT_6 = nullptr;
  TcxEditNum* o_ID42CST_TAUX_IMPOT_2 = nullptr;
  TcxEditNum* o_ID42CST_TAUX_IMPOT_3 = nullptr;
  TcxEditNum* o_ID42CST_TAUX_IMPOT_4 = nullptr;
  TcxEditNum* o_ID42CST_TAUX_IMPOT_5 = nullptr;
  TcxEditNum* o_ID42CST_TAUX_IMPOT_6 = nullptr;
  TLabel* o_ID42CST_TrancheInf1 = nullptr;
  TLabel* o_ID42CST_TrancheInf2 = nullptr;
  TLabel* o_ID42CST_TrancheInf3 = nullptr;
  TLabel* o_ID42CST_TrancheInf4 = nullptr;

  // Colour of the edited controls.
  static constexpr TColor kCouleurSaisie = 16050141;  // 0xF4E7DD
};

class TC_BAREME_IR : public PTC_BAREME_IR {
 public:
  TC_BAREME_IR(TComponent* owner, TPrEcranVCL* presenter);

 private:
  // Makes the controls of the form resource "TC_BAREME_IR".
  void LoadForm();
};

/*
 * Links the controls of the tax-scale page to the letters through which the framework moves their
 * data. Two constant tables pair controls with letters, and the methods walk them to hook change
 * events, declare letters and create one adapter per control. The control pointers are null until
 * LoadForm has run, which the derived constructor does, so declaring and connecting have to come
 * after it.
 */
#include "TC_BAREME_IR.h"

#include "ltr42/ltr42.h"

namespace {

// The edits in the order the view declares and connects them: rates from the
// last, then limits from the last.
struct EditBinding {
  // A pointer to member, so that one constant table serves each instance of the view through
  // this->*b.control.
  TcxEditNum* PTC_BAREME_IR::*control;
  int16_t letter;
};
constexpr EditBinding kEdits[] = {
    {&PTC_BAREME_IR::o_ID42CST_TAUX_IMPOT_6, ltr42::kLettreTaux6},
    {&PTC_BAREME_IR::o_ID42CST_TAUX_IMPOT_5, ltr42::kLettreTaux5},
    {&PTC_BAREME_IR::o_ID42CST_TAUX_IMPOT_4, ltr42::kLettreTaux4},
    {&PTC_BAREME_IR::o_ID42CST_TAUX_IMPOT_3, ltr42::kLettreTaux3},
    {&PTC_BAREME_IR::o_ID42CST_TAUX_IMPOT_2, ltr42::kLettreTaux2},
    {&PTC_BAREME_IR::o_ID42CST_TRANCHE_IMPOT_6, ltr42::kLettreTranche6},
    {&PTC_BAREME_IR::o_ID42CST_TRANCHE_IMPOT_5, ltr42::kLettreTranche5},
    {&PTC_BAREME_IR::o_ID42CST_TRANCHE_IMPOT_4, ltr42::kLettreTranche4},
    {&PTC_BAREME_IR::o_ID42CST_TRANCHE_IMPOT_3, ltr42::kLettreTranche3},
};

struct LabelBinding {
  TLabel* PTC_BAREME_IR::*control;
  int16_t letter;
};
// Lower bound n has letter 11999 + n: bound 4 has 12003.
constexpr LabelBinding kLabels[] = {
    {&PTC_BAREME_IR::o_ID42CST_TrancheInf4, 12003},
    {&PTC_BAREME_IR::o_ID42CST_TrancheInf3, 12002},
    {&PTC_BAREME_IR::o_ID42CST_TrancheInf2, 12001},
    {&PTC_BAREME_IR::o_ID42CST_TrancheInf1, 12000},
};

}  // namespace

PTC_BAREME_IR::PTC_BAREME_IR(TComponent* owner, TPrEcranVCL* presenter) : TViewEcranVCL(owner, presenter) {
  if (presenter != nullptr) presenter->setView(this);
}

void PTC_BAREME_IR::SetControlColor(TControl* control) {
  // A copy of the class constant: bound by reference, the constant would be
  // emitted as a unique symbol, which keeps the library loaded.
  if (control != nullptr) control->Color = TColor{kCouleurSaisie};
}

void PTC_BAREME_IR::ConnectChangeEvents() {
  for (const EditBinding& b : kEdits) {
    TcxEditNum* edit = this->*b.control;
    // A handler that is already set is kept, and that edit then no longer reports to the view.
    if (edit != nullptr && !edit->OnChange) edit->OnChange = [this](TObject* sender) { OnChangeControl(sender); };
  }
}

void PTC_BAREME_IR::DeclareControls() {
  for (const EditBinding& b : kEdits) AjouteLettreSaisie(b.letter);
  for (const LabelBinding& b : kLabels) AjouteLettreLibelle(b.letter);
  for (const EditBinding& b : kEdits) {
    auto* adapter = new TdCcxEditNum;
    adapter->setLettre(b.letter);
    // Reads the pointer as it is now, so the form must be loaded first. Nine edits and four labels
    // give 13 adapters.
    adapter->setControl(this->*b.control);
    AjouteControl(adapter);
  }
  for (const LabelBinding& b : kLabels) {
    auto* adapter = new TdCLabel;
    adapter->setLettre(b.letter);
    adapter->setControl(this->*b.control);
    AjouteControl(adapter);
  }
}

TC_BAREME_IR::TC_BAREME_IR(TComponent* owner, TPrEcranVCL* presenter) : PTC_BAREME_IR(owner, presenter) {
  // Runs after the base constructor, whose member initializers set the control pointers to null;
  // loading earlier would lose them.
  LoadForm();
}

// The framework's own behaviour, on a small screen: one page with an edit
// bound to a letter and a label, a model holding one number.
#include "vtqframework/presenters.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kValeur = 100;
constexpr int16_t kLibelle = 200;

class CounterModel : public TModelAbstract {
 public:
  using TModelAbstract::TModelAbstract;
  double value = 5;
  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override {
    if (structListeLettres* l = CherchePremiereLettre(values, kValeur)) TransfertDouble(&value, l, kChampVersTexte);
    getStaticsManager().AddTokenInCollection("#V#", std::to_string(static_cast<int>(value)), 7);
    if (structListeLettres* l = CherchePremiereLettre(labels, kLibelle)) {
      ChangeTexteLettre(l, "valeur #V# (#INCONNU#)");
      MajUnLibelle(l);
    }
  }
  void LettrageVersDonnees(structListeLettres* values, structListeLettres*) override {
    if (structListeLettres* l = CherchePremiereLettre(values, kValeur)) TransfertDouble(&value, l, kTexteVersChamp);
  }
};

class Page : public TViewEcranVCL {
 public:
  Page(TComponent* owner, TPrEcranVCL* presenter) : TViewEcranVCL(owner, presenter) {
    edit = new TcxEditNum(this);
    edit->SetName("edit");
    label = new TLabel(this);
    label->SetName("label");
    presenter->setView(this);
  }
  void DeclareControls() override {
    AjouteLettreSaisie(kValeur);
    AjouteLettreLibelle(kLibelle);
    auto* e = new TdCcxEditNum;
    e->setLettre(kValeur);
    e->setControl(edit);
    AjouteControl(e);
    auto* l = new TdCLabel;
    l->setLettre(kLibelle);
    l->setControl(label);
    AjouteControl(l);
  }
  void ConnectChangeEvents() override {
    edit->OnChange = [this](TObject* sender) { OnChangeControl(sender); };
  }
  void SetControlColor(TControl* control) override { control->Color = 0x123456; }
  TcxEditNum* edit;
  TLabel* label;
};

class PagePresenter : public TPrEcranVCL {
 public:
  using TPrEcranVCL::TPrEcranVCL;
  double initial = 0;
  void SauveDataInit() override { initial = static_cast<CounterModel*>(getModel())->value; }
  void RestaureDataInit() override { static_cast<CounterModel*>(getModel())->value = initial; }
  bool CheckIsModified() override { return static_cast<CounterModel*>(getModel())->value != initial; }
  bool DonneesValide(bool show) override {
    if (static_cast<CounterModel*>(getModel())->value >= 0) return true;
    if (show) getPageView()->SetControlFocus(kValeur);
    return false;
  }
};

struct Factory : TFactoryAbstract {
  bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) override {
    if (kind != 0) return false;
    new Page(owner, presenter);
    return true;
  }
};

struct Screen {
  TInfoFramework info{"Application"};
  CounterModel model{&info};
  TMgtModelInvoker invoker;
  TPrBaseForm dialog{nullptr, &model, &invoker};
  PagePresenter* page;
  TPrManagementButtons* bar;

  Screen() {
    page = new PagePresenter(dialog.getPagePanel(), &dialog, &model, &invoker, nullptr);
    page->AddFactory(new Factory);
    page->SauveDataInit();
    dialog.Add(page);
    bar = new TPrManagementButtons(dialog.getButtonPanel(), &dialog, &model, &invoker, nullptr);
    bar->setButtonsView(new TViewManagementButtons(dialog.getButtonPanel(), bar));
    dialog.Add(bar);
  }
};

TEST(FrameworkTest, TypingInAnEditReachesTheModelAndRefreshesTheLabels) {
  Screen s;
  TPrBaseForm::SetModalScript([&](TPrBaseForm& d) {
    auto* edit = d.Control<TcxEditNum>("edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Value(), 5);
    EXPECT_EQ(edit->Color, 0x123456u);
    EXPECT_EQ(d.Control<TLabel>("label")->Caption, "valeur 5 (#INCONNU#)");
    edit->SetValue(8);
    EXPECT_EQ(s.model.value, 8);
    EXPECT_EQ(d.Control<TLabel>("label")->Caption, "valeur 8 (#INCONNU#)");
    d.Control<TButton>("BoutonOk")->Click();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrOk);
  EXPECT_TRUE(s.dialog.getCompteRendu()->isModified());
  EXPECT_GT(s.invoker.Executed(), 0);
  TPrBaseForm::SetModalScript(nullptr);
}

TEST(FrameworkTest, InvalidDataKeepTheDialogOpenAndCancelRestores) {
  Screen s;
  TPrBaseForm::SetModalScript([&](TPrBaseForm& d) {
    auto* edit = d.Control<TcxEditNum>("edit");
    edit->SetValue(-1);
    EXPECT_FALSE(d.Ok());
    EXPECT_TRUE(d.IsOpen());
    EXPECT_TRUE(edit->Focused());
    d.Control<TButton>("BoutonAnnuler")->Click();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrCancel);
  EXPECT_EQ(s.model.value, 5);
  TPrBaseForm::SetModalScript(nullptr);
  // Without a script the dialog closes as if cancelled.
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrCancel);
}

TEST(FrameworkTest, CancelGoesBackToWhatTheLastOkAccepted) {
  Screen s;
  TPrBaseForm::SetModalScript([](TPrBaseForm& d) {
    d.Control<TcxEditNum>("edit")->SetValue(8);
    d.Ok();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrOk);
  TPrBaseForm::SetModalScript([](TPrBaseForm& d) {
    d.Control<TcxEditNum>("edit")->SetValue(9);
    d.Cancel();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrCancel);
  EXPECT_EQ(s.model.value, 8);
  EXPECT_FALSE(s.dialog.getCompteRendu()->isModified());
  TPrBaseForm::SetModalScript(nullptr);
}

TEST(FrameworkTest, StaticsManagerReplacesOnlyKnownTokens) {
  TStaticsManager m;
  m.AddTokenInCollection("#A#", "1", 7);
  m.AddTokenInCollection("#B#", "deux", 7);
  const std::pair<const char*, const char*> cases[] = {
      {"#A# et #B#", "1 et deux"}, {"sans jeton", "sans jeton"}, {"##A#", "#1"}, {"#X# #A#", "#X# 1"}, {"#A", "#A"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(m.RemplaceTexte(text, "#"), expected) << text;
}

}  // namespace

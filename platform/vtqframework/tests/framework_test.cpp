// The framework's own behaviour, on a small screen: one page with an edit
// bound to a letter and a label, a model holding one number.
#include "vtqframework/presenters.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kValeur = 100;
constexpr int16_t kLibelle = 200;

// A model of one number. It writes the number as text into letter kValeur and reads it back from
// there; a letter missing from the list is skipped, so neither direction needs both lists filled.
class CounterModel : public TModelAbstract {
 public:
  using TModelAbstract::TModelAbstract;
  double value = 5;
  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override {
    if (structListeLettres* l = CherchePremiereLettre(values, kValeur)) {
      TransfertDouble(&value, l->texte, kChampVersTexte);
    }
    // The cast to int makes the label read "valeur 5" without decimals. The token is registered
    // again at each fill, before the label text is set, so the label follows the current value.
    getStaticsManager().AddTokenInCollection("#V#", std::to_string(static_cast<int>(value)), 7);
    if (structListeLettres* l = CherchePremiereLettre(labels, kLibelle)) {
      // #INCONNU# is not registered by this model, so the tests expect it to come through
      // unchanged beside the replaced #V#.
      ChangeTexteLettre(l, "valeur #V# (#INCONNU#)");
      MajUnLibelle(l);
    }
  }
  void LettrageVersDonnees(structListeLettres* values, structListeLettres*) override {
    if (structListeLettres* l = CherchePremiereLettre(values, kValeur)) {
      TransfertDouble(&value, l->texte, kTexteVersChamp);
    }
  }
};

class Page : public TViewEcranVCL {
 public:
  Page(TComponent* owner, TPrEcranVCL* presenter) : TViewEcranVCL(owner, presenter) {
    edit = new TcxEditNum(this);
    edit->SetName("edit");
    label = new TLabel(this);
    label->SetName("label");
    // The factory below drops the pointer to the new page, so this call is what makes the page
    // known to its presenter.
    presenter->setView(this);
  }
  // Each control needs two things: a letter in the matching list and an adapter with the same
  // number. LettresVersControles joins the two by that number and leaves the control alone when
  // the letter is missing.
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
    // Goes through OnChangeControl rather than straight to the presenter, so that changes made
    // while the page is being filled are ignored.
    edit->OnChange = [this](TObject* sender) { OnChangeControl(sender); };
  }
  // A recognisable colour: finding it on the edit proves that Prepare went through its colouring
  // loop.
  void SetControlColor(TControl* control) override { control->Color = 0x123456; }
  TcxEditNum* edit;
  TLabel* label;
};

class PagePresenter : public TPrEcranVCL {
 public:
  using TPrEcranVCL::TPrEcranVCL;
  // The value that RestaureDataInit goes back to and CheckIsModified compares with; SauveDataInit
  // moves it forward.
  double initial = 0;
  void ApresFocusControl() override {}
  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override {
    // The transfer is wrapped in a command instead of calling the model directly; the first test
    // checks that the invoker has counted executions.
    ExecuteCommande(TMgtModelCmdDVL(getModel(), values, labels));
  }
  void DonneesVersLettrage(structListeLettres*, structListeLettres*, TIndex) override {}
  void LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) override {
    ExecuteCommande(TMgtModelCmdLVD(getModel(), values, labels));
  }
  void LettrageVersDonnees(structListeLettres*, structListeLettres*, TIndex) override {}
  bool ApresMajUnLibelle1() override { return true; }
  int ApresMajUnLibelle2() override { return 1; }
  void SauveDataInit() override { initial = static_cast<CounterModel*>(getModel())->value; }
  void RestaureDataInit() override { static_cast<CounterModel*>(getModel())->value = initial; }
  bool CheckIsModified() override { return static_cast<CounterModel*>(getModel())->value != initial; }
  // A negative number is refused. With show set, the focus also moves to the edit bound to
  // kValeur, which the invalid data test observes through Focused().
  bool DonneesValide(bool show) override {
    if (static_cast<CounterModel*>(getModel())->value >= 0) return true;
    if (show) getPageView()->SetControlFocus(kValeur);
    return false;
  }
};

struct Factory : TFactoryAbstract {
  bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) override {
    // Kind 0 is the one page this factory knows; false tells the caller that nothing was made.
    if (kind != 0) return false;
    new Page(owner, presenter);
    return true;
  }
};

// A dialog that counts the window's close events.
class Dialog : public TPrBaseForm {
 public:
  using TPrBaseForm::TPrBaseForm;
  int queries = 0, closes = 0;
  void OnCloseQuery(TObject* sender, bool& canClose) override {
    ++queries;
    TPrBaseForm::OnCloseQuery(sender, canClose);
  }
  void OnClose(TObject* sender, TCloseAction& action) override {
    ++closes;
    TPrBaseForm::OnClose(sender, action);
  }
};

// The dialog is given the addresses of the model and the invoker, so they are declared before it:
// members are built in this order and destroyed in the reverse one.
struct Screen {
  TInfoFramework info{"Application"};
  CounterModel model{&info};
  TMgtModelInvoker invoker;
  Dialog dialog{nullptr, &model, &invoker};
  PagePresenter* page;
  TPrManagementButtons* bar;

  Screen() {
    page = new PagePresenter(dialog.getPanelEcranVCL(), &dialog, &model, &invoker, nullptr);
    page->AddFactory(new Factory);
    // Takes 5 as the starting snapshot; without it initial would still be 0 and the untouched page
    // would count as modified.
    page->SauveDataInit();
    dialog.Add(page);
    bar = new TPrManagementButtonsOf<TViewManagementButtons>(dialog.getPanelManagementButtons(), &dialog, &model,
                                                             &invoker, nullptr);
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
    // The expectations right after this line hold only if the change event, the transfer to the
    // model and the label refresh all finish before SetValue returns.
    edit->SetValue(8);
    EXPECT_EQ(s.model.value, 8);
    EXPECT_EQ(d.Control<TLabel>("label")->Caption, "valeur 8 (#INCONNU#)");
    d.Control<TButton>("BoutonOk")->Click();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrOk);
  EXPECT_TRUE(s.dialog.getCompteRendu()->isModified());
  EXPECT_GT(s.invoker.Executed(), 0);
  // The script is set on the class, not on one dialog, and it captures the local Screen by
  // reference, so it is removed before the Screen goes away.
  TPrBaseForm::SetModalScript(nullptr);
}

TEST(FrameworkTest, InvalidDataKeepTheDialogOpenAndCancelRestores) {
  Screen s;
  TPrBaseForm::SetModalScript([&](TPrBaseForm& d) {
    auto* edit = d.Control<TcxEditNum>("edit");
    edit->SetValue(-1);
    // The -1 has already reached the model by now; Ok fails because DonneesValide refuses it, and
    // Cancel has to bring back the 5.
    EXPECT_FALSE(d.Ok());
    EXPECT_TRUE(d.IsOpen());
    EXPECT_TRUE(edit->Focused());
    d.Control<TButton>("BoutonAnnuler")->Click();
  });
  EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrCancel);
  EXPECT_EQ(s.model.value, 5);
  EXPECT_EQ(s.dialog.closes, 0);  // the button closed it
  TPrBaseForm::SetModalScript(nullptr);
}

// The window's close box goes through OnCloseQuery, then OnClose, which
// cancels; a script that ends with the dialog open leaves it by the close
// box too.
TEST(FrameworkTest, TheCloseBoxCancelsThroughTheWindowsCloseEvents) {
  const std::function<void(TPrBaseForm&)> scripts[] = {
      [](TPrBaseForm& d) {
        d.Control<TcxEditNum>("edit")->SetValue(8);
        EXPECT_TRUE(d.getFormView()->Close());
        EXPECT_FALSE(d.IsOpen());
        EXPECT_FALSE(d.getFormView()->Visible);
      },
      [](TPrBaseForm& d) { d.Control<TcxEditNum>("edit")->SetValue(8); },
  };
  for (const auto& script : scripts) {
    // A new Screen for each script, so the model starts at 5 and both counters at 0.
    Screen s;
    TPrBaseForm::SetModalScript(script);
    EXPECT_EQ(s.dialog.Execute(), TPrBaseForm::mrCancel);
    EXPECT_EQ(s.model.value, 5);
    EXPECT_FALSE(s.dialog.getCompteRendu()->isModified());
    EXPECT_EQ(s.dialog.queries, 1);
    EXPECT_EQ(s.dialog.closes, 1);
  }
  TPrBaseForm::SetModalScript(nullptr);
}

// Runs the same dialog twice. Ok in the first run makes 8 the accepted value, so cancelling after
// typing 9 gives 8, not the 5 the model began with.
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

TEST(FrameworkTest, TheBarsViewShowsAndHidesWithTheDialog) {
  Screen s;
  TViewManagementButtons* view = s.bar->getButtonsView();
  s.dialog.Hide();
  EXPECT_FALSE(view->Visible);
  s.dialog.Show();
  EXPECT_TRUE(view->Visible);
}

TEST(FrameworkTest, StaticsManagerReplacesOnlyKnownTokens) {
  TStaticsManager m;
  m.AddTokenInCollection("#A#", "1", 7);
  m.AddTokenInCollection("#B#", "deux", 7);
  // "##A#" gives "#1" because the stray first mark is kept and the token is still found one
  // character later; "#A" has no closing mark, so it stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"#A# et #B#", "1 et deux"}, {"sans jeton", "sans jeton"}, {"##A#", "#1"}, {"#X# #A#", "#X# 1"}, {"#A", "#A"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(m.RemplaceTexte(text, "#"), expected) << text;
}

}  // namespace

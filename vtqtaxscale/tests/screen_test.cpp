/*
 * Drives the tax-scale dialog as a user would and checks the parameters, labels, commands and run
 * report that result. Most tests build a Host, which resets the process-wide parameters, then pass
 * Run a script that edits controls and ends the dialog with OK, Cancel or a close. What the script
 * changed is checked again after Run returns, when the report has been copied out. The last tests
 * also build the dialog directly, without running it, to reach its presenters and views.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PrBaremeIR.h"
#include "TC_BAREME_IR.h"
#include "dmqparams/param_ir.h"
#include "host.h"
#include "tmdBaremeIR.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using namespace bareme_test;

// Follows one edit through the whole chain: control, parameter, dependent label, and finally the
// report after OK.
TEST(BaremeScreenTest, EditingALimitThenOkUpdatesParametersLabelsAndReport) {
  Host host;
  host.Run([](TPrBaseForm& d) {
    EXPECT_EQ(d.getFormView()->getScreenName(), "Barème de l'impôt sur le revenu");
    auto* limit2 = d.Control<TcxEditNum>("o_ID42CST_TRANCHE_IMPOT_4");
    // ASSERT_NE returns from the script lambda alone; the checks after Run are still made.
    ASSERT_NE(limit2, nullptr);
    // Limit 4 as set by ResetParameters. The label two lines down shows the same figure, because
    // lower bound 2 repeats limit 4.
    EXPECT_EQ(limit2->Value(), 25710);
    EXPECT_EQ(limit2->Color, PTC_BAREME_IR::kCouleurSaisie);
    EXPECT_EQ(d.Control<TLabel>("o_ID42CST_TrancheInf2")->Caption, "25 710");
    EXPECT_EQ(d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_6")->Value(), 45);

    // Setting the value fires the change event, so the parameter and the label follow while the
    // dialog is still open.
    limit2->SetValue(26000);
    EXPECT_EQ(ParamIRSingleton::GetInstance()->Seuil(4), 26000);
    EXPECT_EQ(d.Control<TLabel>("o_ID42CST_TrancheInf2")->Caption, "26 000");
    EXPECT_EQ(d.Control<TLabel>("o_ID42CST_TrancheInf4")->Caption, "158 122");  // the fifth bracket's lower bound
    d.Control<TButton>("BoutonOk")->Click();
    EXPECT_FALSE(d.IsOpen());
  });
  EXPECT_EQ(ParamIRSingleton::GetInstance()->Seuil(4), 26000);
  // Limit 4 is now 26000 and its reference still 25710, hence modified.
  EXPECT_TRUE(host.report.isModified());
  EXPECT_EQ(host.report.getAppele(), 9);
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

// The page's data move as the model's commands, run through the host's
// invoker: at show, its letters are selected and filled; an edit goes to the
// model, which computes, and the labels come back.
TEST(BaremeScreenTest, DataMoveAsCommandsThroughTheHostsInvoker) {
  Host host;
  host.Run([&](TPrBaseForm& d) {
    // Only these two commands have run by the time the script starts: selecting the letters, then
    // filling them from the model. Nothing is computed at opening.
    EXPECT_EQ(host.invoker.kinds, (std::vector<std::string>{"Select", "DVL"}));
    // Child 0 is the page presenter, child 1 the button bar.
    auto* page = dynamic_cast<TPrEcranVCL*>(d.Children()[0].get());
    ASSERT_NE(page, nullptr);
    int letters = 0;
    // Walks the linked list of edited letters up to its end mark. The four label letters are in a
    // separate list and are not counted: five rates and four limits make 9.
    for (structListeLettres* l = VaPremiereLettre(page->getPageView()->LettresSaisies()); !FinListeLettre(l);
         l = VaLettreSuivante(l), ++letters) {
      EXPECT_EQ(l->flag, 1) << l->numero;
    }
    EXPECT_EQ(letters, 9);
    // Forgets the commands of the opening, so that the next check sees those of the edit alone.
    host.invoker.kinds.clear();
    d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_4")->SetValue(42);
    // The order matters: the value must reach the model before it computes, and the labels can
    // only be read back afterwards.
    EXPECT_EQ(host.invoker.kinds, (std::vector<std::string>{"LVD", "Calcul", "DVL"}));
    EXPECT_EQ(ParamIRSingleton::GetInstance()->Taux(4), 42);
    d.Cancel();
  });
}

// Edits one rate and one limit, then compares all 14 current values with their references, so that
// a stray change elsewhere is caught too.
TEST(BaremeScreenTest, CancelPutsTheReferenceValuesBack) {
  Host host;
  host.Run([](TPrBaseForm& d) {
    d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_3")->SetValue(12);
    d.Control<TcxEditNum>("o_ID42CST_TRANCHE_IMPOT_3")->SetValue(9000);
    d.Control<TButton>("BoutonAnnuler")->Click();
  });
  for (size_t i = 0; i < ParamIRSingleton::kReference; ++i) {
    // A current value and its reference lie 14 entries apart.
    EXPECT_EQ(ParamIRSingleton::GetInstance()->Get(i), ParamIRSingleton::GetInstance()->Get(i + 14)) << i;
  }
  // The data were changed during the run, but the report is judged on the state after the restore.
  EXPECT_FALSE(host.report.isModified());
}

// OK keeps the edited values as the current ones and leaves the host's
// reference values alone: a later session's Cancel goes back to those.
TEST(BaremeScreenTest, CancelGoesBackToTheHostsReferenceAfterAnOk) {
  Host host;
  host.Run([](TPrBaseForm& d) {
    d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_3")->TypeText("12");
    EXPECT_TRUE(d.Ok());
  });
  ParamIRSingleton* p = ParamIRSingleton::GetInstance();
  EXPECT_EQ(p->Taux(3), 12);
  // OK must not move the reference up to 12, or the second session below would have nothing to go
  // back to.
  EXPECT_EQ(p->Get(ParamIRSingleton::kReference + ParamIRSingleton::kTaux + 3), 11);
  EXPECT_TRUE(host.report.isModified());

  // Second session on the same Host: only its constructor resets the parameters, so the 12
  // accepted above is still current.
  host.Run([](TPrBaseForm& d) {
    EXPECT_EQ(d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_3")->Value(), 12);
    d.Control<TButton>("BoutonAnnuler")->Click();
  });
  EXPECT_EQ(p->Taux(3), 11);
  EXPECT_FALSE(host.report.isModified());
}

// The host's reference values differ from the current ones: opening the
// dialog leaves them alone; Cancel (or closing the window) puts them back into
// the current values; OK keeps the current values and writes no reference.
TEST(BaremeScreenTest, OpeningLeavesTheHostsReferenceValues) {
  // Positions in the parameter array: rate 3 and limit 4, then the same two in the reference half.
  constexpr size_t kTaux3 = ParamIRSingleton::kTaux + 3;
  constexpr size_t kSeuil4 = ParamIRSingleton::kSeuils + 4;
  constexpr size_t kRefTaux3 = ParamIRSingleton::kReference + kTaux3;
  constexpr size_t kRefSeuil4 = ParamIRSingleton::kReference + kSeuil4;
  struct Case {
    const char* name;
    std::function<void(TPrBaseForm&)> script;
    // With current values 11 and 25710 and references 10.5 and 25000, a row ending in 10.5 and
    // 25000 was restored, and one keeping 11 or 25710 was accepted.
    double taux3, seuil4;        // current rate 3 and limit 4 afterwards
    double refTaux3, refSeuil4;  // their references afterwards
    bool modified;
  };
  const auto edit = [](TPrBaseForm& d, const char* name, const char* text) {
    d.Control<TcxEditNum>(name)->TypeText(text);
  };
  // Each way of leaving the dialog other than OK must restore, even a script that simply ends. An
  // OK without edits is still reported as modified, because 11 differs from the reference 10.5
  // although the user typed nothing.
  const Case cases[] = {
      {"cancel", [](TPrBaseForm& d) { d.Cancel(); }, 10.5, 25000, 10.5, 25000, false},
      {"window closed", [](TPrBaseForm& d) { EXPECT_TRUE(d.getFormView()->Close()); }, 10.5, 25000, 10.5, 25000,
       false},
      {"edit then window closed",
       [&](TPrBaseForm& d) {
         edit(d, "o_ID42CST_TRANCHE_IMPOT_4", "26000");
         EXPECT_TRUE(d.getFormView()->Close());
       },
       10.5, 25000, 10.5, 25000, false},
      {"script ends with the window open", [](TPrBaseForm&) {}, 10.5, 25000, 10.5, 25000, false},
      {"edit then cancel",
       [&](TPrBaseForm& d) {
         edit(d, "o_ID42CST_TAUX_IMPOT_3", "12");
         d.Control<TButton>("BoutonAnnuler")->Click();
       },
       10.5, 25000, 10.5, 25000, false},
      {"refused OK then cancel",
       [&](TPrBaseForm& d) {
         // 5000 is below limit 3 at 10084, so OK is refused and the dialog stays open for the
         // Cancel.
         edit(d, "o_ID42CST_TRANCHE_IMPOT_4", "5000");
         EXPECT_FALSE(d.Ok());
         d.Cancel();
       },
       10.5, 25000, 10.5, 25000, false},
      {"OK unchanged", [](TPrBaseForm& d) { d.Control<TButton>("BoutonOk")->Click(); }, 11, 25710, 10.5, 25000, true},
      {"edit then OK",
       [&](TPrBaseForm& d) {
         edit(d, "o_ID42CST_TAUX_IMPOT_3", "12");
         EXPECT_TRUE(d.Ok());
       },
       12, 25710, 10.5, 25000, true},
  };
  for (const Case& c : cases) {
    Host host;
    ParamIRSingleton* p = ParamIRSingleton::GetInstance();
    // Set after the Host is built, because its constructor writes equal current and reference
    // values.
    p->Set(kRefTaux3, 10.5);
    p->Set(kRefSeuil4, 25000);
    host.Run([&](TPrBaseForm& d) {
      // Checked before the script acts, to tell a change made by opening from one made by closing.
      EXPECT_EQ(p->Get(kRefTaux3), 10.5) << c.name;
      EXPECT_EQ(p->Get(kRefSeuil4), 25000) << c.name;
      EXPECT_EQ(d.Control<TcxEditNum>("o_ID42CST_TAUX_IMPOT_3")->Value(), 11) << c.name;
      c.script(d);
    });
    EXPECT_EQ(p->Get(kTaux3), c.taux3) << c.name;
    EXPECT_EQ(p->Get(kSeuil4), c.seuil4) << c.name;
    EXPECT_EQ(p->Get(kRefTaux3), c.refTaux3) << c.name;
    EXPECT_EQ(p->Get(kRefSeuil4), c.refSeuil4) << c.name;
    EXPECT_EQ(host.report.isModified(), c.modified) << c.name;
  }
}

TEST(BaremeScreenTest, TypedTextGoesThroughTheEditMask) {
  struct Case {
    const char* edit;
    const char* typed;
    double value;
  };
  // The mask drops what it does not accept instead of refusing the input. The minus sign
  // disappears, a limit loses its comma (10,5 becomes 105) and its ninth digit, a rate loses its
  // third decimal (7,125 becomes 7.12), and text without digits counts as 0.
  const Case cases[] = {
      {"o_ID42CST_TRANCHE_IMPOT_3", "-30", 30},       {"o_ID42CST_TRANCHE_IMPOT_3", "10,5", 105},
      {"o_ID42CST_TRANCHE_IMPOT_3", "123456789", 12345678}, {"o_ID42CST_TRANCHE_IMPOT_3", "", 0},
      {"o_ID42CST_TAUX_IMPOT_2", "12,5", 12.5},       {"o_ID42CST_TAUX_IMPOT_2", "-5", 5},
      {"o_ID42CST_TAUX_IMPOT_2", "7,125", 7.12},      {"o_ID42CST_TAUX_IMPOT_2", "abc", 0},
  };
  for (const Case& c : cases) {
    Host host;
    host.Run([&](TPrBaseForm& d) {
      auto* edit = d.Control<TcxEditNum>(c.edit);
      edit->TypeText(c.typed);
      EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.edit << " " << c.typed;
      d.Cancel();
    });
  }

  // Negative limits typed one after the other cannot pass as increasing ones.
  Host host;
  host.Run([](TPrBaseForm& d) {
    const std::pair<const char*, const char*> typed[] = {{"o_ID42CST_TRANCHE_IMPOT_3", "-30"},
                                                         {"o_ID42CST_TRANCHE_IMPOT_4", "-20"},
                                                         {"o_ID42CST_TRANCHE_IMPOT_5", "-10"},
                                                         {"o_ID42CST_TRANCHE_IMPOT_6", "0"}};
    // Without their signs the values are 30, 20, 10 and 0, a falling series. The first pair, 30
    // and 20, already fails, so the focus goes to limit 4.
    for (const auto& [name, text] : typed) d.Control<TcxEditNum>(name)->TypeText(text);
    EXPECT_FALSE(d.Ok());
    EXPECT_TRUE(d.Control<TcxEditNum>("o_ID42CST_TRANCHE_IMPOT_4")->Focused());
    d.Cancel();
  });
  // The original limit 3 is back after Cancel, not the typed 30.
  EXPECT_EQ(ParamIRSingleton::GetInstance()->Seuil(3), 10084);
}

// Checks which edit gets the focus for each pair that can break the order, with equal neighbours
// counting as a break.
TEST(BaremeScreenTest, LimitsMustIncrease) {
  struct Case {
    double t3, t4, t5, t6;
    const char* focused;  // null: valid
  };
  // In 10, 20, 20, 30 the second pair is equal and limit 5 is named; in 30, 20, 40, 50 the first
  // pair falls and limit 4 is named; in 10, 20, 30, 30 only the last pair is left, so limit 6.
  const Case cases[] = {
      {10, 20, 20, 30, "o_ID42CST_TRANCHE_IMPOT_5"}, {30, 20, 40, 50, "o_ID42CST_TRANCHE_IMPOT_4"},
      {10, 20, 30, 30, "o_ID42CST_TRANCHE_IMPOT_6"}, {10, 20, 30, 40, nullptr},
  };
  for (const Case& c : cases) {
    Host host;
    host.Run([&](TPrBaseForm& d) {
      const std::pair<const char*, double> edits[] = {{"o_ID42CST_TRANCHE_IMPOT_6", c.t6},
                                                      {"o_ID42CST_TRANCHE_IMPOT_5", c.t5},
                                                      {"o_ID42CST_TRANCHE_IMPOT_4", c.t4},
                                                      {"o_ID42CST_TRANCHE_IMPOT_3", c.t3}};
      for (const auto& [name, value] : edits) d.Control<TcxEditNum>(name)->SetValue(value);
      const bool closed = d.Ok();
      EXPECT_EQ(closed, c.focused == nullptr);
      if (c.focused != nullptr) {
        EXPECT_TRUE(d.Control<TcxEditNum>(c.focused)->Focused()) << c.focused;
        // One refusal gives exactly one message. The Host constructor cleared those of the
        // previous case.
        ASSERT_EQ(wyq::misc::Statements().size(), 1u);
        EXPECT_EQ(wyq::misc::Statements()[0].text, "Les tranches du barème doivent être croissantes.");
        EXPECT_EQ(wyq::misc::Statements()[0].kind, 1);
        EXPECT_EQ(wyq::misc::Statements()[0].title, "Vestra Patrimoine");
        d.Cancel();
      }
    });
  }
}

TEST(BaremeScreenTest, ModifiedMarkAndRestore) {
  Host host;
  // The dialog is built but not run, so its page presenter has no view and can be called directly.
  TPrBaseFormBaremeIR dialog(nullptr, host.model.get(), &host.invoker);
  auto* page = dynamic_cast<TPrBaremeIR*>(dialog.Children()[0].get());
  ASSERT_NE(page, nullptr);
  ParamIRSingleton* p = ParamIRSingleton::GetInstance();
  // Written straight into the parameters, past the edits: rate 4 has the reference 30, so 31
  // counts as modified and 30 again does not.
  p->Set(ParamIRSingleton::kTaux + 4, 31);
  EXPECT_TRUE(page->CheckIsModified());
  EXPECT_TRUE(dialog.getCompteRendu()->isModified());
  p->Set(ParamIRSingleton::kTaux + 4, 30);
  EXPECT_FALSE(page->CheckIsModified());
  // Entry 3 is limit 3. One limit and one rate are changed, so that both halves of the restoring
  // loop are needed.
  p->Set(3, 1);
  p->Set(ParamIRSingleton::kTaux + 6, 50);
  page->RestaureDataInit();
  EXPECT_FALSE(page->CheckIsModified());
  // No page view yet: the data count as valid.
  p->Set(3, 1e9);
  EXPECT_TRUE(page->DonneesValide(true));
}

// Checks the fixed set-up made by the constructors: sizes, the single screen entry, the factory's
// refusal and the positions of the buttons.
TEST(BaremeScreenTest, DialogSequencerFactoryAndBar) {
  Host host;
  TPrBaseFormBaremeIR dialog(nullptr, host.model.get(), &host.invoker);
  EXPECT_EQ(dialog.getFormView()->ClientWidth, 438);
  // The height of 235 arrives at the panel that holds the page, which is why it is read there and
  // not from the window.
  EXPECT_EQ(dialog.getPanelEcranVCL()->Height, 235);  // the dialog view's second operation
  EXPECT_EQ(dialog.getFormView()->BorderStyle, TBorderStyle::Single);
  EXPECT_FALSE(dialog.getFormView()->AutoScroll);

  TCinematicManagerAbstract* sequencer = dialog.getCinematicManager();
  EXPECT_EQ(sequencer->getScreenDllName(), "libvtqtaxscale.so");
  const std::vector<TScreenInformation>& screens = sequencer->getScreenList();  // made with the sequencer
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].titre, "Barème de l'impôt sur le revenu");
  EXPECT_EQ(screens[0].id, 12000);
  EXPECT_EQ(screens[0].etat, ENUM_STATE{1});
  EXPECT_EQ(screens[0].famille, ENUM_FAMILLE_ECRANS{16});

  TxFactoryBaremeIR factory;
  TPanel panel(nullptr);
  // Kind 1 is not known to the factory. The empty panel shows that no view was created and left
  // behind with its owner.
  EXPECT_FALSE(factory.create(1, &panel, nullptr));
  EXPECT_TRUE(panel.Components().empty());

  // The page names the window of the dialog at the root of its tree, which
  // receives the dialog's messages; a page outside a dialog names none.
  auto* page = dynamic_cast<TPrBaremeIR*>(dialog.Children()[0].get());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getMessageManagerHandle(), reinterpret_cast<uintptr_t>(dialog.getFormView()));
  // Built without a parent, so the root of its tree is no dialog and the handle is 0.
  TPrBaremeIR seule(nullptr, nullptr, host.model.get(), &host.invoker, nullptr);
  EXPECT_EQ(seule.getMessageManagerHandle(), 0u);

  auto* bar = dynamic_cast<TPrManagementButtons*>(dialog.Children()[1].get());
  ASSERT_NE(bar, nullptr);
  TViewManagementButtons* buttons = bar->getButtonsView();
  EXPECT_EQ(buttons->Width, 441);
  EXPECT_EQ(buttons->MaxWidth, 441);
  // The bar places its buttons by their distance from the right edge, here 131 and 331 from the
  // left.
  EXPECT_EQ(buttons->BoutonOk()->Left, 441 - 310);
  EXPECT_EQ(buttons->BoutonAide()->Left, 441 - 110);
}

TEST(BaremeScreenTest, SmallLabelsAreCentredVertically) {
  Host host;
  host.Run([](TPrBaseForm& d) {
    // Labels from rows 2 and 5, each 21 x 21, the size that LoadForm centres vertically. Their
    // horizontal alignment must stay at the left.
    for (const char* name : {"o_NL42_Label7", "o_NL42_Label9", "o_NL42_Label10", "o_NL42_Label27"}) {
      auto* label = d.Control<TLabel>(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_EQ(label->Width, 21) << name;
      EXPECT_EQ(label->Height, 21) << name;
      EXPECT_EQ(label->Layout, TTextLayout::Center) << name;
      EXPECT_EQ(label->Alignment, TAlignment::LeftJustify) << name;
    }
    EXPECT_EQ(d.Control<TLabel>("o_NL42_Label4")->Layout, TTextLayout::Top);  // 40 x 17
    d.Cancel();
  });
}

TEST(BaremeScreenTest, AHandlerAssignedBeforeConnectingIsKept) {
  Host host;
  TPrBaseFormBaremeIR dialog(nullptr, host.model.get(), &host.invoker);
  auto* page = dynamic_cast<TPrEcranVCL*>(dialog.Children()[0].get());
  // Kind 0 makes the page view through the factory, without preparing it yet.
  ASSERT_TRUE(page->CreateView(0));
  auto* view = dynamic_cast<PTC_BAREME_IR*>(page->getPageView());
  ASSERT_NE(view, nullptr);
  int own = 0;
  // Assigned between creating the view and preparing it, since Prepare connects the view's own
  // handler to the edits that have none.
  view->o_ID42CST_TAUX_IMPOT_4->OnChange = [&own](TObject*) { ++own; };
  view->Prepare();
  view->o_ID42CST_TAUX_IMPOT_4->SetValue(99);
  EXPECT_EQ(own, 1);
  // The 99 was counted by the test's handler and did not reach the model, so rate 4 keeps its 30.
  // Rate 5 has the view's handler and does pass its 46 on.
  EXPECT_EQ(ParamIRSingleton::GetInstance()->Taux(4), 30);  // its own handler, not the view's
  view->o_ID42CST_TAUX_IMPOT_5->SetValue(46);
  EXPECT_EQ(ParamIRSingleton::GetInstance()->Taux(5), 46);
  EXPECT_EQ(view->LettresSaisies() != nullptr, true);
  // Nine edits and four lower-bound labels. The edit with its own handler still has an adapter.
  EXPECT_EQ(view->Adapters().size(), 13u);
}

}  // namespace

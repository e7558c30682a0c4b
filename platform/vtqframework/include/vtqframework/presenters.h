// The presenter tree of the screen framework: composite presenters, the page
// presenter with its view factories, the modal dialog presenter and the
// OK/Cancel bar presenter.
//
// The virtual operations keep the order of the host's framework, whose tables
// the screens' presenters fill. An operation of that framework that has no
// name of its own here is named after the one it follows (ApresFocusControl,
// ApresDefaut1, ...); its meaning is the host framework's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vtqframework/cinematic.h"
#include "vtqframework/model.h"
#include "vtqframework/views.h"

class TPrEcranVCL;

// Makes the view of a page presenter for a kind of view.
class TFactoryAbstract {
 public:
  virtual ~TFactoryAbstract() = default;
  virtual bool create(int kind, TComponent* owner, TPrEcranVCL* presenter) = 0;
};

class TPrComposite {
 public:
  TPrComposite(TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
               TCinematicManagerAbstract* cinematic);
  virtual ~TPrComposite();
  TPrComposite(const TPrComposite&) = delete;
  TPrComposite& operator=(const TPrComposite&) = delete;

  // Defaults apply the operation to every child.
  virtual void Add(TPrComposite* child);     // takes ownership
  virtual void Remove(TPrComposite* child);  // gives ownership back to the caller
  virtual void SaveData();
  virtual void LoadData();
  virtual void Accept(const std::function<void(TPrComposite&)>& visit);
  virtual void Show();
  virtual void Hide();
  virtual void SauveDataInit();
  virtual void RestaureDataInit();
  virtual bool CheckIsModified();
  virtual void SetControlHelpContext() {}
  virtual void Update();
  virtual void MiseAJourCompteRendu() {}
  virtual bool EcranValide() { return DonneesValide(false); }
  virtual bool DonneesValide(bool showMessage);
  virtual void FocusControl() {}

  // Moves the presenter's view to the left edge of its parent.
  void MoveLeft();
  void setHelpContext(int context) { helpContext_ = context; }
  int getHelpContext() const { return helpContext_; }

  TPrComposite* getParent() const { return parent_; }
  TPrComposite* getRoot();
  TCinematicManagerAbstract* getCinematicManager() const { return cinematic_; }
  TCompteRendu* getCompteRendu();  // the root's report
  void setView(TObject* view) { view_ = view; }
  TObject* getView() const { return view_; }
  TModelAbstract* getModel() const { return model_; }
  TMgtModelInvoker* getInvoker() const { return invoker_; }
  const std::vector<std::unique_ptr<TPrComposite>>& Children() const { return children_; }

 protected:
  void DeleteChildren() { children_.clear(); }
  void setCinematic(TCinematicManagerAbstract* cinematic) { cinematic_ = cinematic; }
  // Runs a command of the model through the presenter's invoker; nothing
  // runs without a model or an invoker.
  void ExecuteCommande(TMgtModelCmd&& commande);

 private:
  TPrComposite* parent_;
  TModelAbstract* model_;
  TMgtModelInvoker* invoker_;
  TCinematicManagerAbstract* cinematic_;
  TObject* view_ = nullptr;
  int helpContext_ = 0;
  TCompteRendu compteRendu_;
  std::vector<std::unique_ptr<TPrComposite>> children_;
};

// A page: its view is made by its factories on its panel; data move between
// the model and the view's letters through the exchange operations.
class TPrEcranVCL : public TPrComposite {
 public:
  TPrEcranVCL(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
              TCinematicManagerAbstract* cinematic);

  virtual void ApresFocusControl() = 0;
  // The exchanges between the model and the view's letters. Each page says
  // how its data move (through the invoker, as a rule); here they move
  // nothing. The TIndex forms serve pages over a table.
  virtual void DonneesVersLettrage(structListeLettres* /*values*/, structListeLettres* /*labels*/) {}
  virtual void DonneesVersLettrage(structListeLettres* /*values*/, structListeLettres* /*labels*/, TIndex) {}
  virtual void LettrageVersDonnees(structListeLettres* /*values*/, structListeLettres* /*labels*/) {}
  virtual void LettrageVersDonnees(structListeLettres* /*values*/, structListeLettres* /*labels*/, TIndex) {}
  virtual void Calcul() {}
  virtual void Select(structListeLettres* /*list*/) {}
  virtual void Select(structListeLettres* /*list*/, TIndex) {}
  virtual int getAnneeFiscale() { return 0; }
  // Makes the page's view (kind 0) when there is none, prepares it and shows
  // it (its OnShow fires).
  virtual void ChangeView();
  // Asks the factories, in order, for a view of that kind.
  virtual bool CreateView(int kind);
  // Refreshes the page: the model's data to the view's controls.
  virtual void OnChange() { LoadData(); }
  // Replaces the model's known tokens in one label letter's text.
  virtual void MajUnLibelle(structListeLettres* letter);
  virtual bool ApresMajUnLibelle1() = 0;
  virtual int ApresMajUnLibelle2() = 0;

  // Shows the view (ChangeView), selects its edited letters and loads the data.
  void Show() override;
  void LoadData() override;
  void SaveData() override;

  void AddFactory(TFactoryAbstract* factory) { factories_.emplace_back(factory); }  // takes ownership
  TViewEcranVCL* getPageView() const { return dynamic_cast<TViewEcranVCL*>(getView()); }
  TComponent* getPanel() const { return panel_; }
  // A control of the page changed: its letter goes to the model, which
  // computes (Calcul); the labels come back.
  void ControlChanged(TObject* sender);

 private:
  TComponent* panel_;
  std::vector<std::unique_ptr<TFactoryAbstract>> factories_;
};

// The modal dialog. Headless: Execute runs the modal script that the caller
// (a test) set, which acts as the user: edits controls, presses OK or
// Cancel, or closes the window (getFormView()->Close(), the close box).
class TPrBaseForm : public TPrComposite {
 public:
  enum Result { mrNone = 0, mrOk = 1, mrCancel = 2 };
  using ModalScript = std::function<void(TPrBaseForm&)>;

  TPrBaseForm(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker);
  ~TPrBaseForm() override;

  // Shows the dialog until it closes; the result says how. A script that
  // ends with the dialog open leaves it as the user does, by the close box.
  virtual int Execute();
  // The dialogs here have one screen: there is no other to show.
  virtual void ChangeScreen(int /*screen*/) {}
  // Cancel: puts the data back as they were and closes.
  virtual void Cancel();
  // OK: checks the data; when valid, saves them, closes and keeps them as the
  // data a later Cancel puts back (SauveDataInit). False when refused.
  virtual bool Ok();
  // The dialogs here have no default values to put back.
  virtual void Defaut() {}
  // The window closes (its close box): when no button closed the dialog
  // first, that is a Cancel.
  virtual void OnClose(TObject* sender, TCloseAction& action);
  // Whether the window may close: always.
  virtual void OnCloseQuery(TObject* sender, bool& canClose);
  // Starts the tax form of a declaration; these dialogs have none.
  virtual void LanceDeclaration(int /*declaration*/) {}
  virtual void ApresLanceDeclaration() {}

  TViewBaseForm* getFormView() const { return form_.get(); }
  TPanel* getPanelEcranVCL() const { return form_->PagePanel(); }
  TPanel* getPanelManagementButtons() const { return form_->ButtonPanel(); }
  // The window that receives the dialog's messages.
  TViewBaseForm* getMessageManager() const { return form_.get(); }
  void setCinematicManager(std::unique_ptr<TCinematicManagerAbstract> cinematic);

  // Builds a one-page dialog: the sequencer, which becomes the dialog's and
  // is then told the screen library's name, the page presenter on the page
  // panel and the button bar on the button panel, in this order.
  template <class Sequencer, class Page, class Bar>
  void AssembleScreen(TModelAbstract* model, TMgtModelInvoker* invoker, const std::string& screenDllName) {
    setCinematicManager(std::make_unique<Sequencer>(model));
    getCinematicManager()->setScreenDllName(screenDllName);
    Add(new Page(getPanelEcranVCL(), getRoot(), model, invoker, getCinematicManager()));
    Add(new Bar(getPanelManagementButtons(), getRoot(), model, invoker, getCinematicManager()));
  }

  void CenterWindow();
  bool IsOpen() const { return open_; }

  // The control of that name on the dialog, or null.
  template <typename T>
  T* Control(const std::string& name) const {
    return dynamic_cast<T*>(form_->FindComponent(name));
  }

  static void SetModalScript(ModalScript script);

 private:
  void close(int result);

  std::unique_ptr<TViewBaseForm> form_;
  std::unique_ptr<TCinematicManagerAbstract> ownedCinematic_;
  bool open_ = false;
  int result_ = mrNone;
};

// The OK/Cancel bar: its buttons close the dialog at the root of the tree.
class TPrManagementButtons : public TPrComposite {
 public:
  TPrManagementButtons(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                       TCinematicManagerAbstract* cinematic);

  // The bar's view shows and hides with it.
  void Show() override;
  void Hide() override;

  // A bar runs these three when it is made.
  virtual void ApresFocusControl1() = 0;
  virtual void ApresFocusControl2() = 0;
  virtual void ApresFocusControl3() = 0;
  // The dialogs here have one screen: the moves have nowhere to go.
  virtual void NextScreen() {}
  virtual void PreviousScreen() {}
  virtual void FirstScreen() {}
  virtual void LastScreen() {}
  // The buttons: the dialog's Cancel, OK and Defaut.
  virtual void Cancel();
  virtual bool Ok();
  virtual void Defaut();
  virtual void ApresDefaut1() = 0;
  virtual int ApresDefaut2() = 0;
  virtual int ApresDefaut3() = 0;
  virtual int ApresDefaut4() = 0;
  virtual void ApresDefaut5() = 0;
  virtual void ApresDefaut6() = 0;
  virtual void ApresDefaut7() = 0;
  virtual std::string ApresDefaut8() = 0;
  virtual bool ApresDefaut9() = 0;
  virtual void ApresDefaut10() = 0;
  virtual void ApresDefaut11() = 0;

  // Connects a bar view made on the panel and colours it.
  void setButtonsView(TViewManagementButtons* view);
  TViewManagementButtons* getButtonsView() const { return buttons_; }
  TComponent* getPanel() const { return panel_; }

 private:
  TPrBaseForm* dialog();

  TComponent* panel_;
  TViewManagementButtons* buttons_ = nullptr;
};

// The bar of a one-page dialog: its view, of class View, is made on the
// panel and connected; the bar has no data of its own and answers the
// operations the host's framework leaves to each bar trivially.
template <class View>
class TPrManagementButtonsOf : public TPrManagementButtons {
 public:
  TPrManagementButtonsOf(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                         TCinematicManagerAbstract* cinematic)
      : TPrManagementButtons(panel, parent, model, invoker, cinematic) {
    setButtonsView(new View(panel, this));  // owned by the panel
    ApresFocusControl1();
    ApresFocusControl2();
    ApresFocusControl3();
  }

  bool CheckIsModified() override { return false; }
  void ApresFocusControl1() override {}
  void ApresFocusControl2() override {}
  void ApresFocusControl3() override {}
  void ApresDefaut1() override {}
  int ApresDefaut2() override { return 0; }
  int ApresDefaut3() override { return 0; }
  int ApresDefaut4() override { return 0; }
  void ApresDefaut5() override {}
  void ApresDefaut6() override {}
  void ApresDefaut7() override {}
  std::string ApresDefaut8() override { return ""; }
  bool ApresDefaut9() override { return true; }
  void ApresDefaut10() override {}
  void ApresDefaut11() override {}
};

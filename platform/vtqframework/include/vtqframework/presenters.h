// The presenter tree of the screen framework: composite presenters, the page
// presenter with its view factories, the modal dialog presenter and the
// OK/Cancel bar presenter.
#pragma once

#include <functional>
#include <memory>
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

  void Add(TPrComposite* child);     // takes ownership
  void Remove(TPrComposite* child);  // gives ownership back to the caller
  void Accept(const std::function<void(TPrComposite&)>& visit);

  // Defaults apply the operation to every child.
  virtual void SaveData();
  virtual void LoadData();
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

  void AddFactory(TFactoryAbstract* factory) { factories_.emplace_back(factory); }  // takes ownership
  // Asks the factories, in order, for a view of that kind.
  bool CreateView(int kind);
  TViewEcranVCL* getPageView() const { return dynamic_cast<TViewEcranVCL*>(getView()); }
  TComponent* getPanel() const { return panel_; }

  // The exchange operations run the model's operation of the same meaning
  // through the invoker; the TIndex forms do nothing.
  virtual void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels);
  virtual void DonneesVersLettrage(structListeLettres*, structListeLettres*, TIndex) {}
  virtual void LettrageVersDonnees(structListeLettres* values, structListeLettres* labels);
  virtual void LettrageVersDonnees(structListeLettres*, structListeLettres*, TIndex) {}
  virtual void Calcul();
  virtual void Select(structListeLettres* list);
  virtual void Select(structListeLettres*, TIndex) {}
  virtual int getAnneeFiscale() { return 0; }

  // Shows the page: makes its view (kind 0) when there is none, prepares it,
  // shows it (its OnShow fires) and loads the data.
  void Show() override;
  // Refreshes the page: the model's data to the view's controls.
  void OnChange() { LoadData(); }
  void LoadData() override;
  void SaveData() override;
  // A control of the page changed: its letter goes to the model, the labels come back.
  virtual void ControlChanged(TObject* sender);

 private:
  TComponent* panel_;
  std::vector<std::unique_ptr<TFactoryAbstract>> factories_;
};

// The modal dialog. Headless: Execute runs the modal script that the caller
// (a test) set, which edits controls and presses OK or Cancel.
class TPrBaseForm : public TPrComposite {
 public:
  enum Result { mrNone = 0, mrOk = 1, mrCancel = 2 };
  using ModalScript = std::function<void(TPrBaseForm&)>;

  TPrBaseForm(TComponent* owner, TModelAbstract* model, TMgtModelInvoker* invoker);
  ~TPrBaseForm() override;

  TViewBaseForm* getFormView() const { return form_.get(); }
  TPanel* getPagePanel() const { return form_->PagePanel(); }
  TPanel* getButtonPanel() const { return form_->ButtonPanel(); }
  void setCinematicManager(std::unique_ptr<TCinematicManagerAbstract> cinematic);
  TCinematicManagerAbstract* getOwnedCinematicManager() const { return ownedCinematic_.get(); }

  // Builds a one-page dialog: the sequencer (told the screen library's
  // name), the page presenter on the page panel and the button bar on the
  // button panel, in this order.
  template <class Sequencer, class Page, class Bar>
  void AssembleScreen(TModelAbstract* model, TMgtModelInvoker* invoker, const std::string& screenDllName) {
    auto cinematic = std::make_unique<Sequencer>(model);
    cinematic->setScreenDllName(screenDllName);
    setCinematicManager(std::move(cinematic));
    Add(new Page(getPagePanel(), getRoot(), model, invoker, getCinematicManager()));
    Add(new Bar(getButtonPanel(), getRoot(), model, invoker, getCinematicManager()));
  }

  void CenterWindow();
  int Execute();
  // OK: checks the data; when valid, saves them, closes and keeps them as the
  // data a later Cancel puts back (SauveDataInit). False when refused.
  bool Ok();
  // Cancel: puts the data back as they were and closes.
  void Cancel();
  bool IsOpen() const { return open_; }
  uintptr_t getMessageManagerHandle() const { return reinterpret_cast<uintptr_t>(form_.get()); }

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
  // Connects a bar view made on the panel.
  void setButtonsView(TViewManagementButtons* view);
  TViewManagementButtons* getButtonsView() const { return buttons_; }
  TComponent* getPanel() const { return panel_; }

 private:
  TComponent* panel_;
  TViewManagementButtons* buttons_ = nullptr;
};

// A bar whose view, of class View, is made on the panel and connected.
template <class View>
class TPrManagementButtonsOf : public TPrManagementButtons {
 public:
  TPrManagementButtonsOf(TComponent* panel, TPrComposite* parent, TModelAbstract* model, TMgtModelInvoker* invoker,
                         TCinematicManagerAbstract* cinematic)
      : TPrManagementButtons(panel, parent, model, invoker, cinematic) {
    setButtonsView(new View(panel, this));  // owned by the panel
  }
};

// The view side of the screen framework: adapters binding one control to one
// letter, the page view, the dialog view and the OK/Cancel bar view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/cxcontrols.h"
#include "zvlist/zvlist.h"

class TPrEcranVCL;
class TPrManagementButtons;

// Binds one control to one letter.
class TdControl {
 public:
  virtual ~TdControl() = default;
  void setLettre(int16_t letter) { lettre_ = letter; }
  int16_t getLettre() const { return lettre_; }
  virtual TControl* getControl() const = 0;
  virtual void LettreVersControle(const structListeLettres* letter) = 0;
  virtual void ControleVersLettre(structListeLettres* letter) const = 0;
  // True for a control the user edits (its letter goes back to the model).
  virtual bool Saisissable() const = 0;
  // Fills a list control from its data source (controls without one do nothing).
  virtual void ChargeDonneesComplexes() {}

 private:
  int16_t lettre_ = 0;
};

class TdCcxEditNum : public TdControl {
 public:
  void setControl(TcxEditNum* edit) { edit_ = edit; }
  TControl* getControl() const override { return edit_; }
  void LettreVersControle(const structListeLettres* letter) override;
  void ControleVersLettre(structListeLettres* letter) const override;
  bool Saisissable() const override { return true; }

 private:
  TcxEditNum* edit_ = nullptr;
};

class TdCLabel : public TdControl {
 public:
  void setControl(TLabel* label) { label_ = label; }
  TControl* getControl() const override { return label_; }
  void LettreVersControle(const structListeLettres* letter) override;
  void ControleVersLettre(structListeLettres*) const override {}
  bool Saisissable() const override { return false; }

 private:
  TLabel* label_ = nullptr;
};

// The rows of a list control, read by the control's adapter: a cursor moved
// by First and Next (each true while it stands on a row) and the texts of
// the current row's columns (column -1: the row's state).
class TComplexData {
 public:
  virtual ~TComplexData() = default;
  virtual bool First() = 0;
  virtual bool Next() = 0;
  virtual bool GetColumnText(int column, std::string& text) = 0;
  virtual void ApresGetColumnText1() = 0;
  virtual void ApresGetColumnText2() = 0;
};

// Binds a tree list to a data source; every page refresh refills the list.
class TdCTreeList : public TdControl {
 public:
  void setControl(TcxTreeList* list) { list_ = list; }
  TControl* getControl() const override { return list_; }
  void LettreVersControle(const structListeLettres*) override {}
  void ControleVersLettre(structListeLettres*) const override {}
  bool Saisissable() const override { return false; }
  void setDataSource(TComplexData* source) { source_.reset(source); }  // takes ownership
  TComplexData* getDataSource() const { return source_.get(); }
  // Refills the rows; the focus goes back to the first row when
  // RecentreFocus is set, and stays on its row otherwise.
  void ChargeDonneesComplexes() override;

  bool RecentreFocus = true;

 private:
  TcxTreeList* list_ = nullptr;
  std::unique_ptr<TComplexData> source_;
};

// A page of a dialog: a form whose controls are bound to letters. It holds
// two letter lists, the edited letters and the label letters, which the page
// presenter exchanges with the model.
//
// The virtual operations of the views keep the order of the host's
// framework, as the presenters' do; those without a name of their own are
// named after the one they follow (ApresSetControlColor1, ...), or, for the
// bar's first, after the one it comes before (AvantShow).
class TViewEcranVCL : public TForm {
 public:
  TViewEcranVCL(TComponent* owner, TPrEcranVCL* presenter);

  void AjouteControl(TdControl* adapter);  // takes ownership
  void AjouteLettreSaisie(int16_t letter);
  void AjouteLettreLibelle(int16_t letter);
  structListeLettres* LettresSaisies() const { return saisies_.get(); }
  structListeLettres* LettresLibelles() const { return libelles_.get(); }
  const std::vector<std::unique_ptr<TdControl>>& Adapters() const { return adapters_; }
  // The adapter registered for that control, null when none.
  TdControl* getControl(const TControl* control) const;

  virtual void SetControlColor(TControl* /*control*/) {}
  virtual void ApresSetControlColor1() {}
  virtual void ApresSetControlColor2() {}
  virtual void ApresSetControlColor3() {}
  virtual void ApresSetControlColor4() {}
  virtual void ConnectChangeEvents() {}
  virtual void DeclareControls() {}
  virtual void AttachComplexData() {}
  virtual void ApresAttachComplexData1() {}
  virtual void ApresAttachComplexData2() {}
  virtual void ApresAttachComplexData3() {}
  virtual void ApresAttachComplexData4() {}
  virtual void ApresAttachComplexData5() {}
  // The change event the page's edits are connected to.
  void OnChangeControl(TObject* sender);
  void SetControlFocus(int16_t letter);

  // Declares the controls, connects their events and colours them (once).
  void Prepare();
  // Letters to controls (both lists), controls to the edited letters.
  void LettresVersControles();
  void ControlesVersLettres();
  TPrEcranVCL* getPresenter() const { return presenter_; }

 private:
  TPrEcranVCL* presenter_;
  std::vector<std::unique_ptr<TdControl>> adapters_;
  TListeLettres saisies_;
  TListeLettres libelles_;
  bool prepared_ = false;
  bool loading_ = false;
};

// The dialog's window: a page panel above a button panel.
class TViewBaseForm : public TForm {
 public:
  explicit TViewBaseForm(TComponent* owner);
  void setScreenName(const std::string& name) { screenName_ = name; }
  const std::string& getScreenName() const { return screenName_; }
  // Lays the dialog out (the panels in the client area).
  virtual void InitView() { InitPanels(); }
  // The height of the page area; the button panel comes below it.
  virtual void FixClientHeight(int height);
  void FixClientWidth(int width);
  // Lays the two panels out in the client area.
  void InitPanels();
  TPanel* PagePanel() const { return page_; }
  TPanel* ButtonPanel() const { return buttons_; }

 private:
  std::string screenName_;
  TPanel* page_;
  TPanel* buttons_;
};

// The OK / Cancel / Help bar; it takes the size of the panel it is made on.
class TViewManagementButtons : public TPanel {
 public:
  TViewManagementButtons(TComponent* owner, TPrManagementButtons* presenter);

  virtual void AvantShow() {}
  virtual void Show() { Visible = true; }
  virtual void Hide() { Visible = false; }
  virtual void ApresHide1() {}
  virtual void ApresHide2() {}
  // Colours the bar and its buttons as the dialog's buttons are.
  virtual void InitCouleurs();
  virtual void ApresInitCouleurs1() {}
  virtual void ApresInitCouleurs2(std::string /*text*/) {}

  TButton* BoutonOk() const { return ok_; }
  TButton* BoutonAnnuler() const { return cancel_; }
  TButton* BoutonAide() const { return help_; }
  // Places the three buttons with their left edges at these distances from the right edge.
  void PlaceBoutons(int ok, int cancel, int help);

 private:
  TButton* ok_;
  TButton* cancel_;
  TButton* help_;
};

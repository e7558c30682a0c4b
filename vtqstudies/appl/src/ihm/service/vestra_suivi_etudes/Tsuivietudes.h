// The page of the study tracking dialog: the view that binds the file list
// to its data source, the designed form with its handlers (folder, search,
// ticks, export), and the dialog's button bar.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "RechercheDossiers.h"
#include "vcl/cxcontrols.h"
#include "vtqframework/presenters.h"

class TPrSuiviEtudes;

class PTSuiviEtudes : public TViewEcranVCL {
 public:
  PTSuiviEtudes(TComponent* owner, TPrEcranVCL* presenter);

  void SetControlColor(TControl* control) override;
  void ApresSetControlColor1() override {}
  void ApresSetControlColor2() override {}
  void ApresSetControlColor3() override {}
  void ApresSetControlColor4() override {}
  void DeclareControls() override;
  void AttachComplexData() override {}

  // The controls of the form resource.
  TLabel* LabelSelectDoss = nullptr;
  TImage* ImageSelectionnerDossier = nullptr;
  TcxShellComboBox* cxShellComboBox = nullptr;
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TLabel* Label1 = nullptr;
  TcxWyqButton* btnDeselectionnerFichiers = nullptr;
  TcxWyqButton* btnSelectionnerFichiers = nullptr;
  TcxWyqTreeList* o_NL_FilesTreeList = nullptr;
  TcxTreeListColumn* FilesTreeListColumn1 = nullptr;
  TcxWyqTreeListColumn* infoTreeListColumnExport = nullptr;
  TcxWyqButton* buttonRecherche = nullptr;
  TcxWyqButton* ButtonArreter = nullptr;
  TcxWyqButton* ButtonExporter = nullptr;
  TcxProgressBar* PBSearch = nullptr;
  TLabel* NL_TXT_2 = nullptr;
  TLabel* NL_TXT_1 = nullptr;

  static constexpr TColor kCouleurSaisie = 16050141;  // 0xF4E7DD
  static constexpr TColor kCouleurAide = 16770790;    // 0xFFE6E6
};

class TSuiviEtudes : public PTSuiviEtudes {
 public:
  TSuiviEtudes(TComponent* owner, TPrEcranVCL* presenter);
  // Stops and joins a running search first.
  ~TSuiviEtudes() override;

  void AttachComplexData() override;

  // Handlers bound by the form resource.
  void FormShow(TObject* sender);
  void cxShellComboBoxPropertiesChange(TObject* sender);
  void Image1Click(TObject* sender);
  void infoTreeListColumnExportPropertiesEditValueChanged(TObject* sender);
  void btnDeselectionnerFichiersClick(TObject* sender);
  void btnSelectionnerFichiersClick(TObject* sender);
  void ButtonExporterClick(TObject* sender);
  void o_NL_FilesTreeListFocusedNodeChanged(TObject* sender, TcxTreeListNode* previous, TcxTreeListNode* focused);
  void buttonRechercheClick(TObject* sender);
  void ButtonArreterClick(TObject* sender);
  void ApplicationIdle(TObject* sender, bool& done);

  // The most files exported at once.
  static constexpr size_t kMaximumExport = 30;

 private:
  // Makes the controls of the form resource "TSuiviEtudes" and binds their handlers.
  void LoadForm();
  TPrSuiviEtudes* pagePresenter() const;
  void rafraichit();
  // Joins the worker, gives its finds to the model's list and frees the record.
  void termineRecherche();
  void animeProgression();

  std::unique_ptr<TRechercheDossiers> recherche_;
  std::string folderText_;
  std::thread worker_;
};

class TViewManagementButtonsSuiviEtudes : public TViewManagementButtons {
 public:
  TViewManagementButtonsSuiviEtudes(TComponent* owner, TPrManagementButtons* presenter);
  void AvantShow() override {}
  void ApresHide1() override {}
  void ApresHide2() override {}
  void ApresInitCouleurs1() override {}
  void ApresInitCouleurs2(std::string) override {}
};

// The form resource "TSuiviEtudes": the page's layout and handler bindings.
#include "Tsuivietudes.h"

namespace {

constexpr const char* kPoliceDialogue = "WYQ Dialog";

template <typename Control>
Control* place(TControl* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* label(TControl* parent, const char* name, int left, int top, int width, int height, const char* caption,
              bool bold) {
  auto* l = place<TLabel>(parent, name, left, top, width, height);
  l->Caption = caption;
  l->Font.bold = bold;
  if (bold) l->Font.height = -9;
  return l;
}

TcxWyqButton* button(TControl* parent, const char* name, int left, int top, int width, int height,
                     const char* caption, int image) {
  auto* b = place<TcxWyqButton>(parent, name, left, top, width, height);
  b->Caption = caption;
  b->ImageIndex = image;
  b->Default = true;
  b->Font.name = kPoliceDialogue;
  b->Font.height = -11;
  b->Font.color = clBlack;
  return b;
}

}  // namespace

void TSuiviEtudes::LoadForm() {
  SetName("SuiviEtudes");
  ClientWidth = Width = 580;
  ClientHeight = Height = 416;
  BorderStyle = TBorderStyle::None;
  Color = clBtnFace;
  Font.name = kPoliceDialogue;
  Font.height = -11;
  OnShow = [this](TObject* sender) { FormShow(sender); };

  LabelSelectDoss =
      label(this, "LabelSelectDoss", 23, 9, 298, 13, "Sélectionnez le répertoire contenant les dossiers", true);
  ImageSelectionnerDossier = place<TImage>(this, "ImageSelectionnerDossier", 8, 12, 6, 6);
  cxShellComboBox = place<TcxShellComboBox>(this, "cxShellComboBox", 22, 31, 370, 21);
  cxShellComboBox->OnChange = [this](TObject* sender) { cxShellComboBoxPropertiesChange(sender); };
  Image1 = place<TImage>(this, "Image1", 421, 36, 16, 16);
  Image1->AutoSize = true;
  Image1->Transparent = true;
  Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };
  Image2 = place<TImage>(this, "Image2", 8, 75, 6, 6);
  Label1 = label(this, "Label1", 23, 71, 298, 13, "Sélectionnez les dossiers à exporter", true);
  btnDeselectionnerFichiers = button(this, "btnDeselectionnerFichiers", 421, 71, 22, 22, "", 5);
  btnDeselectionnerFichiers->OnClick = [this](TObject* sender) { btnDeselectionnerFichiersClick(sender); };
  btnSelectionnerFichiers = button(this, "btnSelectionnerFichiers", 443, 71, 22, 22, "", 6);
  btnSelectionnerFichiers->OnClick = [this](TObject* sender) { btnSelectionnerFichiersClick(sender); };

  o_NL_FilesTreeList = place<TcxWyqTreeList>(this, "o_NL_FilesTreeList", 22, 98, 443, 232);
  o_NL_FilesTreeList->OnFocusedNodeChanged = [this](TObject* sender, TcxTreeListNode* previous,
                                                    TcxTreeListNode* focused) {
    o_NL_FilesTreeListFocusedNodeChanged(sender, previous, focused);
  };
  FilesTreeListColumn1 = o_NL_FilesTreeList->CreateColumn();
  FilesTreeListColumn1->SetName("FilesTreeListColumn1");
  FilesTreeListColumn1->Caption = "Fichier ";
  FilesTreeListColumn1->Width = 190;
  infoTreeListColumnExport = o_NL_FilesTreeList->CreateColumnOf<TcxWyqTreeListColumn>();
  infoTreeListColumnExport->SetName("infoTreeListColumnExport");
  infoTreeListColumnExport->Width = 50;
  infoTreeListColumnExport->CheckBox = true;
  infoTreeListColumnExport->OnEditValueChanged = [this](TObject* sender) {
    infoTreeListColumnExportPropertiesEditValueChanged(sender);
  };

  buttonRecherche = button(this, "buttonRecherche", 473, 98, 79, 23, "&Rechercher", -1);
  buttonRecherche->OnClick = [this](TObject* sender) { buttonRechercheClick(sender); };
  ButtonArreter = button(this, "ButtonArreter", 473, 128, 79, 23, "Arrê&ter", -1);
  ButtonArreter->OnClick = [this](TObject* sender) { ButtonArreterClick(sender); };
  ButtonExporter = button(this, "ButtonExporter", 473, 158, 79, 23, "Exporter", -1);
  ButtonExporter->OnClick = [this](TObject* sender) { ButtonExporterClick(sender); };

  PBSearch = place<TcxProgressBar>(this, "PBSearch", 79, 213, 329, 21);
  PBSearch->Tag = 1;
  PBSearch->Position = 20;
  PBSearch->PeakValue = 20;
  PBSearch->Text = "recherche en cours ...";

  NL_TXT_2 = label(this, "NL_TXT_2", 23, 344, 525, 32, "", false);
  NL_TXT_1 = label(this, "NL_TXT_1", 23, 377, 525, 33, "", false);
}

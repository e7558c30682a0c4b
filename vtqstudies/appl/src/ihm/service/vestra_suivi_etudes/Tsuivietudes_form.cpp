// The form resource "TSuiviEtudes": the page's layout, its settings, the
// components it owns (image lists, edit and style repositories) and the
// handler bindings.
#include <map>
#include <string>
#include <vector>

#include "Tsuivietudes.h"
#include "Tsuivietudes_images.h"

namespace {

// LoadForm() gives this font to the form, button() sets it on each button, and style() sets it on
// the bold styles. Changing it here therefore changes all of them together.
constexpr const char* kPoliceDialogue = "WYQ Dialog";

// The styles of the style repository; a "_nocolor" variant of each keeps its
// font and text colour without its background colour.
struct Style {
  // Also the key under which styleRepository() files the style and later looks it up, so renaming
  // a row means changing the lookups too.
  const char* name;
  TColor color;
  // False leaves the font unassigned in style() instead of forcing a regular one; navyText works
  // the same way for the text colour.
  bool bold;
  bool navyText;
};
constexpr Style kStyles[] = {
    {"WyqStyle_L0", 12250361, true, true},
    {"WyqStyle_L1", 13497851, false, true},
    {"WyqStyle_L2", 14941179, false, false},
    {"WyqStyle_Ln", clWhite, false, false},
};

// The items of the edit repository: texts aligned three ways, amounts in
// four formats.
constexpr TAlignment kAlignementsTexte[] = {TAlignment::LeftJustify, TAlignment::Center, TAlignment::RightJustify};
// The part before the semicolon formats positive amounts and zero, the part after it negative
// ones, and the comma asks for thousands separators. With the third format, -1234.5 shows as -1
// 234,50 € under French settings.
constexpr const char* kFormatsMontant[] = {",0.00 %;-,0.00 %", ",0 €;-,0 €", ",0.00 €;-,0.00 €", ",0.00;-,0.00"};

// Zero-based positions in the list that suivi_images::Boutons() returns; they must follow any
// change of its order.
constexpr int kImageDecocher = 5;
constexpr int kImageCocher = 6;

// The parent is passed as owner too, so it frees the control: the form's raw pointers must not be
// deleted by hand. Positions count from the parent's top left corner.
template <typename Control>
Control* place(TControl* parent, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(parent);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// Labels keep their size and wrap their text.
TLabel* label(TControl* parent, const char* name, int left, int top, int width, int height, const char* caption,
              bool bold) {
  auto* l = place<TLabel>(parent, name, left, top, width, height);
  l->Caption = caption;
  l->AutoSize = false;
  l->WordWrap = true;
  l->Font.bold = bold;
  // A negative height is the character height in pixels without the internal leading, so headings
  // are set in smaller letters than the buttons' -11.
  if (bold) l->Font.height = -9;
  return l;
}

TcxWyqButton* button(TControl* parent, const char* name, int left, int top, int width, int height,
                     const char* caption) {
  auto* b = place<TcxWyqButton>(parent, name, left, top, width, height);
  b->Caption = caption;
  b->Default = true;
  b->Font.name = kPoliceDialogue;
  b->Font.height = -11;
  b->Font.color = clBlack;
  return b;
}

// A button showing one glyph of the image list, one pixel from its edge.
TcxWyqButton* glyphButton(TControl* parent, const char* name, int left, int top, TCustomImageList* images,
                          int image) {
  TcxWyqButton* b = button(parent, name, left, top, 22, 22, "");
  b->Images = images;
  b->ImageIndex = image;
  b->Margin = 1;
  return b;
}

// Nothing stretches the bitmap here, so width and height should be those of the drawing: 6 x 6 for
// a bullet, 16 x 16 for the folder.
TImage* picture(TControl* parent, const char* name, int left, int top, int width, int height, const TBitmap& image) {
  auto* i = place<TImage>(parent, name, left, top, width, height);
  i->Picture.Bitmap = image;
  return i;
}

// The pictures are drawn at the lists' size (16 x 16), so each is taken.
template <typename List>
List* imageList(TComponent* owner, const char* name, const std::vector<TBitmap>& images) {
  auto* list = new List(owner);
  list->SetName(name);
  for (const TBitmap& image : images) list->Add(image);
  return list;
}

// An item of the edit repository, named after the repository, its kind and
// its rank among the items of its class.
template <typename Item>
Item* repositoryItem(TcxEditRepository* repository, const char* kind) {
  auto* item = new Item(repository);
  // The item is created with the repository as its owner before the count is taken, so it counts
  // itself: the first text item is cxWyqEditRepository1TextItem1. Each class has its own count, so
  // the amounts start again at CurrencyItem1.
  item->SetName(repository->Name() + kind + std::to_string(repository->ComponentsOf<Item>().size()));
  return item;
}

// No pointer to the repository is kept: its owner holds it, and it is known by its name. The order
// of the two arrays decides which number each item's name ends with, so reordering them changes
// what a given name means.
void editRepository(TComponent* owner) {
  auto* repository = new TcxWyqEditRepository(owner);
  repository->SetName("cxWyqEditRepository1");
  for (const TAlignment alignment : kAlignementsTexte) {
    repositoryItem<TcxEditRepositoryTextItem>(repository, "TextItem")->Properties.Alignment.Horz = alignment;
  }
  for (const char* format : kFormatsMontant) {
    repositoryItem<TcxEditRepositoryCurrencyItem>(repository, "CurrencyItem")->Properties.DisplayFormat = format;
  }
}

// Sets only the values it also lists in AssignedValues; the others are left to whatever the
// control would use without the style. WyqStyle_L2_nocolor, neither bold nor navy, thus assigns
// nothing at all.
TcxStyle* style(TComponent* repository, const std::string& name, const Style& s, bool withColor) {
  auto* style = new TcxStyle(repository);
  style->SetName(name);
  if (withColor) {
    style->AssignedValues.insert(TcxStyleValue::svColor);
    style->Color = s.color;
  }
  if (s.bold) {
    style->AssignedValues.insert(TcxStyleValue::svFont);
    style->Font.name = kPoliceDialogue;
    style->Font.height = -11;
    style->Font.bold = true;
  }
  if (s.navyText) {
    style->AssignedValues.insert(TcxStyleValue::svTextColor);
    style->TextColor = clNavy;
  }
  return style;
}

// Takes the even rows' style before the odd rows'. Both a style sheet and a tree list expose the
// same styles object, so one function serves both.
void setStyles(TcxTreeListStyles& styles, TcxStyle* background, TcxStyle* even, TcxStyle* odd) {
  styles.SetBackground(background);
  styles.SetContentEven(even);
  styles.SetContentOdd(odd);
}

// A column of the file list: its caption centred, its values held as
// texts, not sortable.
template <typename Column>
Column* column(TcxTreeList* list, const char* name, int width) {
  auto* c = list->CreateColumnOf<Column>();
  c->SetName(name);
  c->Caption.AlignHorz = TAlignment::Center;
  c->DataBinding.ValueType = "String";
  c->Width = width;
  c->Options.Sorting = false;
  return c;
}

// The style repository, with the styles and the two style sheets of the
// tree lists; gives the styles by name.
std::map<std::string, TcxStyle*> styleRepository(TComponent* owner) {
  auto* repository = new TcxWyqStyleRepository(owner);
  repository->SetName("cxWyqStyleRepository1");
  std::map<std::string, TcxStyle*> styles;
  for (const Style& s : kStyles) {
    styles[s.name] = style(repository, s.name, s, true);
    // Owned by the repository and reachable by name there, but not put in the returned map.
    style(repository, std::string(s.name) + "_nocolor", s, false);
  }
  auto* byDefault = new TcxTreeListStyleSheet(repository);
  byDefault->SetName("cxWyqTLStSh_Default");
  // Even rows take the L1 colour and odd rows white. LoadForm() gives the file list the same three
  // styles directly, so a change here does not reach the list by itself. Indexing the map with a
  // name that kStyles lacks would yield a null style, not an error.
  setStyles(byDefault->Styles, styles["WyqStyle_L1"], styles["WyqStyle_L1"], styles["WyqStyle_Ln"]);
  auto* highlight = new TcxTreeListStyleSheet(repository);
  highlight->SetName("cxWyqTLStSh_Highlight");
  setStyles(highlight->Styles, styles["WyqStyle_L1"], styles["WyqStyle_L0"], styles["WyqStyle_L0"]);
  return styles;
}

}  // namespace

// Fills the control pointers declared in the base class, so it has to run before anything uses
// them. The image lists and styles come first because the controls below are given pointers to
// them. Each handler is a lambda that captures the form and forwards to the method of the same
// purpose.
void TSuiviEtudes::LoadForm() {
  SetName("SuiviEtudes");
  // Without a border the outer size and the client size are the same, hence one value for both.
  ClientWidth = Width = 580;
  ClientHeight = Height = 416;
  BorderStyle = TBorderStyle::None;
  Color = clBtnFace;
  Font.name = kPoliceDialogue;
  Font.height = -11;
  Font.color = clBlack;
  OnShow = [this](TObject* sender) { FormShow(sender); };

  auto* filesImage = imageList<TTBImageList>(this, "FilesImage", suivi_images::Fichiers());
  filesImage->DrawingStyle = TDrawingStyle::dsTransparent;
  auto* imageList1 = imageList<TImageList>(this, "ImageList1", suivi_images::Boutons());
  editRepository(this);
  std::map<std::string, TcxStyle*> styles = styleRepository(this);

  LabelSelectDoss =
      label(this, "LabelSelectDoss", 23, 9, 298, 13, "Sélectionnez le répertoire contenant les dossiers", true);
  ImageSelectionnerDossier = picture(this, "ImageSelectionnerDossier", 8, 12, 6, 6, suivi_images::Puce());

  cxShellComboBox = place<TcxShellComboBox>(this, "cxShellComboBox", 22, 31, 370, 21);
  TcxShellComboBoxProperties& shell = cxShellComboBox->Properties;
  shell.DropDownSizeable = false;
  shell.DropDownWidth = 0;
  // The tree starts from a custom path, which is not set here and has to be given at run time.
  shell.Root.BrowseFolder = TcxBrowseFolder::bfCustomPath;
  // buttonRechercheClick() takes the folder to search from this box's text, so the text must be
  // the whole path and not just the last folder's name.
  shell.ShowFullPath = TcxShowFullPath::sfpAlways;
  shell.StoreRelativePath = false;
  shell.TreeViewOptions = {TcxShellTreeViewOption::tvoHotTrack, TcxShellTreeViewOption::tvoShowButtons,
                           TcxShellTreeViewOption::tvoShowLines, TcxShellTreeViewOption::tvoShowRoot,
                           TcxShellTreeViewOption::tvoShowToolTip};
  // Bound after the settings above, so that none of them can reach the handler while the file list
  // is still null.
  shell.OnChange = [this](TObject* sender) { cxShellComboBoxPropertiesChange(sender); };

  Image1 = picture(this, "Image1", 421, 36, 16, 16, suivi_images::DossierParent());
  Image1->AutoSize = true;
  Image1->Transparent = true;
  Image1->OnClick = [this](TObject* sender) { Image1Click(sender); };
  Image2 = picture(this, "Image2", 8, 75, 6, 6, suivi_images::Puce());
  Label1 = label(this, "Label1", 23, 71, 298, 13, "Sélectionnez les dossiers à exporter", true);
  // The two buttons touch (421 + 22 = 443) and end at 465, the right edge of the list below (22 +
  // 443).
  btnDeselectionnerFichiers = glyphButton(this, "btnDeselectionnerFichiers", 421, 71, imageList1, kImageDecocher);
  btnDeselectionnerFichiers->OnClick = [this](TObject* sender) { btnDeselectionnerFichiersClick(sender); };
  btnSelectionnerFichiers = glyphButton(this, "btnSelectionnerFichiers", 443, 71, imageList1, kImageCocher);
  btnSelectionnerFichiers->OnClick = [this](TObject* sender) { btnSelectionnerFichiersClick(sender); };

  o_NL_FilesTreeList = place<TcxWyqTreeList>(this, "o_NL_FilesTreeList", 22, 98, 443, 232);
  o_NL_FilesTreeList->BufferedPaint = false;
  o_NL_FilesTreeList->OptionsBehavior.CellHints = false;
  o_NL_FilesTreeList->OptionsCustomizing.ColumnMoving = false;
  // The focus goes to a single cell, which in-place editing of the tick column depends on.
  o_NL_FilesTreeList->OptionsSelection.CellSelect = true;
  o_NL_FilesTreeList->OptionsView.CellAutoHeight = true;
  o_NL_FilesTreeList->StateImages = filesImage;
  o_NL_FilesTreeList->ExcelExport = false;
  // The list paints with these: its colour and font are the background style's.
  setStyles(o_NL_FilesTreeList->Styles, styles["WyqStyle_L1"], styles["WyqStyle_L1"], styles["WyqStyle_Ln"]);
  o_NL_FilesTreeList->OnFocusedNodeChanged = [this](TObject* sender, TcxTreeListNode* previous,
                                                    TcxTreeListNode* focused) {
    o_NL_FilesTreeListFocusedNodeChanged(sender, previous, focused);
  };

  FilesTreeListColumn1 = column<TcxTreeListColumn>(o_NL_FilesTreeList, "FilesTreeListColumn1", 190);
  FilesTreeListColumn1->Caption.Text = "Fichier ";
  // File names are read-only; the tick column keeps its editing.
  FilesTreeListColumn1->Options.Editing = false;

  infoTreeListColumnExport = column<TcxWyqTreeListColumn>(o_NL_FilesTreeList, "infoTreeListColumnExport", 50);
  infoTreeListColumnExport->MinWidth = 0;
  infoTreeListColumnExport->Options.Sizing = false;
  auto* checkBox = infoTreeListColumnExport->SetPropertiesClass<TcxCheckBoxProperties>();
  checkBox->DisplayUnchecked = "false";
  // The column holds texts, so the two states are the texts "1" and "0"; code that fills or reads
  // the column must use exactly these.
  checkBox->ValueChecked = "1";
  checkBox->ValueUnchecked = "0";
  checkBox->OnEditValueChanged = [this](TObject* sender) {
    infoTreeListColumnExportPropertiesEditValueChanged(sender);
  };

  // The ampersand marks the access key: Alt+R starts the search and Alt+T stops it.
  buttonRecherche = button(this, "buttonRecherche", 473, 98, 79, 23, "&Rechercher");
  buttonRecherche->OnClick = [this](TObject* sender) { buttonRechercheClick(sender); };
  ButtonArreter = button(this, "ButtonArreter", 473, 128, 79, 23, "Arrê&ter");
  ButtonArreter->OnClick = [this](TObject* sender) { ButtonArreterClick(sender); };
  ButtonExporter = button(this, "ButtonExporter", 473, 158, 79, 23, "Exporter");
  ButtonExporter->OnClick = [this](TObject* sender) { ButtonExporterClick(sender); };

  // Created after the list and centred on its width (both have their middle at 243.5), so it lies
  // over the rows.
  PBSearch = place<TcxProgressBar>(this, "PBSearch", 79, 213, 329, 21);
  // animeProgression() keeps the direction of travel here: 1 forwards, -1 backwards. Left at 0,
  // neither of its tests would match and the bar would stand still.
  PBSearch->Tag = 1;
  // The low end of the travel: animeProgression() moves the bar by 2 a step between 20 and 100, so
  // one way takes 40 steps.
  PBSearch->Position = 20;
  TcxProgressBarProperties& progress = PBSearch->Properties;
  progress.AnimationPath = TcxProgressBarAnimationPath::cxapPingPong;
  // The same colour as the form, so the part below OverloadValue blends in and only the navy part
  // stands out. As that value trails the position by 20, a position of 60 shows a navy block from
  // 40 to 60.
  progress.BeginColor = clBtnFace;
  progress.OverloadBeginColor = clNavy;
  progress.PeakValue = 20;
  progress.ShowOverload = true;
  // The position measures no real progress, so a fixed text is shown instead of a percentage.
  progress.ShowTextStyle = TcxProgressBarTextStyle::cxtsText;
  progress.Text = "recherche en cours ...";

  // Number 2 stands above number 1: it ends at 376 and the other starts at 377. Both begin empty
  // and wrap their text.
  NL_TXT_2 = label(this, "NL_TXT_2", 23, 344, 525, 32, "", false);
  NL_TXT_1 = label(this, "NL_TXT_1", 23, 377, 525, 33, "", false);
}

/*
 * Builds the preview's tool bar, dockable or fixed, and shows or hides it when print mode starts
 * and ends. Layout decides the order of the items as plain data, and Remplir turns them into
 * gadgets for either kind of bar, handing back the combos through optional pointers. InPrintMode
 * finds the frame, then puts the bar in or takes it out; for a dockable bar it notes the place on
 * leaving and uses it on the next entry. That place is one for the whole process, held by
 * PositionOutils.
 */
#include "dialogs_OWL/ToolBarPrint.h"

#include <string>
#include <vector>

#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/FramePrint.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/module.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"

namespace {

// Hints of the bar's commands: an empty status text, a line break, the tooltip.
struct Hint {
  int32_t id;
  const char* tooltip;
};
constexpr Hint kHints[] = {
    {5010, "Mise en page"},
    {5011, "Fermer l'aperçu"},
    {5012, "Générer un document RTF"},
    {5014, "Désélectionner tous les documents pour l'impression"},
    {5015, "Sélectionner tous les documents pour l'impression"},
    {5016, "Afficher toute l'arborescence des documents"},
    {5017, "Fermer l'arborescence des documents"},
    {5018, "Voir tous les documents disponibles"},
    {5019, "Ne voir que les documents sélectionnés"},
    {5024, "Restaurer toute l'arborescence des documents à la sélection par défaut"},
    {5025, "Générer un document PDF"},
    {8004, "Zoom"},
    {8021, "Page précédente"},
    {8022, "Page suivante"},
    {9000, "Sélectionner un type de rapport"},
    {9001, "Niveau de zoom"},
};

// The flag exists to run this loop while globals are initialised, so the hints are loaded without
// a call from the functions that create the bars.
const bool g_hints_loaded = [] {
  for (const Hint& h : kHints) vrdscreens::Module().AddString(static_cast<uint32_t>(h.id), std::string("\n") + h.tooltip);
  return true;
}();

// One place of the bar.
struct Item {
  enum Kind { Button, Separator, Zoom, TypeRapport } kind;
  int32_t command = 0;
  int32_t bitmap = 0;
};

// Gives the items from left to right. A fixed bar with no export starts 5005, 8004, separator,
// zoom combo; a dockable one with print and RTF starts 5005, 5012, separator, 8004, zoom combo.
std::vector<Item> Layout(bool dockable, bool rtf, bool pdf, bool typeRap, bool print) {
  std::vector<Item> items;
  // A bitmap of 0 stands for the command's own number; the closing button 5011 is the one that
  // uses another, 8020.
  auto button = [&](int32_t command, int32_t bitmap = 0) { items.push_back({Item::Button, command, bitmap ? bitmap : command}); };
  auto separator = [&] { items.push_back({Item::Separator}); };
  if (print || !dockable) button(5005);
  if (rtf) button(5012);
  if (pdf) button(5025);
  if (dockable || rtf || pdf) separator();
  button(8004);
  if (!dockable) separator();
  items.push_back({Item::Zoom});
  separator();
  button(8021);
  button(8022);
  separator();
  button(5010);
  separator();
  button(5011, 8020);
  separator();
  button(5015);
  button(5014);
  button(5024);
  if (!dockable) separator();
  button(5016);
  button(5017);
  if (typeRap) {
    separator();
    items.push_back({Item::TypeRapport});
    separator();
    button(5019);
    button(5018);
  }
  return items;
}

// The bar argument is not used: its static type picks the overload, so Remplir needs no test of
// the bar's kind.
OWL::TSeparatorGadget* NewSeparator(TDockableControlBarWyq*) { return new TWYQSeparatorGadget(6); }
OWL::TSeparatorGadget* NewSeparator(OWL::TControlBar*) { return new OWL::TSeparatorGadget(6, 0, true); }
OWL::TButtonGadget* NewButton(TDockableControlBarWyq*, int32_t bitmap, int32_t command) {
  return new TWyqButtonGadget(bitmap, command, OWL::TButtonGadget::Command, false, OWL::TButtonGadget::Up);
}
OWL::TButtonGadget* NewButton(OWL::TControlBar*, int32_t bitmap, int32_t command) {
  return new OWL::TButtonGadget(bitmap, command, OWL::TButtonGadget::Command, false, OWL::TButtonGadget::Up);
}

// Fills a bar of either kind with its gadgets and combos.
template <class Bar>
void Remplir(Bar* bar, const std::vector<Item>& items, TComboBoxGadget** ComboZoom, TComboBoxGadget1** ComboTypeRap) {
  OWL::TModule* module = &vrdscreens::Module();
  for (const Item& item : items) {
    switch (item.kind) {
      case Item::Button: bar->Insert(*NewButton(bar, item.bitmap, item.command)); break;
      case Item::Separator: bar->Insert(*NewSeparator(bar)); break;
      case Item::Zoom: {
        auto* combo = new TComboBoxGadget(nullptr, kIdComboZoom, 0, 0, 80, 120, CBS_DROPDOWN | WS_VSCROLL, 10, module);
        if (ComboZoom) *ComboZoom = combo;
        bar->Insert(*new OWL::TControlGadget(*combo, OWL::TControlGadget::None));
        break;
      }
      case Item::TypeRapport: {
        auto* combo =
            new TComboBoxGadget1(nullptr, kIdComboTypeRapport, 0, 0, 190, 120, CBS_DROPDOWNLIST | WS_VSCROLL, 10, module);
        if (ComboTypeRap) *ComboTypeRap = combo;
        bar->Insert(*new OWL::TControlGadget(*combo, OWL::TControlGadget::None));
        break;
      }
    }
  }
}

}  // namespace

PositionOutilsSauvee& PositionOutils() {
  // Built on the first call and shared by every caller, so a bar created later takes the place an
  // earlier one left.
  static auto* const saved = new PositionOutilsSauvee;  // never destroyed, as the windows' tables
  return *saved;
}

void CreerLaToolDockable(THarborWyq* Harbor, TDockableControlBarWyq** cbPrint, TComboBoxGadget** ComboZoom,
                         TComboBoxGadget1** ComboTypeRap, bool enableExportRtf, bool enableExportPdf,
                         bool bPresCBTypeRap, bool enablePrint) {
  wyq::Trace trace("CreerLaToolDockable", "Harbor", Harbor, "cbPrint", cbPrint, "ComboZoom", ComboZoom, "ComboTypeRap",
                   ComboTypeRap, "enableExportRtf", enableExportRtf, "enableExportPdf", enableExportPdf,
                   "bPresCBTypeRap", bPresCBTypeRap);
  auto* bar = new TDockableControlBarWyq(Harbor, OWL::TGadgetWindow::Horizontal, new OWL::TGadgetWindowFont(10, false, false),
                                         &vrdscreens::Module());
  if (Harbor) Harbor->AdoptBar(bar);
  if (cbPrint) *cbPrint = bar;
  bar->SetOption(1);
  Remplir(bar, Layout(true, enableExportRtf, enableExportPdf, bPresCBTypeRap, enablePrint), ComboZoom, ComboTypeRap);
  bar->Caption = "Outils";
  bar->SetDisplayOption(2);
}

void CreerLaTool(OWL::TDecoratedFrame* fenApplication, OWL::TControlBar** cbPrint, TComboBoxGadget** ComboZoom,
                 TComboBoxGadget1** ComboTypeRap, bool enableExportRtf, bool enableExportPdf, bool bPresCBTypeRap) {
  wyq::Trace trace("CreerLaTool", "fenApplication", fenApplication, "cbPrint", cbPrint, "ComboZoom", ComboZoom,
                   "ComboTypeRap", ComboTypeRap, "enableExportRtf", enableExportRtf, "enableExportPdf",
                   enableExportPdf, "bPresCBTypeRap", bPresCBTypeRap);
  auto* bar = new OWL::TControlBar(fenApplication, OWL::TGadgetWindow::Horizontal,
                                   new OWL::TGadgetWindowFont(10, false, false), &vrdscreens::Module());
  if (fenApplication) fenApplication->AdoptChild(bar);
  if (cbPrint) *cbPrint = bar;
  // With dockable false Layout puts in 5005 whatever its last argument, so this bar always has it.
  Remplir(bar, Layout(false, enableExportRtf, enableExportPdf, bPresCBTypeRap, true), ComboZoom, ComboTypeRap);
  bar->SetDisplayOption(2);
}

namespace {

// Takes the frame given, else the application's main window, asking the bar for its application
// first and the global one next. As a last resort a fixed bar's parent is tried. One of the two
// bars must be set, as InPrintMode checks; the answer is null when the window found is not a
// decorated frame.
OWL::TDecoratedFrame* CadreDecore(ZelEditionParam& param) {
  if (param.Frame) return param.Frame;
  OWL::TGadgetWindow* bar = param.ControlBar ? static_cast<OWL::TGadgetWindow*>(param.ControlBar)
                                             : static_cast<OWL::TGadgetWindow*>(param.DockBar);
  OWL::TApplication* app = bar->GetApplication();
  if (!app) app = OWL::GetApplicationObject();
  OWL::TWindow* main = app ? app->GetMainWindow() : nullptr;
  if (!main && param.ControlBar) main = dynamic_cast<OWL::TFrameWindow*>(param.ControlBar->GetParentO());
  return dynamic_cast<OWL::TDecoratedFrame*>(main);
}

}  // namespace

void InPrintMode(bool ModePrint, ZelEditionParam* EditionParam) {
  wyq::Trace trace("InPrintMode", "ModePrint", ModePrint, "EditionParam", EditionParam);
  if (!EditionParam || (!EditionParam->ControlBar && !EditionParam->DockBar)) return;
  ZelEditionParam& param = *EditionParam;
  OWL::TDecoratedFrame* frame = CadreDecore(param);
  if (!frame) return;
  PositionOutilsSauvee& saved = PositionOutils();
  // Docking needs the harbor as well as the bar; a DockBar alone, with neither harbor nor
  // ControlBar, is just shown or hidden.
  const bool docking = param.Harbor && param.DockBar;
  if (ModePrint) {
    if (docking) {
      // A location of -1 means that no place was noted, and the bar then goes to the top.
      if (saved.location != -1) {
        const OWL::TPoint corner{saved.rect.left, saved.rect.top};
        param.Harbor->Move(*param.DockBar, static_cast<TAbsLocationWyq>(saved.location), &corner, saved.relative,
                           nullptr);
      } else {
        param.Harbor->Insert(*param.DockBar, alTop, nullptr, 0, nullptr);
      }
    } else if (param.ControlBar) {
      frame->Insert(*param.ControlBar, OWL::TDecoratedFrame::Top);
    }
  } else {
    if (docking) {
      // The place must be read before Remove takes the bar out of the harbor. Without a slip the
      // bar has no place, and -1 sends it to the top next time.
      if (TDockingSlipWyq* slip = param.DockBar->GetSlip()) {
        saved.location = slip->GetLocation();
        // A floating bar is put back by its corner, so its window rectangle is noted too; for a
        // docked one rect and relative stay as they were.
        if (dynamic_cast<TFloatingSlipWyq*>(slip)) {
          saved.relative = 0;
          saved.rect = slip->GetWindowRect();
        }
      } else {
        saved.location = -1;
      }
      param.Harbor->Remove(*param.DockBar);
    } else if (param.ControlBar) {
      frame->RemoveChildLayoutMetrics(*param.ControlBar);
    }
  }
  OWL::TGadgetWindow* shown = param.ControlBar ? static_cast<OWL::TGadgetWindow*>(param.ControlBar)
                                               : static_cast<OWL::TGadgetWindow*>(param.DockBar);
  shown->ShowWindow(ModePrint ? SW_SHOW : SW_HIDE);
  if (!ModePrint) frame->RestoreMenu();
  // Comes last, because the room left in the frame depends on the bar being in or out and shown or
  // hidden.
  frame->Layout();
}

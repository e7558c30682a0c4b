/*
 * Builds the preview's frame window and runs it from creation to closing. The constructor chooses
 * the placement, SetupWindow adapts the menu and status bar, and Execute creates the frame and its
 * client, runs the script and destroys what is left. The session's permissions act twice through
 * Autorise: refused entries are taken out of the menu, and the same commands are disabled when
 * their state is asked for. The session pointer may be null, and then every command is allowed.
 */
#include "dialogs_OWL/FramePrint.h"

#include <memory>

#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/active_window.h"
#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/scripts.h"
#include "dialogs_OWL/trace_values.h"
#include "owl/message_loop.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/trace.h"
#include "wyqctrl/docking.h"

OWL::TMenu MenuApercu() {
  // SetupWindow finds entries to remove or rename by their command numbers, so the constants used
  // here and there have to stay the same.
  auto fichier = std::make_shared<OWL::TMenu>();
  fichier->AddItem(8004, "&Zoom")
      .AddItem(CM_FERMER_APERCU, "&Fermer l'aperçu", true)
      .AddSeparator()
      .AddItem(5015, "&Sélectionner tout")
      .AddItem(5014, "&Effacer la sélection")
      .AddItem(5016, "&Tout développer")
      .AddItem(5017, "T&out réduire")
      .AddSeparator()
      .AddItem(5010, "&Mise en page ...")
      .AddItem(CM_PRINT, "&Imprimer\tCTRL+P", true)
      .AddItem(CM_PRINT_SETUP, "&Configuration de l'impression ...")
      .AddSeparator()
      .AddItem(CM_EXPORT_RTF, "&Générer un document RTF...")
      .AddItem(CM_EXPORT_PDF, "&Générer un document PDF...")
      .AddSeparator()
      .AddItem(CM_QUITTER, "&Quitter\tAlt+F4");
  OWL::TMenu menu;
  menu.AddPopup("&Fichier", fichier);
  return menu;
}

TFramePrint::TFramePrint(OWL::TWindow* parent, HWND parentHandle, const char* caption, OWL::TWindowEx* client,
                         ZelEditionParam* param, bool trackMenuSelection, OWL::TModule* module)
    : OWL::TDecoratedFrame(parent, caption, client, trackMenuSelection, module),
      _param(param),
      _caption(caption ? caption : "") {
  wyq::Trace trace("TFramePrint::TFramePrint", "parent", parent, "parentHandle", parentHandle, "caption", caption,
                   "client", client, "param", param, "trackMenuSelection", trackMenuSelection, "module", module);
  // The whole screen is the default. Centring comes next and takes precedence over the host's
  // rectangle.
  const int32_t width = OWL::GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = OWL::GetSystemMetrics(SM_CYSCREEN);
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = width;
  Attr.H = height;
  if (param && param->center_screen) {
    // An eighth is left free on each side: a 1920 x 1080 screen gives position 240, 135 and size
    // 1440 x 810.
    Attr.X = width / 8;
    Attr.Y = height / 8;
    Attr.W = 3 * width / 4;
    Attr.H = 3 * height / 4;
  } else if (parentHandle) {
    // Climbs to the outermost parent. If the handle has no window object, or the top one is not a
    // TWindowEx, the full-screen placement stays.
    OWL::TWindow* top = OWL::GetWindowPtr(parentHandle);
    while (top && top->GetParentO()) top = top->GetParentO();
    if (auto* host = dynamic_cast<OWL::TWindowEx*>(top)) {
      const OWL::TRect r = host->GetWindowRect();
      // Windows gives a maximised window a slightly negative origin, so the preview is opened
      // maximised instead of copying that rectangle.
      if (r.left < 0 || r.top < 0) {
        ShowCmd = SW_SHOWMAXIMIZED;
      } else {
        Attr.X = r.left;
        Attr.Y = r.top;
        Attr.W = r.Width();
        Attr.H = r.Height();
      }
    }
  }
  _status = new TStatusBarApp(this, 3, OWL::TStatusBar::SizeGrip, new OWL::TGadgetWindowFont(10, false, false), module);
  // The frame adopts the bar as a child here, but it is placed at the bottom only in SetupWindow.
  AdoptChild(_status);
}

TFramePrint::~TFramePrint() {
  wyq::Trace trace("TFramePrint::~TFramePrint");
  if (IsCreated()) Destroy();
}

void TFramePrint::Execute() {
  wyq::Trace trace("TFramePrint::Execute");
  // The frame has to exist before the client, which is created inside it.
  Create();
  // Lives until Execute returns, so it spans the script and the final Destroy.
  const ActiveWhileRunning active(*this);
  if (auto* client = GetClientWindow()) {
    client->Attr.X = 0;
    client->Attr.Y = 0;
    client->Attr.W = Attr.W;
    client->Attr.H = Attr.H;
    client->Create();
  }
  // The preview waits for its user: the application's loop runs dry.
  OWL::RunDry();
  vrdscreens::dialogs::RunScript(*this);
  // The script may already have closed the window, hence the test.
  if (IsCreated()) Destroy(OWL::IDCANCEL);  // the window's close box
}

void TFramePrint::SetupWindow() {
  wyq::Trace trace("TFramePrint::SetupWindow");
  // Inserted ahead of the base set-up so that the bar is already part of the frame when that runs.
  Insert(*_status, Bottom);
  OWL::TDecoratedFrame::SetupWindow();
  OWL::TMenu& menu = Menu();
  OWL::TMenu* fichier = nullptr;
  // The first entry that has a popup is taken as the file menu; without one, the menu edits are
  // skipped.
  for (auto& item : menu.Items)
    if (item.popup) {
      fichier = item.popup.get();
      break;
    }
  if (fichier) {
    for (int32_t command : {CM_EXPORT_RTF, CM_EXPORT_PDF, CM_PRINT, CM_PRINT_SETUP})
      if (!Autorise(command)) fichier->DeleteCommand(command);
    const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
    const struct {
      int32_t command;
      std::string label;
    } labels[] = {{CM_EXPORT_RTF, config.libelle_rtf.get()}, {CM_EXPORT_PDF, config.libelle_pdf.get()}};
    // Runs after the refused commands are deleted, so FindCommand may return null. An empty label
    // keeps the default text; "Exporter" becomes "Exporter...".
    for (const auto& l : labels)
      if (!l.label.empty())
        if (OWL::TMenu::Item* item = fichier->FindCommand(l.command)) item->text = l.label + "...";
    // Removing Quit leaves its separator at the end, and the loop below strips trailing ones. With
    // printing and exports both refused, two separators in a row go.
    fichier->DeleteCommand(CM_QUITTER);
    while (!fichier->Items.empty() && fichier->Items.back().separator) fichier->Items.pop_back();
  }
  RemoveMinimizeBox();
  // Merged only now, so that the descriptor receives the menu as edited above.
  if (OWL::TMenuDescr* descr = GetMenuDescr()) descr->Merge(OWL::TMenuDescr(Menu(), 1, 1, 1, 1, 1, 1, GetModule()));
  // Windows does not repaint the bar by itself when a menu changes after its window is created.
  DrawMenuBar();
}

bool TFramePrint::Autorise(int32_t id) const {
  if (!_param) return true;
  // Printer set-up follows the print permission, and commands not listed here are allowed.
  switch (id) {
    case CM_EXPORT_RTF: return _param->enableExportRtf;
    case CM_EXPORT_PDF: return _param->enableExportPdf;
    case CM_PRINT:
    case CM_PRINT_SETUP: return _param->enablePrint;
    default: return true;
  }
}

void TFramePrint::RemoveMinimizeBox() {
  wyq::Trace trace("TFramePrint::RemoveMinimizeBox");
  SystemMenu().DeleteCommand(SC_MINIMIZE);
  Attr.Style ^= WS_MINIMIZEBOX;
}

// Refreshes the gadgets of both session bars on each message, before normal processing, so their
// enabled state follows the session. Either bar may be null.
bool TFramePrint::PreProcessMsg(const OWL::Message& msg) {
  wyq::Trace trace("TFramePrint::PreProcessMsg", "msg", msg);
  if (_param) {
    OWL::TGadgetWindow* bars[] = {_param->ControlBar, _param->DockBar};
    for (OWL::TGadgetWindow* bar : bars)
      if (bar)
        for (OWL::TGadget* gadget : bar->Gadgets()) gadget->CommandEnable();
  }
  return trace.result(OWL::TDecoratedFrame::PreProcessMsg(msg));
}

void TFramePrint::EvGetMinMaxInfo(OWL::MINMAXINFO& info) {
  wyq::Trace trace("TFramePrint::EvGetMinMaxInfo", "info", &info);
  const int32_t width = OWL::GetSystemMetrics(SM_CXSCREEN);
  const int32_t height = OWL::GetSystemMetrics(SM_CYSCREEN);
  if (width > 640 || height > 480) {
    // The minimum is a 640 x 480 interior plus a border on both sides: 4-pixel borders give 648 x
    // 488. A screen no larger than 640 x 480 uses its own size instead.
    info.ptMinTrackSize = OWL::TPoint{640 + 2 * OWL::GetSystemMetrics(SM_CXFRAME),
                           480 + 2 * OWL::GetSystemMetrics(SM_CYFRAME)};
  } else {
    info.ptMinTrackSize = OWL::TPoint{width, height};
  }
}

void TFramePrint::CmFermerApercu() {
  wyq::Trace trace("TFramePrint::CmFermerApercu");
  if (auto* client = dynamic_cast<TClientPrint*>(GetClientWindow())) client->CmFermerApercu();
  // Posted rather than sent, so the close is handled after this command has returned. It goes to
  // the active window, and nothing is posted when there is none.
  if (HWND active = OWL::GetActiveWindow()) OWL::PostMessage(OWL::GetWindowPtr(active), WM_CLOSE);
}

void TFramePrint::EvCommand(int32_t id) {
  if (id == CM_FERMER_APERCU) {
    CmFermerApercu();
    return;
  }
  OWL::TDecoratedFrame::EvCommand(id);
}

void TFramePrint::EvCommandEnable(OWL::TCommandEnabler& ce) {
  // A refusal ends here, so the base cannot enable the command again.
  if (!Autorise(ce.GetId())) {
    ce.Enable(false);
    return;
  }
  OWL::TDecoratedFrame::EvCommandEnable(ce);
}

intptr_t TFramePrint::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  if (msg == WM_GETMINMAXINFO && lparam) {
    // The base fills the structure first; EvGetMinMaxInfo then replaces just the minimum tracking
    // size. In the other order the base could overwrite it.
    OWL::TDecoratedFrame::WindowProc(msg, wparam, lparam);
    EvGetMinMaxInfo(*reinterpret_cast<OWL::MINMAXINFO*>(lparam));
    return 0;
  }
  return OWL::TDecoratedFrame::WindowProc(msg, wparam, lparam);
}

#include "vrdscreens/edition_launch.h"

#include <memory>

#include "ClientPrint.h"
#include "ComboGadget.h"
#include "FramePrint.h"
#include "ParamEditionDlg.h"
#include "Printwqr.h"
#include "ToolBarPrint.h"
#include "vcl_windows.h"
#include "module.h"
#include "session_utilisee.h"
#include "vrdengine/edition_print.h"
#include "vrdengine/issue_sortie.h"
#include "vrdscreens/preferences_traitement_texte.h"
#include "vrdscreens/edition_autonome.h"
#include "dialogs_OWL/edition_param.h"
#include "wyq/trace.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens {

namespace {

// The window object of the host's window, or a temporary one over the active
// window that the launch deletes before it returns.
class ParentWindow {
 public:
  explicit ParentWindow(HWND parent) : _found(OWL::GetWindowPtr(parent)) {
    if (!_found) _temporary = std::make_unique<OWL::TWindow>(OWL::GetActiveWindow(), &Module());
  }
  OWL::TWindow* get() const { return _found ? _found : _temporary.get(); }
  bool found() const { return _found != nullptr; }

 private:
  OWL::TWindow* _found;
  std::unique_ptr<OWL::TWindow> _temporary;
};

// Switches on the custom dialog controls, then the three-dimensional
// controls, whose absence alone is told and tolerated.
void PrepareApplication() {
  OWL::EnableBWCC(true, 0);
  try {
    OWL::EnableCtl3d(true);
  } catch (...) {
    WYQ_STATEMENT("Impossible de trouver la DLL: CTL3DV2.DLL", 2, "Erreur");
  }
}

// A print client window that is never shown, made for one command.
std::unique_ptr<TClientPrint> HiddenClient(OWL::TWindow* parent, void* EditionParam, bool bEditionTemporaire,
                                           const std::string& nomClient, bool ouvertureDialogue,
                                           bool sansChargement, int32_t index = -1) {
  return std::make_unique<TClientPrint>(parent, bEditionTemporaire, nullptr, nullptr, Session(EditionParam), false,
                                        nomClient.c_str(), ouvertureDialogue, sansChargement, index);
}

void EnsurePrintout(TClientPrint& client) {
  if (!client.Printout) client.CreePrintout();
}

// Leaves print mode; the client then dies with the unique pointer.
void CloseClient(TClientPrint& client) { client.CmFermerApercu(); }

// The windows of one preview and the session fields that point at them. The
// fields hold only while the windows live: however the preview ends (closed
// by the user, or left by an exception), the bars, combos and harbour are
// forgotten, the windows deleted, and the frame forgotten last. A preview
// opened on the session while another one runs on it (host code inside the
// first) gives the fields back to the first when it ends.
class PreviewWindows {
 public:
  explicit PreviewWindows(ZelEditionParam& session)
      : _session(session),
        _enclosing{session.ControlBar, session.DockBar, session.ComboZoom, session.ComboTypeRap, session.Harbor,
                   session.Frame} {}
  ~PreviewWindows() {
    if (_session.ControlBar) _session.ControlBar->CommandEnabler = nullptr;
    if (_session.DockBar) _session.DockBar->CommandEnabler = nullptr;
    _session.ControlBar = _enclosing.control_bar;
    _session.DockBar = _enclosing.dock_bar;
    _session.ComboZoom = _enclosing.combo_zoom;
    _session.ComboTypeRap = _enclosing.combo_type;
    _session.Harbor = _enclosing.harbor;
    client.reset();
    harbor.reset();
    frame.reset();
    _session.Frame = _enclosing.frame;
  }
  PreviewWindows(const PreviewWindows&) = delete;
  PreviewWindows& operator=(const PreviewWindows&) = delete;

  std::unique_ptr<TFramePrint> frame;
  std::unique_ptr<THarborWyq> harbor;
  std::unique_ptr<TClientPrint> client;

 private:
  // The fields of the preview this one runs inside (all null for none).
  struct Fields {
    OWL::TControlBar* control_bar;
    TDockableControlBarWyq* dock_bar;
    TComboBoxGadget* combo_zoom;
    TComboBoxGadget1* combo_type;
    THarborWyq* harbor;
    TFramePrint* frame;
  };
  ZelEditionParam& _session;
  const Fields _enclosing;
};

}  // namespace
}  // namespace vrdscreens

namespace {

// The preview of the session, as its entry point opens it (the print
// dialog's "Aperçu" opens it the same way, inside the dialog's own call).
void LanceApercuZoome(HWND Parent, void* EditionParam, const std::string& Titre, const std::string& nomClient,
                      bool bFlatGadget, bool bEditionTemporaire, bool bStartZoomed) {
  wyq::Trace trace("EditionLancerApercuAutonomeZoome", "Parent", Parent, "EditionParam", EditionParam, "Titre",
                   Titre, "nomClient", nomClient, "bFlatGadget", bFlatGadget, "bEditionTemporaire",
                   bEditionTemporaire, "bStartZoomed", bStartZoomed);
  ZelEditionParam* param = vrdscreens::Session(EditionParam);
  // The preview's windows live in the session block: without one nothing
  // opens.
  if (!param) return;
  // The preview lays its pages out on the printer: without one it does not
  // open.
  if (!vrdscreens::ImprimantePrete()) return;
  vrdscreens::ParentWindow parent(Parent);
  vrdscreens::PrepareApplication();

  vrdscreens::PreviewWindows windows(*param);
  windows.frame = std::make_unique<TFramePrint>(parent.get(), Parent, Titre.c_str(), nullptr, param, false,
                                                &vrdscreens::Module());
  TFramePrint* frame = windows.frame.get();
  param->Frame = frame;
  frame->SetIcon(&vrdscreens::Module(), vrdscreens::kIconApercu);
  frame->SetIconSm(&vrdscreens::Module(), vrdscreens::kIconApercu);
  if (bFlatGadget) windows.harbor = std::make_unique<THarborWyq>(*frame);

  const bool typesRapport = !bEditionTemporaire && TClientPrint::PresenceTypeRapport();
  TComboBoxGadget* comboZoom = nullptr;
  TComboBoxGadget1* comboType = nullptr;
  if (windows.harbor) {
    TDockableControlBarWyq* bar = nullptr;
    CreerLaToolDockable(windows.harbor.get(), &bar, &comboZoom, &comboType, param->enableExportRtf,
                        param->enableExportPdf, typesRapport, param->enablePrint);
    param->DockBar = bar;
  } else {
    OWL::TControlBar* bar = nullptr;
    CreerLaTool(frame, &bar, &comboZoom, &comboType, param->enableExportRtf, param->enableExportPdf, typesRapport);
    param->ControlBar = bar;
  }
  param->ComboZoom = comboZoom;
  param->ComboTypeRap = comboType;
  param->Harbor = windows.harbor.get();
  if (comboZoom) comboZoom->EditionParam = param;
  if (comboType) comboType->EditionParam = param;

  windows.client = std::make_unique<TClientPrint>(frame, bEditionTemporaire, comboZoom, comboType, param,
                                                  bStartZoomed, nomClient.c_str(), false, false, -1);
  frame->SetClientWindow(windows.client.get());
  // The bars' buttons follow the command enablers of the frame's command
  // chain: the session's rights, then the client window's enablers.
  auto enabler = [frame](int32_t id) { return frame->IsCommandEnabled(id); };
  if (param->ControlBar) param->ControlBar->CommandEnabler = enabler;
  if (param->DockBar) param->DockBar->CommandEnabler = enabler;
  frame->AssignMenu(MenuApercu());
  frame->Attr.AccelTable = vrdscreens::kAcceleratorsApercu;
  vrdengine::SignaleApercuOuvert();
  frame->Execute();
}

}  // namespace

// Each entry point is one call of the report screens: host code that calls
// one inside a run of the report component keeps what became of its outputs
// to itself (vrdengine::IssueSortieDAppel).
void EditionLancerApercuAutonomeZoome(HWND Parent, void* EditionParam, const std::string& Titre,
                                      const std::string& nomClient, bool bFlatGadget, bool bEditionTemporaire,
                                      bool bStartZoomed) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  LanceApercuZoome(Parent, EditionParam, Titre, nomClient, bFlatGadget, bEditionTemporaire, bStartZoomed);
}

void EditionLancerEditionDlgAutonome(HWND parent, void* EditionParam, const std::string& Titre,
                                     const std::string& nomClient, int16_t fSelectMode) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionLancerEditionDlgAutonome", "parent", parent, "EditionParam", EditionParam, "Titre", Titre,
                   "nomClient", nomClient, "fSelectMode", fSelectMode);
  int16_t action = 0;
  {
    vrdscreens::ParentWindow window(parent);
    auto client = vrdscreens::HiddenClient(window.get(), EditionParam, false, nomClient, false, false);
    client->ModeEdition = fSelectMode;
    vrdscreens::EnsurePrintout(*client);
    client->CmEditionDlg();
    action = client->CodeRetourDialogue;
    vrdscreens::CloseClient(*client);
  }
  if (action == 1) LanceApercuZoome(parent, EditionParam, Titre, nomClient, true, false, false);
}

void EditionExporterRtfDirectAutonome(HWND parent, void* EditionParam, const std::string& NomClient,
                                      bool bEditionTemporaire, bool bSilent, int32_t index) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionExporterRtfDirectAutonome", "parent", parent, "EditionParam", EditionParam, "NomClient",
                   NomClient, "bEditionTemporaire", bEditionTemporaire, "bSilent", bSilent);
  vrdscreens::ParentWindow window(parent);
  auto client =
      vrdscreens::HiddenClient(window.get(), EditionParam, bEditionTemporaire, NomClient, false, false, index);
  vrdscreens::EnsurePrintout(*client);
  client->CmExportRtfDirect(bSilent);
  vrdscreens::CloseClient(*client);
}

int32_t EditionOuvreSelectionTypeRapport(HWND hParent, void* EditionParam) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionOuvreSelectionTypeRapport", "hParent", hParent, "EditionParam", EditionParam);
  {
    vrdscreens::ParentWindow window(hParent);
    TClientPrint client(window.get(), vrdscreens::Session(EditionParam));
    LanceParamEditionDlg(&client);
    vrdscreens::CloseClient(client);
  }
  trace.result(0);
  return 0;
}

void EditionOuvreTraitementTexte(HWND parent, void* EditionParam) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionOuvreTraitementTexte", "parent", parent, "EditionParam", EditionParam);
  vrdscreens::ParentWindow window(parent);
  LanceFenetreTraitementTexte(window.get()->GetHandle());
}

void EditionOuvreMiseEnPageAutonome(HWND parent, void* EditionParam) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionOuvreMiseEnPageAutonome", "parent", parent, "EditionParam", EditionParam);
  vrdscreens::ParentWindow window(parent);
  vrdscreens::PrepareApplication();
  auto client = vrdscreens::HiddenClient(window.get(), EditionParam, false, "", true, false);
  vrdscreens::EnsurePrintout(*client);
  // The page set-up goes over the parent's window, else the application's
  // main window; the next outputs take what it changed.
  HWND owner = window.get()->GetHandle();
  if (!owner) {
    OWL::TApplication* app = window.get()->GetApplication();
    if (app && app->GetMainWindow()) owner = app->GetMainWindow()->GetHandle();
  }
  LanceFenetreOptMiseEnPage(owner, client->ListEdition.get());
  vrdscreens::CloseClient(*client);
}

void EditionOuvreExportRTFAutonome(HWND parent, std::vector<std::string>& rapports, void* EditionParam) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionOuvreExportRTFAutonome", "parent", parent, "EditionParam", EditionParam);
  (void)rapports;
  vrdscreens::ParentWindow window(parent);
  vrdscreens::PrepareApplication();
  auto client = vrdscreens::HiddenClient(window.get(), EditionParam, false, "", true, false);
  vrdscreens::EnsurePrintout(*client);
  // The window exports the report the client holds, as the client's own RTF
  // output does.
  auto edition = std::make_unique<TEditionPrint>(false, -1);
  edition->SetExportRtf([&client = *client] { client.ExporterRtfEnModeRtf(); });
  LanceFenetreExportEdition(window.get()->GetHandle(), *edition);
  vrdscreens::CloseClient(*client);
  edition.reset();
}

void EditionOuvreConfigurationImprimanteAutonome(HWND parent, void* EditionParam) {
  const vrdengine::IssueSortieDAppel appel;
  const vrdscreens::SessionUtilisee utilisee(EditionParam);
  wyq::Trace trace("EditionOuvreConfigurationImprimanteAutonome", "parent", parent, "EditionParam", EditionParam);
  // The printer dialogs open over the session's own window: without an
  // open session nothing opens.
  ZelEditionParam* session = vrdscreens::Session(EditionParam);
  if (!session) return;
  vrdscreens::ParentWindow window(parent);
  auto client = vrdscreens::HiddenClient(window.get(), EditionParam, false, "", false, true);
  client->ReconfigPrinter(session->ParentWindow);
  vrdscreens::CloseClient(*client);
}

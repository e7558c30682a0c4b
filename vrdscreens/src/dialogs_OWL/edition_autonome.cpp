#include "vrdscreens/edition_autonome.h"

#include <algorithm>
#include <vector>

#include "dialogs_OWL/mail_handoff.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

namespace {

constexpr const char* kUnitEditionAutonome = "src/dialogs_OWL/edition_autonome";

// The sessions open now, in the order they were opened. Host code that runs
// inside a session (a message pumped while a page prints, a callback) may
// open and close sessions of its own: the printer and the mail folders serve
// every open session, and go when the last one closes. Never destroyed: a
// session a host's facade keeps open until the program's exit is closed
// after the statics made while the program ran.
std::vector<const ZelEditionParam*>& OpenSessions() {
  static auto* const sessions = new std::vector<const ZelEditionParam*>;
  return *sessions;
}

}  // namespace

void* EditionInitialiserAutonome(HWND parent, bool center_screen) {
  wyq::Trace trace("EditionInitialiserAutonome", "parent", parent, "center_screen", center_screen);
  auto& config = vrd::GlobalConfig::GetInstance();
  const bool rtf = config.export_rtf.get();
  const bool pdf = config.export_pdf.get();
  const bool print = config.print_enabled;
  auto* param = new ZelEditionParam(rtf, pdf, print, center_screen);

  if (OWL::TWindow* window = OWL::GetWindowPtr(parent)) {
    VrdPrinter::GetInstance(window->GetApplication());
  } else {
    OWL::TApplication* app = OWL::GetApplicationObject();
    if (!app) app = OWL::DefaultApplication();
    param->ParentWindow = new OWL::TWindow(OWL::GetActiveWindow(), app);
    VrdPrinter::GetInstance(param->ParentWindow->GetApplication());
  }
  OpenSessions().push_back(param);
  return trace.result(static_cast<void*>(param));
}

void EditionLibererAutonome(void* EditionParam) {
  wyq::Trace trace("EditionLibererAutonome", "EditionParam", EditionParam);
  auto* param = static_cast<ZelEditionParam*>(EditionParam);
  std::vector<const ZelEditionParam*>& open = OpenSessions();
  if (param) {
    // Only a session that is open is closed: a handle closed already (or
    // never opened) is refused, never freed twice.
    const auto found = std::find(open.begin(), open.end(), param);
    if (found == open.end()) {
      vrd::log_error("EditionLibererAutonome : session inconnue ou déjà fermée", VRD_WHERE(kUnitEditionAutonome));
      return;
    }
    open.erase(found);
    delete param;
  }
  if (!open.empty()) return;  // another session still prints, previews or mails
  VrdPrinter::GetInstance(nullptr).destroy();
  vrd::mail::RemoveMailFolders();
}

#include "vrdscreens/edition_autonome.h"

#include "dialogs_OWL/mail_handoff.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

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
  return trace.result(static_cast<void*>(param));
}

void EditionLibererAutonome(void* EditionParam) {
  wyq::Trace trace("EditionLibererAutonome", "EditionParam", EditionParam);
  delete static_cast<ZelEditionParam*>(EditionParam);
  VrdPrinter::GetInstance(nullptr).destroy();
  vrd::mail::RemoveMailFolders();
}

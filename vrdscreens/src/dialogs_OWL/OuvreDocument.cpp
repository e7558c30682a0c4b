#include "dialogs_OWL/OuvreDocument.h"

#include "dialogs_OWL/start_program.h"
#include "owl/gadgets.h"
#include "vrdpagefmt/global_config.h"
#include "wyq/trace.h"
#include "wyqctrl/docking.h"

void CentreFenetre(OWL::TWindowEx* window) {
  wyq::Trace trace("CentreFenetre", "window", window);
  if (!window) return;
  const int32_t screenW = OWL::GetSystemMetrics(SM_CXSCREEN);
  const int32_t screenH = OWL::GetSystemMetrics(SM_CYSCREEN);
  const OWL::TRect r = window->GetWindowRect();
  const int32_t x = (screenW - r.Width()) / 2;
  const int32_t y = (screenH - r.Height()) / 2;
  window->SetWindowPos(x, y, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

namespace {

// The desktop's opener of a document by its kind, looked up in PATH.
constexpr const char* kOuvreurBureau = "xdg-open";

}  // namespace

void OuvreDocument(const std::string& path, bool pdf) {
  wyq::Trace trace("OuvreDocument", "path", path, "pdf", pdf);
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const std::string program = pdf ? config.programme_lecteur_pdf.get() : config.programme_traitement_texte.get();
  // The path is one argument of its own, blanks and all. The desktop's
  // opener hands the document to the application associated with its type
  // and ends: it fails (ends with a status other than 0) when there is none.
  if (program.empty()) {
    if (!vrdscreens::RunProgram(kOuvreurBureau, {path}))
      KLB::Messages("Il n'y a pas d'application associée à cette extension", "", 0x10);
  } else if (!vrdscreens::StartProgram(program, {path})) {
    KLB::Messages("Le fichier " + program + " n'existe pas ou n'est pas\nun exécutable Windows ou est corrompu.", "",
                  0x10);
  }
}

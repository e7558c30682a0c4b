#include "dialogs_OWL/OuvreDocument.h"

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

// The document as the program is given it: unchanged without blanks, else its
// short form, else quoted.
std::string Argument(const std::string& path) {
  if (path.find(' ') == std::string::npos) return path;
  char shortPath[260];
  if (OWL::GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath) > 0) return shortPath;
  return "\"" + path + "\"";
}

}  // namespace

void OuvreDocument(const std::string& path, bool pdf) {
  wyq::Trace trace("OuvreDocument", "path", path, "pdf", pdf);
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const std::string program = pdf ? config.programme_lecteur_pdf.get() : config.programme_traitement_texte.get();
  const std::string argument = Argument(path);
  if (program.empty()) {
    if (OWL::ShellExecuteA(nullptr, "open", argument.c_str(), nullptr, nullptr, SW_SHOWNA) <= 32)
      KLB::Messages("Il n'y a pas d'application associée à cette extension", "", 0x10);
  } else {
    if (OWL::ShellExecuteA(nullptr, "open", program.c_str(), argument.c_str(), nullptr, SW_SHOWNA) <= 32)
      KLB::Messages("Le fichier " + program + " n'existe pas ou n'est pas\nun exécutable Windows ou est corrompu.", "",
                    0x10);
  }
}

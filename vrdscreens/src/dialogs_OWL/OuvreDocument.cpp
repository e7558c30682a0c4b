#include "dialogs_OWL/OuvreDocument.h"

#include "dialogs_OWL/start_program.h"
#include "owl/gadgets.h"
#include "owl/message_loop.h"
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
constexpr const char* kAucuneApplication = "Il n'y a pas d'application associée à cette extension";
// Posted to the opener's window when a desktop's opener has ended, with how
// it ended (vrdscreens::ProgramOutcome) in the first parameter.
constexpr uint32_t kOuvreurTermine = OWL::WM_USER + 1;

// A window that only receives messages: the end of a desktop's opener
// reaches the interface thread through it, where the loop tells the user of
// a failure. Made on the interface thread at the first opening, it lives as
// long as the process, as a thread waiting for an opener may still post to
// it.
class TFenetreOuvreur : public OWL::TWindowEx {
 public:
  TFenetreOuvreur() : OWL::TWindowEx(nullptr, "OuvreDocument") { Create(); }

  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
    if (msg != kOuvreurTermine) return OWL::TWindowEx::WindowProc(msg, wparam, lparam);
    EvOuvreurTermine(static_cast<int32_t>(wparam));
    return 0;
  }

 private:
  // Only an opener known to have failed is told: one whose status cannot be
  // known (the system reaped it) may well have opened the document.
  void EvOuvreurTermine(int32_t issue) {
    wyq::Trace trace("TFenetreOuvreur::EvOuvreurTermine", "issue", issue);
    if (issue == static_cast<int32_t>(vrdscreens::ProgramOutcome::failed)) KLB::Messages(kAucuneApplication, "", 0x10);
  }
};

HWND FenetreOuvreur() {
  static TFenetreOuvreur* fenetre = new TFenetreOuvreur;
  return fenetre->GetHandle();
}

}  // namespace

void OuvreDocument(const std::string& path, bool pdf) {
  wyq::Trace trace("OuvreDocument", "path", path, "pdf", pdf);
  const vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  const std::string program = pdf ? config.programme_lecteur_pdf.get() : config.programme_traitement_texte.get();
  // The path is one argument of its own, blanks and all. The desktop's
  // opener hands the document to the application associated with its type;
  // it may run that application itself until the user closes it, so it is
  // not waited for: it fails (ends with a status other than 0) when there is
  // no such application, which the user is told from the message loop. An
  // end whose status cannot be known is no failure.
  if (program.empty()) {
    const HWND fenetre = FenetreOuvreur();
    const bool started =
        vrdscreens::StartProgram(kOuvreurBureau, {path}, [fenetre](vrdscreens::ProgramOutcome outcome) {
          OWL::PostMessage(fenetre, kOuvreurTermine, static_cast<intptr_t>(outcome));
        });
    if (!started) KLB::Messages(kAucuneApplication, "", 0x10);
  } else if (!vrdscreens::StartProgram(program, {path})) {
    KLB::Messages("Le fichier " + program + " n'existe pas ou n'est pas\nun exécutable Windows ou est corrompu.", "",
                  0x10);
  }
}

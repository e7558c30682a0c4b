#include "vrdscreens/edition_autonome.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/mail_handoff.h"
#include "dialogs_OWL/session_utilisee.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/VrdPrinter.h"
#include "wyq/trace.h"

namespace {

constexpr const char* kUnitEditionAutonome = "src/dialogs_OWL/edition_autonome";

// The sessions open now, in the order they were opened, each with its
// handle, its block and the entry points running on it. Host code that runs
// inside a session (a message pumped while a page prints, a callback) may
// open and close sessions of its own: the printer and the mail folders serve
// every open session, and go when the last one closes. A session closed
// while entry points run on it closes when the last of them ends. Never
// destroyed: a session a host's facade keeps open until the program's exit
// is closed after the statics made while the program ran.
struct SessionOuverte {
  void* handle;
  ZelEditionParam* param;
  int32_t utilisations;
  bool fermee;  // closed by its host, while still in use
};

std::vector<SessionOuverte>& OpenSessions() {
  static auto* const sessions = new std::vector<SessionOuverte>;
  return *sessions;
}

// A handle is the session's number, never the address of its block: the
// block of a closed session may be made again at the same address for the
// next one, and a handle closed already must never name another session.
// Numbered from 1 (a null handle is no session) on 64 bits: never reused.
void* NouveauHandle() {
  static uint64_t derniere = 0;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(++derniere));
}

std::vector<SessionOuverte>::iterator Trouve(const void* EditionParam) {
  std::vector<SessionOuverte>& open = OpenSessions();
  return std::find_if(open.begin(), open.end(), [&](const SessionOuverte& s) { return s.handle == EditionParam; });
}

// Deletes the session's block; the last session to close takes the printer
// and the mail folders with it.
void Ferme(std::vector<SessionOuverte>::iterator session) {
  ZelEditionParam* param = session->param;
  OpenSessions().erase(session);
  delete param;
}

void LibereSiDerniere() {
  if (!OpenSessions().empty()) return;  // another session still prints, previews or mails
  try {
    VrdPrinter::GetInstance(nullptr).destroy();
    vrd::mail::RemoveMailFolders();
  } catch (const std::bad_alloc&) {
    // No memory to let them go (the printer's holder may be empty and need
    // one made first): they stay until the next session closes, and nothing
    // is thrown to the host.
  }
}

}  // namespace

void* EditionInitialiserAutonome(HWND parent, bool center_screen) {
  wyq::Trace trace("EditionInitialiserAutonome", "parent", parent, "center_screen", center_screen);
  try {
    auto& config = vrd::GlobalConfig::GetInstance();
    // Each dialog or output run starts from the settings as last saved, by
    // whichever process.
    config.refresh();
    const bool rtf = config.export_rtf.get();
    const bool pdf = config.export_pdf.get();
    const bool print = config.print_enabled;
    auto param = std::make_unique<ZelEditionParam>(rtf, pdf, print, center_screen);

    if (OWL::TWindow* window = OWL::GetWindowPtr(parent)) {
      VrdPrinter::GetInstance(window->GetApplication());
    } else {
      OWL::TApplication* app = OWL::GetApplicationObject();
      if (!app) app = OWL::DefaultApplication();
      param->ParentWindow = new OWL::TWindow(OWL::GetActiveWindow(), app);
      VrdPrinter::GetInstance(param->ParentWindow->GetApplication());
    }
    std::vector<SessionOuverte>& open = OpenSessions();
    open.reserve(open.size() + 1);  // the room first: a handle answered is a session open
    void* handle = NouveauHandle();
    open.push_back({handle, param.release(), 0, false});
    return trace.result(handle);
  } catch (const std::bad_alloc&) {
    // No memory for the session: no handle, and the printer made for it goes
    // unless another session uses it.
    LibereSiDerniere();
    return trace.result(static_cast<void*>(nullptr));
  }
}

void EditionLibererAutonome(void* EditionParam) {
  wyq::Trace trace("EditionLibererAutonome", "EditionParam", EditionParam);
  if (EditionParam) {
    // Only a session that is open is closed: a handle closed already (or
    // never opened) is refused, never freed twice.
    const auto session = Trouve(EditionParam);
    if (session == OpenSessions().end() || session->fermee) {
      try {
        vrd::log_error("EditionLibererAutonome : session inconnue ou déjà fermée", VRD_WHERE(kUnitEditionAutonome));
      } catch (const std::bad_alloc&) {
        // the line goes unsaid; nothing is thrown to the host
      }
      return;
    }
    // Closed from inside a call that runs on it: it goes when that call ends.
    if (session->utilisations > 0) {
      session->fermee = true;
      return;
    }
    Ferme(session);
  }
  LibereSiDerniere();
}

namespace vrdscreens {

ZelEditionParam* Session(const void* EditionParam) {
  if (!EditionParam) return nullptr;
  const auto session = Trouve(EditionParam);
  return session == OpenSessions().end() ? nullptr : session->param;
}

SessionUtilisee::SessionUtilisee(void* EditionParam) : _param(EditionParam) {
  const auto session = Trouve(_param);
  if (session == OpenSessions().end()) {
    _param = nullptr;
    return;
  }
  ++session->utilisations;
}

SessionUtilisee::~SessionUtilisee() {
  if (!_param) return;
  const auto session = Trouve(_param);
  if (session == OpenSessions().end() || --session->utilisations > 0 || !session->fermee) return;
  Ferme(session);
  LibereSiDerniere();
}

}  // namespace vrdscreens

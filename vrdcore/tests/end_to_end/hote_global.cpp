// A host that keeps what it uses of the report component in static storage:
// the facade, an edition and its main window, each in a global owning
// pointer, destroyed by the program's exit in the order of their slots.
//
//   vrd_global_host ORDER RUN [journal]
//
// ORDER names what the three slots hold, first slot first, with the letters
// v (the facade), e (a manual edition) and f (the host's main window): the
// exit destroys the third slot first. RUN is what the host does before it
// returns from main: "apercu" (a preview of the edition, printed from the
// preview), "impression" (the edition printed through the print dialog) or
// "ouverte" (a preview whose window the host's script leaves by an
// exception: the facade keeps the session open until it goes). With
// "journal" the host writes every line of the suite's loggers, DEBUG and
// above, on its standard error.
// Exit status 0 when the run answered as expected; the rest is the exit's.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "owl/controls.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/log.h"
#include "ywnkeeper/data_registry.h"

namespace {

// Whatever a slot holds.
struct Tenu {
  virtual ~Tenu() = default;
};
template <class T>
struct TenuPar : Tenu {
  explicit TenuPar(std::unique_ptr<T> objet) : pointe(std::move(objet)) {}
  std::unique_ptr<T> pointe;
};

std::unique_ptr<Tenu> g_premier;
std::unique_ptr<Tenu> g_deuxieme;
std::unique_ptr<Tenu> g_troisieme;

// The host's main window, open.
class FenetreHote : public OWL::TFrameWindow {
 public:
  FenetreHote() : OWL::TFrameWindow(nullptr, "Hote") { Create(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "journal")) return 2;
  if (argc == 4) wyq::log::ConfigureConsole(log4cxx::Level::getDebug());
  const std::string ordre = argv[1], run = argv[2];
  std::string lettres = ordre;
  std::sort(lettres.begin(), lettres.end());
  if (lettres != "efv") return 2;
  if (!CreateYwnstore()) return 3;

  auto vrd = std::make_unique<vrd::Vrd>();
  auto edition = std::make_unique<vrd::RapportManuel>("Bilan");
  edition->add_document("Actif", "vrddocumentstest.dll", 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  edition->add_document("Passif", "vrddocumentstest.dll", 2, vrd::RapportManuel::isole, vrd::RapportManuel::toujours);
  auto fenetre = std::make_unique<FenetreHote>();

  namespace dialogs = vrdscreens::dialogs;
  bool attendu = true;
  if (run == "apercu") {
    dialogs::SetPreviewScript([](dialogs::Preview& preview) {
      preview.Command(dialogs::Preview::Print);
      preview.Command(dialogs::Preview::Close);
    });
  } else if (run == "impression") {
    dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  } else if (run == "ouverte") {
    dialogs::SetPreviewScript([](dialogs::Preview&) { throw std::runtime_error("le script de l'hôte échoue"); });
    attendu = false;
  } else {
    return 2;
  }
  const vrd::Vrd::type_sortie sortie = run == "impression" ? vrd::Vrd::sortie_impression : vrd::Vrd::sortie_apercu;
  if (vrd->lance_traitement(fenetre->GetHandle(), *edition, sortie, "Bilan", "Dupont", false, false) != attendu) {
    std::fprintf(stderr, "the run did not answer %s\n", attendu ? "true" : "false");
    return 4;
  }

  for (size_t slot = 0; slot < ordre.size(); ++slot) {
    std::unique_ptr<Tenu> tenu;
    switch (ordre[slot]) {
      case 'v': tenu = std::make_unique<TenuPar<vrd::Vrd>>(std::move(vrd)); break;
      case 'e': tenu = std::make_unique<TenuPar<vrd::RapportManuel>>(std::move(edition)); break;
      case 'f': tenu = std::make_unique<TenuPar<FenetreHote>>(std::move(fenetre)); break;
      default: return 2;
    }
    (slot == 0 ? g_premier : slot == 1 ? g_deuxieme : g_troisieme) = std::move(tenu);
  }
  return 0;
}

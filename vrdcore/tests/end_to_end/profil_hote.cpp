// A second host working on a profile file, as a program of its own (another
// window of the host, a batch job): it opens a window on the profile's
// report through the facade, chooses a report type, unticks a document and
// confirms or cancels; or it chooses the report type of the profile through
// a report list.
//
//   vrd_profil_hote PROFIL preferences|impression TYPE DOCUMENT|- ok|annuler
//   vrd_profil_hote PROFIL selection TYPE - ok
//
// On its standard output: "reponse 1" or "reponse 0" (the facade's answer),
// then, after a print, "imprime" and the documents printed ("Document n").
// Exit status 0 once the window was worked as asked, 2 for a wrong command
// line, 3 when the window did not open or the document was not listed.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "vrd/element_edition.h"
#include "vrd/liste_rapport_ref.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "ywnkeeper/data_registry.h"

namespace {

namespace dialogs = vrdscreens::dialogs;

struct Geste {
  int32_t type = 0;
  std::string document;  // "-": none
  bool ok = false;
  bool fait = false;
};

// Chooses the report type, unticks the document: false when it is not listed.
bool Travaille(dialogs::ReportTypes& types, dialogs::DocumentList& liste, Geste& geste) {
  if (geste.type != types.Chosen()) types.Choose(geste.type);
  if (geste.document != "-") {
    const std::vector<std::string> lignes = liste.Lines();
    size_t ligne = 0;
    while (ligne < lignes.size() && lignes[ligne] != geste.document) ++ligne;
    if (ligne == lignes.size()) return false;
    liste.ToggleCheck(static_cast<int32_t>(ligne));
  }
  geste.fait = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc != 6) return 2;
  const std::string profil = argv[1];
  const std::string fenetre = argv[2];
  Geste geste;
  geste.type = std::atoi(argv[3]);
  geste.document = argv[4];
  geste.ok = std::string(argv[5]) == "ok";
  if (fenetre != "preferences" && fenetre != "impression" && fenetre != "selection") return 2;
  if (!CreateYwnstore()) return 3;
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  int32_t edition = -1;  // the host's registry holds the report component's key
  reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
  reg->CloseDomain(edition);
  bool reponse = false;
  {
    vrd::ElementEdition rapport;
    rapport.rapports().set_file(profil);
    vrd::Vrd vrd;
    if (fenetre == "selection") {
      vrd::ListeRapportRef liste;
      reponse = liste.load(profil);
      liste.select_rapport(geste.type);
      geste.fait = true;
    } else if (fenetre == "preferences") {
      dialogs::SetPreferencesScript([&](dialogs::PreferencesDialog& d) {
        Travaille(d, d.List(), geste);
        d.Press(geste.ok ? dialogs::PreferencesDialog::Ok : dialogs::PreferencesDialog::Cancel);
      });
      reponse = vrd.modification_rapport(nullptr, rapport);
    } else {
      dialogs::SetPrintDialogScript([&](dialogs::PrintDialog& d) {
        Travaille(d, d.List(), geste);
        d.Press(geste.ok ? dialogs::PrintDialog::Ok : dialogs::PrintDialog::Cancel);
      });
      reponse = vrd.lance_traitement(nullptr, rapport, vrd::Vrd::sortie_impression, "Bilan", "Martin", false, false);
    }
    dialogs::ResetScripts();
  }
  std::printf("reponse %d\n", reponse ? 1 : 0);
  if (fenetre == "impression" && !OWL::spooler::Jobs().empty()) {
    std::printf("imprime");
    for (const OWL::PrintedPage& page : OWL::spooler::Jobs().back().pages)
      for (const std::string& text : page.texts)
        if (text.rfind("Document ", 0) == 0) std::printf(" %s", text.c_str());
    std::printf("\n");
  }
  DestroyYwnstore();
  return geste.fait ? 0 : 3;
}

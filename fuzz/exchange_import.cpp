// The study exchange's import: the input is an exchange text loaded into a
// study that holds one household and one attached note, which the host holds
// pointers to. What the text says is read by a strict reader of this
// target's own (libxml2, and its own reading of numbers, dates and ids:
// vtqtransfer/tests/support/modele_texte):
// - a text carrying a damaged value that the exchange reads (a number or a
//   date that is none, an element inside a value, a declaration that two
//   listings would read twice) must be refused;
// - a refused text leaves the study as it was, its household and note where
//   the host's pointers find them;
// - an accepted text leaves the study holding what the text says; it saves,
//   and the saved text loads into another study.
#include <cstring>
#include <string>

#include "support/fuzz_target.h"
#include "support/modele_texte.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

constexpr const char* kFoyer = "{FOYER-AVANT}";
constexpr const char* kNote = "Note d'avant";

struct Study {
  Study() {
    auto* ir = static_cast<TDonneeFiscaleIR*>(donnee.getDonneeFiscaleIR());
    ir->ajouteDonneeIR();
    donnee.getDonneeIR(0)->setGuid(kFoyer);
    TFeuillet note{};
    std::strcpy(note.titre, kNote);
    donnee.getDonneeVestra()->getListeFeuillets(0)->push_back(note);
  }
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXml echange{donnee};
  std::string Saved() {
    std::string text;
    if (!echange.sauvegardeXML(text)) fuzz::Fail("a study does not save");
    return text;
  }
};

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    Study study;
    const std::string before = study.Saved();
    // What the host holds across the import.
    TDonneeIR* foyer = study.donnee.getDonneeIR(0);
    const TFeuillet* note = &study.donnee.getDonneeVestra()->getListeFeuillets(0)->front();
    const vtqtransfer::modele::Lecture attendu = vtqtransfer::modele::Lit(input, 1);
    if (!study.echange.chargementXML(input)) {
      if (foyer != study.donnee.getDonneeIR(0) || foyer->getGuid() != kFoyer) {
        Fail("a refused text moved or changed the household the host holds");
      }
      if (note != &study.donnee.getDonneeVestra()->getListeFeuillets(0)->front() ||
          std::strcmp(note->titre, kNote) != 0) {
        Fail("a refused text moved or changed the note the host holds");
      }
      if (study.Saved() != before) Fail("a refused text changed the study");
    } else {
      if (!attendu.abimes.empty()) Fail(("a damaged text was taken: " + attendu.abimes.front()).c_str());
      if (attendu.jugee) {
        const std::string ecarts = vtqtransfer::modele::Ecarts(attendu, study.donnee);
        if (!ecarts.empty()) Fail(("the study does not hold what the text says: " + ecarts).c_str());
      }
      Study again;
      if (!again.echange.chargementXML(study.Saved())) Fail("a saved study does not load again");
    }
  }
  EffaceItemsOuiNon();
}

// The study exchange's import: the input is an exchange text loaded into a
// fresh study. A refused text leaves the study as it was; an accepted one
// saves, and the saved text loads into another study.
#include <string>

#include "support/fuzz_target.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

struct Study {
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
    if (!study.echange.chargementXML(input)) {
      if (study.Saved() != before) Fail("a refused text changed the study");
    } else {
      Study again;
      if (!again.echange.chargementXML(study.Saved())) Fail("a saved study does not load again");
    }
  }
  EffaceItemsOuiNon();
}

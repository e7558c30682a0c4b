// The study exchange's import. The input is one of two things:
// - an exchange text, loaded into a study that holds one household and one
//   attached note, which the host holds pointers to, and that takes the
//   forms of studies of type "2035" and "SCI";
// - after a first byte 1, a study's description (exchange_recette.h): the
//   study is filled through the host's model and written by the exchange's
//   writer, and the text is read as that writer wrote it, or as a writer
//   that lists each household's forms before giving them their GUIDs wrote
//   it at the study's first export (the ids of the forms that had none left
//   empty). Such a text is valid: its reader must take it.
// What the text says is read by a strict reader of this target's own
// (libxml2, and its own reading of numbers, dates, ids and of how the
// households take their declarations: vtqtransfer/tests/support/modele_texte):
// - a text carrying a damaged value that the exchange reads (a number or a
//   date that is none, an element inside a value, a declaration that two
//   listings would read twice) must be refused;
// - a valid text must be taken;
// - a refused text leaves the study as it was, its household and note where
//   the host's pointers find them;
// - an accepted text leaves the study holding what the text says; the study
//   saves (an import never leaves a study its writer refuses), and the saved
//   text loads into another study;
// - a valid text read into a new study gives the study back: it is written
//   again as the writer first wrote it.
#include <cstdio>
#include <cstring>
#include <string>

#include "altova/exception.h"
#include "exchange_recette.h"
#include "support/fuzz_target.h"
#include "support/modele_texte.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

constexpr const char* kFoyer = "{FOYER-AVANT}";
constexpr const char* kNote = "Note d'avant";
constexpr uint8_t kRecette = 1;

[[noreturn]] void Constat(const char* quoi, const std::string& detail) {
  std::fprintf(stderr, "%s\n", detail.c_str());
  fuzz::Fail(quoi);
}

// The study's text as its writer saves it; a refusal is a finding.
std::string Sauve(TEchangeXml& echange, int32_t racine, const char* quoi) {
  std::string texte;
  try {
    if (!echange.exportXml(texte, racine)) Constat(quoi, "the export answered false");
  } catch (const altova::CAltovaException& refus) {
    Constat(quoi, refus.GetInfo());
  }
  return texte;
}

struct Study {
  Study() {
    // The host takes the forms of studies of type "2035" and "SCI".
    donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
    auto* ir = static_cast<TDonneeFiscaleIR*>(donnee.getDonneeFiscaleIR());
    ir->ajouteDonneeIR();
    donnee.getDonneeIR(0)->setGuid(kFoyer);
    TFeuillet note{};
    std::strcpy(note.titre, kNote);
    donnee.getDonneeVestra()->getListeFeuillets(0)->push_back(note);
  }
  TDonneeVestra donnee{nullptr, nullptr, 0, 0};
  TEchangeXml echange{donnee};
  std::string Saved(const char* quoi) { return Sauve(echange, 1, quoi); }
};

// The scrambled password differs at every export: its value is left out of
// the comparison of texts.
std::string SansMotDePasse(std::string texte) {
  const std::string debut = "<lettre code=\"MotDePasse\">";
  const size_t position = texte.find(debut);
  if (position == std::string::npos) return texte;
  const size_t valeur = position + debut.size();
  return texte.replace(valeur, texte.find("</lettre>", valeur) - valeur, "*");
}

// Reads `input` into the study of one household and one note.
void Importe(const std::string& input, bool valide) {
  Study study;
  const std::string before = study.Saved("a study does not save");
  // What the host holds across the import.
  TDonneeIR* foyer = study.donnee.getDonneeIR(0);
  const TFeuillet* note = &study.donnee.getDonneeVestra()->getListeFeuillets(0)->front();
  const vtqtransfer::modele::Lecture attendu = vtqtransfer::modele::Lit(input, study.donnee);
  if (!study.echange.chargementXML(input)) {
    if (valide) Constat("a valid text is refused", study.echange.getMessageRefus());
    if (foyer != study.donnee.getDonneeIR(0) || foyer->getGuid() != kFoyer) {
      fuzz::Fail("a refused text moved or changed the household the host holds");
    }
    if (note != &study.donnee.getDonneeVestra()->getListeFeuillets(0)->front() ||
        std::strcmp(note->titre, kNote) != 0) {
      fuzz::Fail("a refused text moved or changed the note the host holds");
    }
    if (study.Saved("a study a refused text was read into does not save") != before) {
      fuzz::Fail("a refused text changed the study");
    }
    return;
  }
  if (!attendu.abimes.empty()) Constat("a damaged text was taken", attendu.abimes.front());
  if (attendu.jugee) {
    const std::string ecarts = vtqtransfer::modele::Ecarts(attendu, study.donnee);
    if (!ecarts.empty()) Constat("the study does not hold what the text says", ecarts);
  }
  const std::string saved = study.Saved("an accepted text leaves a study its writer refuses");
  Study again;
  if (!again.echange.chargementXML(saved)) Constat("a saved study does not load again", again.echange.getMessageRefus());
}

// The study the bytes describe, written, then read as a valid text.
void Recette(const uint8_t* data, size_t size) {
  fuzz::exchange_import::Recette recette(data, size);
  TDonneeVestra source(nullptr, nullptr, 0, 0);
  const fuzz::exchange_import::Etude etude = fuzz::exchange_import::Remplit(recette, source);
  TEchangeXml ecriture(source);
  std::string ecrit;
  try {
    if (!ecriture.exportXml(ecrit, etude.racine)) return;
  } catch (const altova::CAltovaException&) {
    return;  // a study its writer refuses gives no text (the round trip's target judges that)
  }
  const std::string texte = etude.premierExport ? fuzz::exchange_import::CommeUnPremierExport(ecrit, etude) : ecrit;
  Importe(texte, true);

  TDonneeVestra lue(nullptr, nullptr, 0, 0);
  lue.GetParamVestra()->setTypeDossier(etude.type.c_str());
  lue.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  TEchangeXml lecture(lue);
  if (!lecture.importXml(texte, false)) Constat("a valid text is refused by a new study", lecture.getMessageRefus());
  const std::string relu = Sauve(lecture, etude.racine, "a study read from a valid text does not save");
  if (SansMotDePasse(relu) != SansMotDePasse(ecrit)) {
    size_t p = 0;
    while (p < relu.size() && p < ecrit.size() && relu[p] == ecrit[p]) ++p;
    const size_t debut = p > 200 ? p - 200 : 0;
    Constat("a study read from a valid text is written otherwise",
            "written: ..." + ecrit.substr(debut, p - debut + 200) + "\nread back: ..." + relu.substr(debut, p - debut + 200));
  }
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == kRecette) {
    Recette(data + 1, size - 1);
  } else {
    Importe(std::string(reinterpret_cast<const char*>(data), size), false);
  }
  EffaceItemsOuiNon();
}

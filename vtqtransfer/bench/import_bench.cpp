// The import of a study-exchange text against the number of its
// declarations: a fiscal text of tax households, five declarations each (and
// the study's wealth-tax one), every household listing its declarations by
// GUID, read into a new study. Each household joins its declarations through
// those GUIDs, so a lookup that rescans every declaration makes the cost of
// one declaration grow with the size of the text.
//
// Names follow scripts/bench: "ours/exchange_import/declarations:N" imports
// one text of N declarations; its peer "by1000/exchange_import/declarations:N"
// imports texts of 1 000 declarations N / 1 000 times, the same amount of
// work at the cost per declaration of the smallest text. Their ratio is the
// cost of a declaration in the text of N against its cost in a text of 1 000
// (1 where the import is linear); "ns_per_declaration" gives both costs.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

constexpr int kDeclarationsParFoyer = 5;  // 2042, 2044, 2047, 2074 and the tax shield
constexpr int kTexteDeBase = 1000;

std::unique_ptr<TDonneeVestra> NouvelleEtude() {
  auto etude = std::make_unique<TDonneeVestra>(nullptr, nullptr, 0, 0);
  etude->GetParamVestra()->setTypeDossier("IR");
  return etude;
}

TDonneeFiscaleIR& ImpotSurLeRevenu(TDonneeVestra& etude) {
  return dynamic_cast<TDonneeFiscaleIR&>(*etude.GetDonneeVestra()->getDonneeFiscaleIR());
}

// The fiscal text of a study whose households hold `declarations`
// declarations in all, written by the export itself. The first export gives
// the forms their GUIDs; the second one is the text.
std::string Texte(int declarations) {
  const std::unique_ptr<TDonneeVestra> etude = NouvelleEtude();
  const int foyers = declarations / kDeclarationsParFoyer;
  for (int i = 0; i < foyers; ++i) {
    ImpotSurLeRevenu(*etude).ajouteDonneeIR();
    etude->getDonneeIR(i)->setGuid("{FOYER-" + std::to_string(i) + "}");
    etude->getDonneeIR(i)->getDonnee2042()->Set(StringAsId42("SALAIRES_V"), std::to_string(30000 + i));
  }
  TEchangeXml echange(*etude);
  std::string texte;
  echange.sauvegardeXML(texte);
  echange.sauvegardeXML(texte);
  return texte;
}

const std::string& TexteDe(int declarations) {
  static std::map<int, std::string> textes;
  std::string& texte = textes[declarations];
  if (texte.empty()) texte = Texte(declarations);
  return texte;
}

// Imports `texte` into a new study, the study made and destroyed off the
// clock; false when the import fails or leaves households missing.
bool Importe(benchmark::State& state, const std::string& texte, int declarations) {
  state.PauseTiming();
  std::unique_ptr<TDonneeVestra> etude = NouvelleEtude();
  state.ResumeTiming();
  const bool lu = TEchangeXml(*etude).importXml(texte, false);
  state.PauseTiming();
  const bool complet = lu && ImpotSurLeRevenu(*etude).getListeDonneeIR().size() ==
                                 static_cast<size_t>(declarations / kDeclarationsParFoyer);
  etude.reset();
  state.ResumeTiming();
  return complet;
}

void CompteParDeclaration(benchmark::State& state, int declarations) {
  state.counters["ns_per_declaration"] =
      benchmark::Counter(static_cast<double>(declarations) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * declarations);
}

void BM_ImportUnTexte(benchmark::State& state) {
  const int declarations = static_cast<int>(state.range(0));
  const std::string& texte = TexteDe(declarations);
  for (auto _ : state) {
    if (!Importe(state, texte, declarations)) {
      state.SkipWithError("the import failed");
      break;
    }
  }
  CompteParDeclaration(state, declarations);
}

void BM_ImportParMille(benchmark::State& state) {
  const int declarations = static_cast<int>(state.range(0));
  const std::string& texte = TexteDe(kTexteDeBase);
  for (auto _ : state) {
    bool lu = true;
    for (int fait = 0; lu && fait < declarations; fait += kTexteDeBase) lu = Importe(state, texte, kTexteDeBase);
    if (!lu) {
      state.SkipWithError("the import failed");
      break;
    }
  }
  CompteParDeclaration(state, declarations);
}

void Tailles(benchmark::internal::Benchmark* b) {
  b->ArgName("declarations")->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_ImportUnTexte)->Name("ours/exchange_import")->Apply(Tailles);
BENCHMARK(BM_ImportParMille)->Name("by1000/exchange_import")->Apply(Tailles);

}  // namespace

BENCHMARK_MAIN();

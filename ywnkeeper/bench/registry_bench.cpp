// Throughput of the registry for 100 000 keys, flat under one key and under
// a deep path, with its text export and import, next to the same work done
// on a std::map keyed by the full path; and the text import alone from
// 10 000 to 4 000 000 keys, to show that its cost per key does not grow with
// the size of the file; and positioned walks (a report written item by item,
// the modifiable flag set on a wide tree, a list walked item by item), whose
// cost per key does not grow either.
#include <benchmark/benchmark.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ywnkeeper/data_registry.h"

namespace {

constexpr int kKeys = 100000;
const char* const kFlat = "Plat";
const char* const kDeep = "A/B/C/D/E/F/G/H";

std::vector<std::string> Names(const std::string& under, int count = kKeys) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back(under + "/k" + std::to_string(i));
  return names;
}

std::string TempName(const char* what) {
  return "/tmp/ywnkeeper_bench_" + std::to_string(::getpid()) + "_" + what;
}

// A registry holding the keys of `names` with integer values.
class Filled {
 public:
  explicit Filled(const std::vector<std::string>& names) {
    CreateYwnstore();
    GetYwnstore(&reg);
    for (int i = 0; i < kKeys; ++i) reg->SetDataInteger(DN_SETUP_HANDLE, names[i].c_str(), i);
  }
  ~Filled() { DestroyYwnstore(); }
  IDataRegistry* reg = nullptr;
};

const char* Root(int64_t deep) { return deep ? kDeep : kFlat; }

void BM_RegistrySet(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    CreateYwnstore();
    IDataRegistry* reg = nullptr;
    GetYwnstore(&reg);
    state.ResumeTiming();
    for (int i = 0; i < kKeys; ++i) reg->SetDataInteger(DN_SETUP_HANDLE, names[i].c_str(), i);
    state.PauseTiming();
    DestroyYwnstore();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_RegistryGet(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  Filled filled(names);
  int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      int32_t value = 0;
      filled.reg->GetDataInteger(DN_SETUP_HANDLE, names[i].c_str(), &value);
      sum += value;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_RegistryRemove(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto filled = std::make_unique<Filled>(names);
    state.ResumeTiming();
    for (int i = 0; i < kKeys; ++i) filled->reg->RemoveKey(DN_SETUP_HANDLE, names[i].c_str());
    state.PauseTiming();
    filled.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// One export and import into "Copie"; false when either fails or the copy is incomplete.
bool ExportImport(IDataRegistry* reg, int64_t deep, const std::string& file) {
  const int32_t exported = reg->Export(DN_SETUP_HANDLE, deep ? "A" : kFlat, file.c_str(), 0);
  const int32_t imported = reg->Import(DN_SETUP_HANDLE, "Copie", file.c_str(), 0);
  int32_t children = 0;
  reg->GetNbChildDomains(DN_SETUP_HANDLE, deep ? "Copie/A/B/C/D/E/F/G/H" : "Copie/Plat", &children);
  return exported == YWN_OK && imported == YWN_OK && children == kKeys;
}

void MakeCopyKey(IDataRegistry* reg) {
  int32_t copy = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Copie", &copy);
  reg->CloseDomain(copy);
}

void BM_RegistryExportImport(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  Filled filled(names);
  const std::string file = TempName("export.txt");
  // One untimed round first, as for the path store.
  MakeCopyKey(filled.reg);
  if (!ExportImport(filled.reg, state.range(0), file)) state.SkipWithError("the export or the import failed");
  filled.reg->RemoveKey(DN_SETUP_HANDLE, "Copie");
  for (auto _ : state) {
    state.PauseTiming();
    MakeCopyKey(filled.reg);
    state.ResumeTiming();
    const bool copied = ExportImport(filled.reg, state.range(0), file);
    state.PauseTiming();
    if (!copied) {
      state.SkipWithError("the export or the import failed");
      break;
    }
    filled.reg->RemoveKey(DN_SETUP_HANDLE, "Copie");
    state.ResumeTiming();
  }
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// The same work on a map from the full path to a value.
using PathStore = std::map<std::string, int32_t>;

void BM_MapSet(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  for (auto _ : state) {
    PathStore store;
    for (int i = 0; i < kKeys; ++i) store[names[i]] = i;
    benchmark::DoNotOptimize(store);
    state.PauseTiming();
    store.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_MapGet(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  PathStore store;
  for (int i = 0; i < kKeys; ++i) store[names[i]] = i;
  int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) {
      auto it = store.find(names[i]);
      if (it != store.end()) sum += it->second;
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_MapRemove(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    PathStore store;
    for (int i = 0; i < kKeys; ++i) store[names[i]] = i;
    state.ResumeTiming();
    for (int i = 0; i < kKeys; ++i) store.erase(names[i]);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// "path=value" lines written to a file.
void MapExport(const PathStore& store, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  char number[16];
  for (const auto& [path, value] : store) {
    auto end = std::to_chars(number, number + sizeof number, value).ptr;
    out << path << '=';
    out.write(number, end - number);
    out << '\n';
  }
}

// The lines of such a file read into a new map, under "Copie".
PathStore MapImport(const std::string& file) {
  PathStore copy;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.rfind('=');
    int32_t value = 0;
    std::from_chars(line.data() + eq + 1, line.data() + line.size(), value);
    copy.emplace("Copie/" + line.substr(0, eq), value);
  }
  return copy;
}

PathStore MapExportImport(const PathStore& store, const std::string& file) {
  MapExport(store, file);
  return MapImport(file);
}

void BM_MapExportImport(benchmark::State& state) {
  const auto names = Names(Root(state.range(0)));
  PathStore store;
  for (int i = 0; i < kKeys; ++i) store[names[i]] = i;
  const std::string file = TempName("map.txt");
  MapExportImport(store, file);  // one untimed round, as for the registry
  for (auto _ : state) {
    PathStore copy = MapExportImport(store, file);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy.clear();
    state.ResumeTiming();
  }
  std::remove(file.c_str());
  state.SetItemsProcessed(state.iterations() * kKeys);
}

// The cost of one key, in nanoseconds of real time.
void CountNanosecondsPerKey(benchmark::State& state, int keys) {
  state.counters["ns_per_key"] = benchmark::Counter(static_cast<double>(keys) * 1e-9,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * keys);
}

int32_t CopiedDeepKeys(IDataRegistry* reg) {
  int32_t children = 0;
  reg->GetNbChildDomains(DN_SETUP_HANDLE, "Copie/A/B/C/D/E/F/G/H", &children);
  return children;
}

// The files the import benchmarks read, written once per process and number
// of keys (the repetitions of a benchmark each set it up anew) and removed at
// its end.
class ImportFiles {
 public:
  ~ImportFiles() {
    for (const auto& entry : files_) std::remove(entry.second.c_str());
  }
  // The file for `keys` keys of `side`, written by `write` the first time.
  template <typename Write>
  const std::string& Of(const char* side, int keys, Write&& write) {
    const auto at = files_.find({side, keys});
    if (at != files_.end()) return at->second;
    const std::string name = TempName((std::string(side) + "_import_" + std::to_string(keys) + ".txt").c_str());
    if (!write(name)) return none_;
    return files_[{side, keys}] = name;
  }

 private:
  std::map<std::pair<std::string, int>, std::string> files_;
  const std::string none_;
};

ImportFiles& Files() {
  static ImportFiles files;
  return files;
}

// The text import of `keys` integer keys under the eight-level path: the
// file is written once, then each round imports it under a fresh key.
void BM_RegistryImport(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  CreateYwnstore();
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  const std::string& file = Files().Of("registry", keys, [reg, keys](const std::string& name) {
    const auto names = Names(kDeep, keys);
    for (int i = 0; i < keys; ++i) reg->SetDataInteger(DN_SETUP_HANDLE, names[i].c_str(), i);
    const bool exported = reg->Export(DN_SETUP_HANDLE, "A", name.c_str(), 0) == YWN_OK;
    reg->RemoveKey(DN_SETUP_HANDLE, "A");
    return exported;
  });
  // One untimed round first, as for the map.
  MakeCopyKey(reg);
  bool copied = !file.empty() && reg->Import(DN_SETUP_HANDLE, "Copie", file.c_str(), 0) == YWN_OK &&
                CopiedDeepKeys(reg) == keys;
  reg->RemoveKey(DN_SETUP_HANDLE, "Copie");
  if (!copied) state.SkipWithError("the export or the import failed");
  for (auto _ : state) {
    state.PauseTiming();
    MakeCopyKey(reg);
    state.ResumeTiming();
    const int32_t code = reg->Import(DN_SETUP_HANDLE, "Copie", file.c_str(), 0);
    state.PauseTiming();
    copied = code == YWN_OK && CopiedDeepKeys(reg) == keys;
    reg->RemoveKey(DN_SETUP_HANDLE, "Copie");
    state.ResumeTiming();
    if (!copied) {
      state.SkipWithError("the import failed");
      break;
    }
  }
  DestroyYwnstore();
  CountNanosecondsPerKey(state, keys);
}

// The same lines read into a map keyed by the full path.
void BM_MapImport(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string& file = Files().Of("map", keys, [keys](const std::string& name) {
    const auto names = Names(kDeep, keys);
    PathStore store;
    for (int i = 0; i < keys; ++i) store[names[i]] = i;
    MapExport(store, name);
    return true;
  });
  MapImport(file);  // one untimed round, as for the registry
  for (auto _ : state) {
    PathStore copy = MapImport(file);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy.clear();
    state.ResumeTiming();
  }
  CountNanosecondsPerKey(state, keys);
}

// A manual report of `documents` documents written as the report component
// writes it: one item of "RapportTemporaire" per document, selected, filled
// and made read-only (AddItem, SetPosition, CreateDomain, typed setters,
// SetAllChildDataModify).
void BM_RegistryReportWrite(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  CreateYwnstore();
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  for (auto _ : state) {
    int32_t rapport = -1;
    reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &rapport);
    for (int document = 0; document < documents; ++document) {
      int32_t index = -1, chapitre = -1, identifiant = -1;
      reg->AddItem(rapport, &index);
      reg->SetPosition(rapport, index);
      reg->CreateDomain(rapport, "Chapitre", &chapitre);
      reg->SetDataString(chapitre, "Titre", "Chapitre");
      reg->SetDataBoolean(chapitre, "PresenceUser", true);
      reg->SetDataBoolean(chapitre, "Presence", true);
      reg->CreateDomain(chapitre, "Identifiant", &identifiant);
      reg->SetDataString(identifiant, "NomDll", "document");
      reg->SetDataInteger(identifiant, "Numero", document);
      reg->SetDataString(chapitre, "ModeleTitre", "TITRE_INTEGRE");
      reg->SetDataString(chapitre, "TypeImpression", "IMPRESSION_TOUJOURS");
      reg->CloseDomain(identifiant);
      reg->CloseDomain(chapitre);
      reg->SetAllChildDataModify(rapport, nullptr, false);
    }
    int32_t count = 0;
    reg->GetNbItems(rapport, &count);
    reg->CloseDomain(rapport);
    state.PauseTiming();
    if (count != documents + 1) state.SkipWithError("the report is incomplete");
    reg->RemoveKey(DN_SETUP_HANDLE, "Edition");
    state.ResumeTiming();
  }
  DestroyYwnstore();
  CountNanosecondsPerKey(state, documents);
}

// The modifiable flag set on a key of `children` children of two children
// each, and a list of as many items of one child each walked item by item.
void BM_RegistryModifyWalk(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  CreateYwnstore();
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  for (int i = 0; i < children; ++i) {
    const std::string child = "Arbre/k" + std::to_string(i);
    reg->SetDataInteger(DN_SETUP_HANDLE, (child + "/a").c_str(), i);
    reg->SetDataInteger(DN_SETUP_HANDLE, (child + "/b").c_str(), i);
  }
  bool modifiable = false;
  for (auto _ : state) {
    reg->SetAllChildDataModify(DN_SETUP_HANDLE, "Arbre", modifiable);
    modifiable = !modifiable;
  }
  DestroyYwnstore();
  CountNanosecondsPerKey(state, children);
}

void BM_RegistryItemWalk(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  CreateYwnstore();
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  int32_t list = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Liste", &list);
  for (int i = 0; i < items; ++i) {
    int32_t index = 0;
    if (i > 0) reg->AddItem(list, &index);
    reg->SetPosition(list, index);
    reg->SetDataInteger(list, "Sous", i);
  }
  int64_t sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < items; ++i) {
      int32_t value = 0;
      reg->SetPosition(list, i);
      reg->GetDataInteger(list, "Sous", &value);
      sum += value;
    }
  }
  benchmark::DoNotOptimize(sum);
  reg->CloseDomain(list);
  DestroyYwnstore();
  CountNanosecondsPerKey(state, items);
}

// Names follow scripts/bench: "ours/<work>" beside "map/<work>", the same
// work on the path store. Argument 0: 100 000 keys under one key; 1: under
// an eight-level path.
void Shape(benchmark::internal::Benchmark* b) { b->ArgName("deep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond); }
BENCHMARK(BM_RegistrySet)->Name("ours/registry_set")->Apply(Shape);
BENCHMARK(BM_MapSet)->Name("map/registry_set")->Apply(Shape);
BENCHMARK(BM_RegistryGet)->Name("ours/registry_get")->Apply(Shape);
BENCHMARK(BM_MapGet)->Name("map/registry_get")->Apply(Shape);
BENCHMARK(BM_RegistryRemove)->Name("ours/registry_remove")->Apply(Shape);
BENCHMARK(BM_MapRemove)->Name("map/registry_remove")->Apply(Shape);
BENCHMARK(BM_RegistryExportImport)->Name("ours/registry_export_import")->Apply(Shape);
BENCHMARK(BM_MapExportImport)->Name("map/registry_export_import")->Apply(Shape);
// The import alone under the eight-level path, by number of keys.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("keys")->Arg(10000)->Arg(100000)->Arg(1000000)->Arg(4000000);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_RegistryImport)->Name("ours/registry_import")->Apply(Sizes);
BENCHMARK(BM_MapImport)->Name("map/registry_import")->Apply(Sizes);
// Positioned walks, by number of documents, children or items: the cost of
// one stays the same whatever their number.
void Positions(benchmark::internal::Benchmark* b, const char* name, int smallest) {
  b->ArgName(name)->Arg(smallest)->Arg(smallest * 2)->Arg(smallest * 4);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}
void Documents(benchmark::internal::Benchmark* b) { Positions(b, "documents", 4000); }
void Children(benchmark::internal::Benchmark* b) { Positions(b, "children", 5000); }
void Items(benchmark::internal::Benchmark* b) { Positions(b, "items", 20000); }
BENCHMARK(BM_RegistryReportWrite)->Name("ours/report_write")->Apply(Documents);
BENCHMARK(BM_RegistryModifyWalk)->Name("ours/modify_walk")->Apply(Children);
BENCHMARK(BM_RegistryItemWalk)->Name("ours/item_walk")->Apply(Items);

}  // namespace

int main(int argc, char** argv) {
  // As in production, the registry's DEBUG lines are off.
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getInfo());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Serialising and reading back a map server of 100 000 entries, every tenth
// of which holds a small nested array server, against a plain memcpy of the
// same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "kwztables/kwztables.h"

namespace {

constexpr GUID kTag = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};

IFullDataServer* NewMap() {
  void* out = nullptr;
  make_NewFullDataServer(kwz::IID_IFullDataServer, &out);
  return static_cast<IFullDataServer*>(static_cast<IUnknown*>(out));
}

IFullDataServer* BuildTable() {
  IFullDataServer* map = NewMap();
  for (int32_t i = 0; i < 100000; ++i) {
    const TCle key(("cle-" + std::to_string(i)).c_str());
    if (i % 10 == 0) {
      void* out = nullptr;
      make_NewArrayDataServer(kwz::IID_IArrayDataServer, &out);
      auto* nested = static_cast<IArrayDataServer*>(static_cast<IUnknown*>(out));
      nested->PushBack(TCle(), TValeur(static_cast<double>(i)));
      nested->PushBack(TCle(), TValeur("libellé"));
      map->Add(key, TValeur(static_cast<IUnknown*>(nested)));
      nested->Release();
    } else {
      map->Add(key, i % 2 ? TValeur(i) : TValeur("valeur texte"));
    }
  }
  return map;
}

struct Fixture {
  Fixture() : table(BuildTable()), buffer(static_cast<size_t>(SerializeKwzbaseSize(table))) {
    SerializeKwzbase(table, kTag, buffer.data());
  }
  ~Fixture() { table->Release(); }
  IFullDataServer* table;
  std::vector<uint8_t> buffer;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_Serialize(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<uint8_t> out(f.buffer.size());
  for (auto _ : state) {
    SerializeKwzbase(f.table, kTag, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

void BM_Unserialize(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    IFullDataServer* target = NewMap();
    benchmark::DoNotOptimize(UnserializeKwzbaseChecked(target, f.buffer.data(), f.buffer.size()));
    target->Release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.buffer.size()));
}

void BM_Memcpy(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<uint8_t> out(f.buffer.size());
  for (auto _ : state) {
    std::memcpy(out.data(), f.buffer.data(), f.buffer.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unserialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

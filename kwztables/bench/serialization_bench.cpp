// A map server of 100 000 entries, every tenth holding a small nested array
// server, written to and read back from a buffer. Names follow scripts/bench:
// "ours/<work>" beside its peers in the same run, "direct/unserialise" (the
// same server built by direct calls, no buffer) and, when Protocol Buffers is
// available, "protobuf/<work>" (the same content as one message).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kwztables/kwztables.h"
#ifdef KWZ_BENCH_PROTOBUF
#include "table.pb.h"
#endif

namespace {

constexpr GUID kTag = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr int32_t kEntries = 100000;

template <typename I>
I* Make(int32_t (*factory)(GUID, void**), const GUID& id) {
  void* out = nullptr;
  factory(id, &out);
  return static_cast<I*>(static_cast<IUnknown*>(out));
}

// The content of one entry as plain data: a long, a text, or a nested list of
// a real and a text.
struct Nested {
  double real;
  std::string text;
};
struct Entry {
  std::string key;
  std::variant<int32_t, std::string, Nested> value;
};

std::vector<Entry> Content() {
  std::vector<Entry> content;
  content.reserve(kEntries);
  for (int32_t i = 0; i < kEntries; ++i) {
    Entry e{"cle-" + std::to_string(i), i};
    if (i % 10 == 0) {
      e.value = Nested{static_cast<double>(i), "libellé"};
    } else if (i % 2 == 0) {
      e.value = std::string("valeur texte");
    }
    content.push_back(std::move(e));
  }
  // In the order the map server walks (and the buffer holds) its entries.
  std::sort(content.begin(), content.end(), [](const Entry& a, const Entry& b) { return std::strcmp(a.key.c_str(), b.key.c_str()) < 0; });
  return content;
}

// Builds the server by direct calls: what reading the buffer must come close to.
IFullDataServer* BuildDirect(const std::vector<Entry>& content) {
  auto* map = Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer);
  for (const Entry& e : content) {
    const TCle key(e.key.c_str());
    if (const auto* n = std::get_if<Nested>(&e.value)) {
      auto* nested = Make<IArrayDataServer>(make_NewArrayDataServer, kwz::IID_IArrayDataServer);
      nested->PushBack(TCle(), TValeur(n->real));
      nested->PushBack(TCle(), TValeur(n->text.c_str()));
      map->Add(key, TValeur(static_cast<IUnknown*>(nested)));
      nested->Release();
    } else if (const auto* text = std::get_if<std::string>(&e.value)) {
      map->Add(key, TValeur(text->c_str()));
    } else {
      map->Add(key, TValeur(std::get<int32_t>(e.value)));
    }
  }
  return map;
}

#ifdef KWZ_BENCH_PROTOBUF
kwzbench::Table BuildMessage(const std::vector<Entry>& content) {
  kwzbench::Table table;
  auto& entries = *table.mutable_entries();
  for (const Entry& e : content) {
    kwzbench::Value& v = entries[e.key];
    if (const auto* n = std::get_if<Nested>(&e.value)) {
      kwzbench::List* list = v.mutable_list();
      list->add_items()->set_real(n->real);
      list->add_items()->set_text(n->text);
    } else if (const auto* text = std::get_if<std::string>(&e.value)) {
      v.set_text(*text);
    } else {
      v.set_long_value(std::get<int32_t>(e.value));
    }
  }
  return table;
}
#endif

struct Fixture {
  Fixture() : content(Content()), table(BuildDirect(content)) {
    buffer.resize(static_cast<size_t>(SerializeKwzbaseSize(table)));
    SerializeKwzbase(table, kTag, buffer.data());
#ifdef KWZ_BENCH_PROTOBUF
    message = BuildMessage(content);
    message.SerializeToString(&encoded);
#endif
    WarmUp();
  }
  // Each side runs once before any is timed, so that the first timed run of
  // none of them pays for the process's first pages of that size.
  void WarmUp() {
    auto* target = Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer);
    UnserializeKwzbaseChecked(target, buffer.data(), buffer.size());
    BuildDirect(content)->Release();
    target->Release();
#ifdef KWZ_BENCH_PROTOBUF
    kwzbench::Table parsed;
    parsed.ParseFromString(encoded);
#endif
  }
  ~Fixture() { table->Release(); }
  std::vector<Entry> content;
  IFullDataServer* table;
  std::vector<uint8_t> buffer;
#ifdef KWZ_BENCH_PROTOBUF
  kwzbench::Table message;
  std::string encoded;
#endif
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void Bytes(benchmark::State& state, size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_Serialize(benchmark::State& state) {
  Fixture& f = Shared();
  std::vector<uint8_t> out(f.buffer.size());
  for (auto _ : state) {
    SerializeKwzbase(f.table, kTag, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  Bytes(state, f.buffer.size());
}

// Reading and building leave the server to be released outside the timing.
void BM_Unserialize(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto* target = Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer);
    benchmark::DoNotOptimize(UnserializeKwzbaseChecked(target, f.buffer.data(), f.buffer.size()));
    state.PauseTiming();
    target->Release();
    state.ResumeTiming();
  }
  Bytes(state, f.buffer.size());
}

void BM_BuildDirect(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    IFullDataServer* built = BuildDirect(f.content);
    state.PauseTiming();
    built->Release();
    state.ResumeTiming();
  }
  Bytes(state, f.buffer.size());
}

#ifdef KWZ_BENCH_PROTOBUF
void BM_ProtobufSerialize(benchmark::State& state) {
  Fixture& f = Shared();
  std::string out(f.encoded.size(), '\0');
  for (auto _ : state) {
    f.message.SerializeToArray(out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  Bytes(state, f.encoded.size());
}

void BM_ProtobufParse(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto parsed = std::make_unique<kwzbench::Table>();
    benchmark::DoNotOptimize(parsed->ParseFromString(f.encoded));
    state.PauseTiming();
    parsed.reset();
    state.ResumeTiming();
  }
  Bytes(state, f.encoded.size());
}
BENCHMARK(BM_ProtobufSerialize)->Name("protobuf/serialise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProtobufParse)->Name("protobuf/unserialise")->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Serialize)->Name("ours/serialise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unserialize)->Name("ours/unserialise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDirect)->Name("direct/unserialise")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A map server of 10 000 to 4 000 000 entries, every tenth holding a small
// nested array server, read back from a buffer; and one of 100 000 entries
// written to a buffer. Names follow scripts/bench: "ours/<work>/<entries>"
// beside its peers in the same run:
// - "direct/unserialise": the same server built by direct calls, no buffer;
// - "protobuf/<work>": the same content as the message a user would write
//   for it, a list of entries each holding one kind of value (table.proto);
// - "protobuf_map/<work>": the same content as a map-shaped message.
// The Protocol Buffers peers are there when the library is.
// Every row gives "ns_per_entry", the CPU time per top-level entry: a reader
// linear in its input costs the same per entry at every size.
#include <benchmark/benchmark.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kwztables/kwztables.h"
#ifdef KWZ_BENCH_PROTOBUF
#include "table.pb.h"
#endif

namespace {

constexpr GUID kTag = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr int64_t kWritten = 100000;  // entries of the written server
constexpr const char* kNestedText = "libellé";
constexpr const char* kText = "valeur texte";

template <typename I>
I* Make(int32_t (*factory)(GUID, void**), const GUID& id) {
  void* out = nullptr;
  factory(id, &out);
  return static_cast<I*>(static_cast<IUnknown*>(out));
}

// Entry i: the key "cle-" and i on seven digits, so that the keys' order is
// the entries' order (the order the map server walks and the buffer holds
// them); the value a nested list of a real and a text for every tenth entry,
// else a text for even entries, else the long i.
enum class Kind { kLong, kText, kNested };
Kind KindOf(int64_t i) { return i % 10 == 0 ? Kind::kNested : i % 2 == 0 ? Kind::kText : Kind::kLong; }
struct Key {
  explicit Key(int64_t i) {
    for (int at = 10; at > 3; --at, i /= 10) text[at] = static_cast<char>('0' + i % 10);
  }
  char text[12] = "cle-";
};

// Builds the server by direct calls: what reading the buffer must come close to.
IFullDataServer* BuildDirect(int64_t entries) {
  auto* map = Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer);
  for (int64_t i = 0; i < entries; ++i) {
    const TCle key(Key(i).text);
    switch (KindOf(i)) {
      case Kind::kNested: {
        auto* nested = Make<IArrayDataServer>(make_NewArrayDataServer, kwz::IID_IArrayDataServer);
        nested->PushBack(TCle(), TValeur(static_cast<double>(i)));
        nested->PushBack(TCle(), TValeur(kNestedText));
        map->Add(key, TValeur(static_cast<IUnknown*>(nested)));
        nested->Release();
        break;
      }
      case Kind::kText: map->Add(key, TValeur(kText)); break;
      case Kind::kLong: map->Add(key, TValeur(static_cast<int32_t>(i))); break;
    }
  }
  return map;
}

#ifdef KWZ_BENCH_PROTOBUF
void FillNested(kwzbench::List* list, int64_t i) {
  list->add_items()->set_real(static_cast<double>(i));
  list->add_items()->set_text(kNestedText);
}

kwzbench::Rows BuildRows(int64_t entries) {
  kwzbench::Rows rows;
  rows.mutable_entries()->Reserve(static_cast<int>(entries));
  for (int64_t i = 0; i < entries; ++i) {
    kwzbench::Entry* e = rows.add_entries();
    e->set_key(Key(i).text);
    switch (KindOf(i)) {
      case Kind::kNested: FillNested(e->mutable_list(), i); break;
      case Kind::kText: e->set_text(kText); break;
      case Kind::kLong: e->set_long_value(static_cast<int32_t>(i)); break;
    }
  }
  return rows;
}

kwzbench::Table BuildTable(int64_t entries) {
  kwzbench::Table table;
  auto& map = *table.mutable_entries();
  for (int64_t i = 0; i < entries; ++i) {
    kwzbench::Value& v = map[Key(i).text];
    switch (KindOf(i)) {
      case Kind::kNested: FillNested(v.mutable_list(), i); break;
      case Kind::kText: v.set_text(kText); break;
      case Kind::kLong: v.set_long_value(static_cast<int32_t>(i)); break;
    }
  }
  return table;
}

template <typename Message>
std::string Encoded(const Message& message) {
  std::string out;
  message.SerializeToString(&out);
  return out;
}
#endif

std::vector<uint8_t> Serialised(IReadOnlyDataServer* server) {
  std::vector<uint8_t> buffer(static_cast<size_t>(SerializeKwzbaseSize(server)));
  SerializeKwzbase(server, kTag, buffer.data());
  return buffer;
}

// What the readers read for a number of entries: the buffer and the
// encoded messages, made once per size and kept for the whole run.
struct Inputs {
  explicit Inputs(int64_t entries) {
    IFullDataServer* table = BuildDirect(entries);
    buffer = Serialised(table);
    table->Release();
#ifdef KWZ_BENCH_PROTOBUF
    rows = Encoded(BuildRows(entries));
    map = Encoded(BuildTable(entries));
#endif
  }
  std::vector<uint8_t> buffer;
#ifdef KWZ_BENCH_PROTOBUF
  std::string rows, map;
#endif
};

// What the writers write: the server and the messages of kWritten entries.
struct Sources {
  Sources() : table(BuildDirect(kWritten)), buffer(Serialised(table)) {
#ifdef KWZ_BENCH_PROTOBUF
    rows = BuildRows(kWritten);
    map = BuildTable(kWritten);
#endif
  }
  ~Sources() { table->Release(); }
  IFullDataServer* table;
  std::vector<uint8_t> buffer;
#ifdef KWZ_BENCH_PROTOBUF
  kwzbench::Rows rows;
  kwzbench::Table map;
#endif
};

Sources& WrittenSources() {
  static Sources s;
  return s;
}

// Each reader runs once on an input before any is timed on it, so that the
// first timed run of none of them pays for the process's first pages of that size.
void ReadOnce(const Inputs& in, int64_t entries);

const Inputs& InputsOf(int64_t entries) {
  static std::map<int64_t, std::unique_ptr<Inputs>> made;
  std::unique_ptr<Inputs>& inputs = made[entries];
  if (!inputs) {
    inputs = std::make_unique<Inputs>(entries);
    ReadOnce(*inputs, entries);
  }
  return *inputs;
}

// "ns_per_entry": a rate counter gives `entries` x 1e-9 per second of an
// iteration; inverted, that is the nanoseconds per entry.
void PerEntry(benchmark::State& state, int64_t entries, size_t bytes) {
  state.counters["ns_per_entry"] = benchmark::Counter(static_cast<double>(entries) * 1e-9,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Reading and building leave what they made to be released outside the timing.
template <typename Made, typename Make, typename Drop>
void Timed(benchmark::State& state, Make make, Drop drop) {
  for (auto _ : state) {
    Made made = make();
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    drop(made);
    state.ResumeTiming();
  }
}

IFullDataServer* Unserialised(const Inputs& in) {
  auto* target = Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer);
  UnserializeKwzbase(target, const_cast<uint8_t*>(in.buffer.data()));
  return target;
}

void BM_Unserialize(benchmark::State& state) {
  const int64_t entries = state.range(0);
  const Inputs& in = InputsOf(entries);
  Timed<IFullDataServer*>(state, [&] { return Unserialised(in); }, [](IFullDataServer* s) { s->Release(); });
  PerEntry(state, entries, in.buffer.size());
}

void BM_BuildDirect(benchmark::State& state) {
  const int64_t entries = state.range(0);
  const Inputs& in = InputsOf(entries);
  Timed<IFullDataServer*>(state, [&] { return BuildDirect(entries); }, [](IFullDataServer* s) { s->Release(); });
  PerEntry(state, entries, in.buffer.size());
}

void BM_Serialize(benchmark::State& state) {
  Sources& s = WrittenSources();
  std::vector<uint8_t> out(s.buffer.size());
  for (auto _ : state) {
    SerializeKwzbase(s.table, kTag, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  PerEntry(state, kWritten, s.buffer.size());
}

#ifdef KWZ_BENCH_PROTOBUF
template <typename Message>
std::unique_ptr<Message> Parsed(const std::string& encoded) {
  auto parsed = std::make_unique<Message>();
  parsed->ParseFromString(encoded);
  return parsed;
}

template <typename Message>
void ProtobufParse(benchmark::State& state, std::string Inputs::*encoded) {
  const int64_t entries = state.range(0);
  const std::string& in = InputsOf(entries).*encoded;
  Timed<std::unique_ptr<Message>>(state, [&] { return Parsed<Message>(in); }, [](std::unique_ptr<Message>& m) { m.reset(); });
  PerEntry(state, entries, in.size());
}

template <typename Message>
void ProtobufSerialize(benchmark::State& state, Message Sources::*message) {
  const Message& m = WrittenSources().*message;
  std::string out(m.ByteSizeLong(), '\0');
  for (auto _ : state) {
    m.SerializeToArray(out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  PerEntry(state, kWritten, out.size());
}
#endif

void ReadOnce(const Inputs& in, int64_t entries) {
  Unserialised(in)->Release();
  BuildDirect(entries)->Release();
#ifdef KWZ_BENCH_PROTOBUF
  Parsed<kwzbench::Rows>(in.rows);
  Parsed<kwzbench::Table>(in.map);
#endif
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
  for (const int64_t entries : {10000, 100000, 1000000, 4000000}) b->Arg(entries);
}

BENCHMARK(BM_Unserialize)->Name("ours/unserialise")->Apply(Sizes);
BENCHMARK(BM_BuildDirect)->Name("direct/unserialise")->Apply(Sizes);
BENCHMARK(BM_Serialize)->Name("ours/serialise")->Unit(benchmark::kMillisecond);
#ifdef KWZ_BENCH_PROTOBUF
void BM_RowsParse(benchmark::State& state) { ProtobufParse<kwzbench::Rows>(state, &Inputs::rows); }
void BM_MapParse(benchmark::State& state) { ProtobufParse<kwzbench::Table>(state, &Inputs::map); }
void BM_RowsSerialize(benchmark::State& state) { ProtobufSerialize(state, &Sources::rows); }
void BM_MapSerialize(benchmark::State& state) { ProtobufSerialize(state, &Sources::map); }
BENCHMARK(BM_RowsParse)->Name("protobuf/unserialise")->Apply(Sizes);
BENCHMARK(BM_MapParse)->Name("protobuf_map/unserialise")->Apply(Sizes);
BENCHMARK(BM_RowsSerialize)->Name("protobuf/serialise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSerialize)->Name("protobuf_map/serialise")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  // As in production, the DEBUG traces of the library loader (one load for
  // every nested server read) are off.
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getInfo());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

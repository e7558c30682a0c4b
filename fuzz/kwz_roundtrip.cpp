// The data servers against a model kept by this target (kwz_roundtrip/): the
// input builds a few map and array servers through their operations, with
// values of every code, servers nested in one another, shared, holding
// themselves or each other, servers of the target's own that show another,
// values read by reference and assigned back, and access levels lowered by
// commands. Every operation's last error and value is the model's. Then:
// - one server is measured and written: what cannot be written is refused
//   by both, the caller's buffer untouched; anything else takes the bytes the
//   model writes, exactly;
// - that buffer is read into servers of either class, empty, filled or
//   already holding others: each ends holding what the model says, entry by
//   entry, and written again, the bytes the model writes; a buffer with one
//   value code made unknown is refused, the server as it was;
// - level commands are collected (the lines they print are the model's),
//   executed, undone and redone with commands of the target's own that add
//   to their group, run it again or let go of it while it runs: the calls
//   each command gets, and every server's level, are the model's;
// - a chain of servers holding the next several times, down to a server of
//   the target's own that counts its walks: the size function gives the
//   model's size, walking it as often as the buffer holds it, or, past what
//   32 bits count, refuses without walking it more than the bytes allow.
// Three other kinds of input (by their first byte):
// - servers of the target's own that show the library's under identifiers
//   they name (a class of their own, pairs the library's factory makes
//   nothing of, or makes a server of at any level), held among plain
//   entries: written, and read, as the model says; a buffer holding one the
//   reader would not make again with its entries is refused whole;
// - servers holding objects of the target's own that, when their last
//   reference goes, call back into the server (remove, clear, add, set):
//   every server ends as the model says, whatever lets go of them (a
//   removal, a clear, a value set over them, a server that goes);
// - a chain of 65 to 2105 servers, collected (every level made read-only and
//   back), written, read, appended through and let go of, as the model says;
//   or of 10 000 to 35 500, let go of: its end goes, once.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kwz_roundtrip/format.h"
#include "kwz_roundtrip/host_objects.h"
#include "kwz_roundtrip/world.h"
#include "kwztables/kwztables.h"
#include "support/fuzz_target.h"

using namespace kwzfuzz;

namespace {

constexpr size_t kMaxText = 32767;
constexpr uint64_t kMaxChecked = uint64_t{4} << 20;  // bytes this target writes at once
constexpr uint64_t kMaxEntries = 100000;            // entries it lets one write go through
constexpr uint8_t kTag[16] = {0x00, 0x7A, 0x77, 0x6B, 0x74, 0x72, 0x70, 0x70, 1, 2, 3, 4, 5, 6, 7, 8};

// The input, a byte at a time; zeros once it runs out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T raw() {
    uint8_t b[sizeof(T)] = {};
    for (uint8_t& x : b) x = next();
    T value;
    std::memcpy(&value, b, sizeof value);
    return value;
  }
  bool done() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The servers alive, of the library's classes (or of any kind when told).
std::vector<int> AliveServers(const World& w, bool withCounting) {
  const std::vector<bool> alive = w.Alive();
  std::vector<int> servers;
  for (size_t n = 0; n < alive.size(); ++n) {
    const Kind kind = w.model.nodes[n].kind;
    if (alive[n] && (kind == Kind::kMap || kind == Kind::kArray || (withCounting && kind == Kind::kCounting))) {
      servers.push_back(static_cast<int>(n));
    }
  }
  return servers;
}

int Pick(const std::vector<int>& among, Bytes& in) { return among.empty() ? -1 : among[in.next() % among.size()]; }

std::string Text(Bytes& in, size_t n) {
  // Letters, a space, and bytes of the upper half (signed as chars).
  static const uint8_t kLetters[] = {'a', 'b', 'c', 'Z', 0xE9, 0x80, ' ', 0x7F};
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>(kLetters[in.next() % sizeof kLetters]);
  return text;
}

Key MakeKey(Bytes& in) {
  switch (in.next() % 5) {
    case 0: return Key();
    case 1: case 2: return Key::Long(static_cast<int32_t>(in.next() % 8) - 2);
    case 3: return Key::Long(in.raw<int32_t>());
    default: return Key::Text(Text(in, 1 + in.next() % 2));
  }
}

// A key `s` holds, when it holds any, else a new one.
Key HeldKey(const World& w, int s, Bytes& in) {
  const auto& entries = w.model.nodes[w.model.Shown(s)].entries;
  if (entries.empty() || in.next() % 4 == 0) return MakeKey(in);
  const size_t i = in.next() % entries.size();
  return w.model.nodes[w.model.Shown(s)].kind == Kind::kArray ? Key::Long(static_cast<int32_t>(i)) : entries[i].first;
}

Value Number(int32_t code, uint64_t bits) {
  Value v;
  v.code = code;
  v.bits = bits;
  return v;
}

Value MakeValue(World& w, Bytes& in) {
  Value v;
  switch (in.next() % 16) {
    case 1: return Number(1, in.raw<uint16_t>());
    case 2: return Number(2, in.raw<uint16_t>());
    case 3: return Number(3, in.raw<uint32_t>());
    case 4: return Number(4, in.raw<uint32_t>());
    case 5: {
      // Kept widened to a double, a signalling NaN comes back quiet.
      uint32_t bits = in.raw<uint32_t>();
      if ((bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0) bits |= 0x00400000u;
      return Number(5, bits);
    }
    case 6: return Number(6, in.raw<uint64_t>());
    case 7:
      v.code = 7;
      for (uint8_t& b : v.extended) b = in.next();
      return v;
    case 8:
      v.code = 8;
      v.bytes = Text(in, in.next() % 12);
      return v;
    case 9:
      v.code = 10;
      for (size_t n = 1 + in.next() % 6; n > 0; --n) v.bytes += static_cast<char>(in.next());
      return v;
    case 10:
      v.code = 11;
      v.pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(in.raw<uint16_t>()));
      return v;
    case 11: case 12: {
      const int held = Pick(AliveServers(w, true), in);
      if (held < 0) return v;
      v.code = 12;
      v.node = held;
      return v;
    }
    case 13:
      v.code = 12;
      v.node = w.NewProbe();
      w.model.nodes[v.node].pooled = true;
      return v;
    case 14:
      v.code = 8;
      v.bytes = std::string(kMaxText - 1 + in.next() % 3, 't');
      return v;
    default: return v;
  }
}

// An entry of the input's key and value, added to `s`.
void AddAny(World& w, int s, Bytes& in) {
  const Key key = MakeKey(in);
  w.Add(s, key, MakeValue(w, in));
}

// A new server, filled, held by `holder` alone under a key of the input.
void NestNew(World& w, int holder, Bytes& in) {
  const int fresh = w.NewServer(in.next() % 2 == 1, false);
  for (int k = in.next() % 4; k > 0; --k) AddAny(w, fresh, in);
  Value v;
  v.code = 12;
  v.node = fresh;
  w.Add(holder, MakeKey(in), v);
  w.ReleaseMade(fresh);  // the maker's reference
}

// The assignment of a value read by reference: often into the entry that
// holds the server the value is read from.
void AssignFromRef(World& w, int s, Bytes& in) {
  const int shown = w.model.Shown(s);
  std::vector<std::pair<Key, int>> nested;  // keys of `s` that hold a server
  const auto& entries = w.model.nodes[shown].entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Value& v = entries[i].second;
    if (v.code == 12 && w.model.Reads(v.node)) {
      nested.push_back({w.model.nodes[shown].kind == Kind::kArray ? Key::Long(static_cast<int32_t>(i)) : entries[i].first,
                        v.node});
    }
  }
  if (nested.empty() || !w.model.IsServer(s)) {
    const int source = Pick(AliveServers(w, true), in);
    const Key from = HeldKey(w, source, in);
    const Key key = HeldKey(w, s, in);
    w.SetFromRef(s, key, source, from, nullptr);
    return;
  }
  const auto& [key, inner] = nested[in.next() % nested.size()];
  const Key from = HeldKey(w, inner, in);
  if (in.next() % 2 == 0) {
    w.SetFromRef(s, key, s, key, &from);  // through a compound key
  } else {
    w.SetFromRef(s, key, inner, from, nullptr);
  }
}

void Change(World& w, Bytes& in) {
  const int s = Pick(AliveServers(w, false), in);
  if (s < 0) return;
  const bool array = w.model.nodes[s].kind == Kind::kArray;
  switch (in.next() % 16) {
    case 0: case 1: case 2: AddAny(w, s, in); break;
    case 3: {
      const Key key = HeldKey(w, s, in);
      w.Set(s, key, MakeValue(w, in));
      break;
    }
    case 4: w.Remove(s, HeldKey(w, s, in)); break;
    case 5: w.Get(s, HeldKey(w, s, in)); break;
    case 6: w.Exists(s, MakeKey(in)); break;
    case 7:
      if (in.next() % 4 == 0) w.Clear(s);
      break;
    case 8:
      if (array) {
        w.PushFront(s, MakeValue(w, in));
      } else {
        const Key key = HeldKey(w, s, in);
        w.Add(s, key, MakeValue(w, in));
      }
      break;
    case 9: {
      if (!array) break;
      const bool before = in.next() % 2 == 0;
      const Key key = HeldKey(w, s, in);
      if (before) {
        w.InsertBefore(s, key, MakeValue(w, in));
      } else {
        w.InsertAfter(s, key, MakeValue(w, in));
      }
      break;
    }
    case 10: {
      const Key first = HeldKey(w, s, in);
      const int held = w.model.Through(s, first);
      w.GetThrough(s, first, held >= 0 ? HeldKey(w, held, in) : MakeKey(in));
      break;
    }
    case 11: {
      const Key first = HeldKey(w, s, in);
      const int held = w.model.Through(s, first);
      const Key second = held >= 0 ? HeldKey(w, held, in) : MakeKey(in);
      w.SetThrough(s, first, second, MakeValue(w, in));
      break;
    }
    case 12: case 13: AssignFromRef(w, s, in); break;
    case 14: NestNew(w, s, in); break;
    default: {
      // One server held under several keys.
      const int held = Pick(AliveServers(w, true), in);
      Value v;
      v.code = 12;
      v.node = held;
      for (int k = 1 + in.next() % 8; k > 0; --k) w.Add(s, array ? Key::Long(-1) : Key::Text("w" + Text(in, 1)), v);
      break;
    }
  }
}

// The bytes written for `root` through the size function and the writer.
std::vector<uint8_t> Written(World& w, int root, uint64_t length) {
  IReadOnlyDataServer* server = w.Reading(root);
  const int32_t size = SerializeKwzbaseSize(server);
  if (size <= 0 || static_cast<uint64_t>(size) != length + 1) fuzz::Fail("the size differs from the model's");
  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0xEE);
  GUID tag;
  std::memcpy(&tag, kTag, sizeof tag);
  if (SerializeKwzbase(server, tag, bytes.data()) != size - 1) fuzz::Fail("the size given is not the size written + 1");
  if (bytes.back() != 0xEE) fuzz::Fail("the last byte of the buffer was written");
  bytes.pop_back();
  return bytes;
}

// Refused by both, the caller's buffer left as it was.
void Refused(World& w, int root) {
  IReadOnlyDataServer* server = w.Reading(root);
  if (SerializeKwzbaseSize(server) != 0) fuzz::Fail("a server that cannot be written has a size");
  std::vector<uint8_t> buffer(64, 0xEE);
  GUID tag{};
  if (SerializeKwzbase(server, tag, buffer.data()) != -1) fuzz::Fail("a server that cannot be written is written");
  if (buffer != std::vector<uint8_t>(64, 0xEE)) fuzz::Fail("a refused write touched the buffer");
}

// Writes `target` and compares with the model's bytes, when it can be.
void WrittenAsTheModelSays(World& w, int target) {
  Format format(w.model);
  uint64_t length = 0;
  if (format.Entries(target) > kMaxEntries) return;
  if (format.Writable(target, &length)) {
    if (length <= kMaxChecked && Written(w, target, length) != format.Bytes(target, kTag)) {
      fuzz::Fail("a server is written other than the model writes it");
    }
  } else if (length <= kMaxChecked / 4) {
    Refused(w, target);
  } else {
    return;
  }
  w.Compare(target);  // what the walks left, known again
}

void WriteAndRead(World& w, Bytes& in) {
  const int root = Pick(AliveServers(w, true), in);
  if (root < 0) return;
  Format format(w.model);
  uint64_t length = 0;
  if (format.Entries(root) > kMaxEntries) return;
  if (!format.Writable(root, &length)) {
    if (length <= kMaxChecked / 4) {
      Refused(w, root);
      w.Compare(root);
    }
    return;
  }
  if (length > kMaxChecked) return;
  std::vector<size_t> codes;
  const std::vector<uint8_t> expected = format.Bytes(root, kTag, &codes);
  const std::vector<uint8_t> buffer = Written(w, root, length);
  if (buffer != expected) fuzz::Fail("a server is written other than the model writes it");
  w.Compare(root);
  const int snapshot = Snapshot(w.model, root);
  const bool rootArray = w.model.nodes[w.model.Shown(root)].kind == Kind::kArray;
  for (int round = 0; round < 4; ++round) {
    int target = -1;
    const uint8_t choice = in.next() % 5;
    if (choice == 4) {
      target = Pick(AliveServers(w, false), in);
    } else {
      target = w.NewServer((choice % 2 == 0) == rootArray, true);
      if (choice >= 2) {
        for (int k = in.next() % 6; k > 0; --k) AddAny(w, target, in);
      }
    }
    if (!codes.empty() && in.next() % 3 == 0) {
      // One value code made unknown: refused, the target as it was.
      std::vector<uint8_t> spoilt = buffer;
      const size_t at = codes[in.next() % codes.size()];
      spoilt[at] = 0x7F;
      spoilt[at + 1] = 0x00;
      if (UnserializeKwzbase(w.Full(target), spoilt.data()) != -1) fuzz::Fail("a buffer with an unknown code is read");
      w.CheckError(target, "a refused read");
      w.Compare(target);
    }
    std::vector<uint8_t> copy = buffer;
    const int32_t read = UnserializeKwzbase(w.Full(target), copy.data());
    if (read != ReadInto(w.model, snapshot, target)) fuzz::Fail("a read gives another count than the model's");
    w.CheckError(target, "a read");
    w.Compare(target);
    WrittenAsTheModelSays(w, target);
  }
}

Then MakeThen(Bytes& in, bool levels) {
  // A group holding level commands is undone at the end: its commands may
  // not run it again nor let go of it.
  const uint8_t t = in.next() % (levels ? 2 : 4);
  return t == 1 ? Then::kAddsACommand : t == 2 ? Then::kRunsTheGroup : t == 3 ? Then::kReleasesTheGroup : Then::kNothing;
}

void Commands(World& w, Bytes& in) {
  const int levels = w.NewGroup();
  for (int k = 1 + in.next() % 2; k > 0; --k) {
    const int root = Pick(AliveServers(w, false), in);
    if (root < 0) break;
    const int32_t level = in.next() % 3;
    w.Collect(levels, root, level, in.next() % 4 != 0);
  }
  for (int k = in.next() % 3; k > 0; --k) w.GiveCommand(levels, MakeThen(in, true));
  for (int round = 0; round < 2; ++round) {
    w.Execute(levels);
    w.CheckLevels();
    for (int k = in.next() % 4; k > 0; --k) Change(w, in);
    w.Undo(levels);
    w.CheckLevels();
  }
  w.ReleaseGroup(levels);
  // A group of the target's commands alone, run, undone and let go in any order.
  const int group = w.NewGroup();
  bool releasing = false;  // one command at most lets go of the target's one reference
  for (int k = 1 + in.next() % 4; k > 0; --k) {
    Then then = MakeThen(in, false);
    if (then == Then::kReleasesTheGroup && std::exchange(releasing, true)) then = Then::kNothing;
    w.GiveCommand(group, then);
  }
  for (int k = in.next() % 5; k > 0 && w.groups[group].held; --k) {
    if (in.next() % 2 == 0) {
      w.Execute(group);
    } else {
      w.Undo(group);
    }
  }
  w.ReleaseGroup(group);
}

// A chain of new servers, each holding the next several times, down to a
// server of the target's own over a map of blocks: the size function and
// the walks of that server.
void SharedChain(World& w, Bytes& in) {
  const int leaf = w.NewServer(false, true);
  const size_t blockLength = 1 + in.raw<uint16_t>() % kMaxText;
  const int blocks = 1 + in.next() % 64;
  Value block;
  block.code = 10;
  block.bytes = std::string(blockLength, 'b');
  for (int k = 0; k < blocks; ++k) w.Add(leaf, Key::Long(k), block);
  const int end = w.NewCounting(leaf);
  int held = end;
  const int depth = 1 + in.next() % 24;
  const int fanOut = 1 + in.next() % 4;
  for (int level = 0; level < depth; ++level) {
    const int map = w.NewServer(in.next() % 2 == 1, true);
    Value v;
    v.code = 12;
    v.node = held;
    for (int k = 0; k < fanOut; ++k) w.Add(map, Key::Text(std::string(1, static_cast<char>('a' + k))), v);
    held = map;
  }
  Format format(w.model, end);
  uint64_t length = 0;
  const bool writable = format.Writable(held, &length);
  const uint64_t walksBound = format.CountedWalksBound(held);
  const uint64_t endBytes = static_cast<uint64_t>(blocks) * (blockLength + 9);
  // What this target affords: a buffer of a few tens of megabytes and a
  // hundred thousand entries measured, or, when the input asks for it, a
  // refusal whose walks each take a megabyte or more (reaching 32 bits
  // copies 2 GB of values: about a second).
  const bool fits = length <= (uint64_t{64} << 20) && format.Entries(held) <= kMaxEntries;
  const bool refusalAsked = in.next() == 0x32;
  if (!fits && !(refusalAsked && length > kMaxBytes && endBytes >= (uint64_t{1} << 20))) return;
  auto* counting = static_cast<CountingServer*>(w.Reading(end));
  counting->walks = 0;
  const int32_t size = SerializeKwzbaseSize(w.Reading(held));
  if (fits && writable) {
    if (static_cast<uint64_t>(size) != length + 1) fuzz::Fail("the size of a chain differs from the model's");
    if (counting->walks != walksBound) fuzz::Fail("the size function walks a server other than the buffer holds it");
  } else {
    if (size != 0) fuzz::Fail("a chain past 32 bits has a size");
    if (counting->walks > walksBound) fuzz::Fail("the size function goes on walking past 32 bits");
  }
  w.Compare(held);
}

// An object that acts on `s` when it goes, given to `s` (or to the array it
// appends into) under a key of the input; the maker's reference then goes,
// so that the object goes with the entry that holds it, or at once when no
// entry took it.
void AddActing(World& w, int s, Bytes& in) {
  Action a;
  a.type = static_cast<Action::Type>(in.next() % 4);
  a.key = HeldKey(w, s, in);
  a.value = Number(3, in.next());
  a.count = 1 + in.next() % 128;
  const int x = w.NewActing(s, a);
  Value v;
  v.code = 12;
  v.node = x;
  if (w.model.nodes[s].kind == Kind::kArray && in.next() % 2 == 0) {
    w.PushFront(s, v);
  } else {
    const Key key = HeldKey(w, s, in);
    w.Add(s, key, v);
  }
  w.ReleaseMade(x);
}

// Servers of the target's own naming identifiers of the input's choice,
// among the library's servers changed by the input's operations; then
// written and read.
void OwnClasses(World& w, Bytes& in) {
  for (int k = 1 + in.next() % 4; k > 0; --k) w.NewServer(in.next() % 2 == 1, true);
  for (int k = 1 + in.next() % 4; k > 0; --k) {
    const int shown = Pick(AliveServers(w, false), in);
    const int names = static_cast<int>(in.next() % (kNamings + 1)) - 1;  // -1: its server's
    w.NewCounting(shown, names);
  }
  for (int op = in.next() % 64; op > 0; --op) Change(w, in);
  for (int round = 1 + in.next() % 2; round > 0; --round) WriteAndRead(w, in);
}

// Servers holding objects of the target's own that call back into them when
// they go, changed by the input's operations, written, read and collected.
void Reentry(World& w, Bytes& in) {
  for (int k = 1 + in.next() % 4; k > 0; --k) w.NewServer(in.next() % 2 == 1, true);
  for (int op = in.next(); op > 0; --op) {
    if (in.next() % 3 == 0) {
      const int s = Pick(AliveServers(w, false), in);
      if (s >= 0) AddActing(w, s, in);
    } else {
      Change(w, in);
    }
  }
  WriteAndRead(w, in);
  Commands(w, in);
}

// A chain of 65 to 2105 servers, each holding the next (maps under "n",
// arrays at index 0, the input choosing each level's class), held by a map of
// the target's under "c", with a probe and entries of the input at its end:
// collected, written and read, appended through, then let go of by removing,
// clearing or setting that entry; the probe goes, once.
void DeepChain(World& w, Bytes& in) {
  const int depth = 65 + in.next() * 8;
  const uint8_t classes = in.next();
  const auto isArray = [classes](int level) { return ((classes >> (level % 8)) & 1) != 0; };
  const uint64_t probesBefore = Probe::gone;
  const int modelProbesBefore = w.model.probesGone;
  int below = w.NewServer(isArray(depth - 1), false);
  w.Add(below, Key::Text("fin"), Number(3, 42));  // index 0 holds no server: appends end here
  const int probe = w.NewProbe();
  w.model.nodes[probe].pins = 1;
  Value p;
  p.code = 12;
  p.node = probe;
  w.Add(below, Key::Text("p"), p);
  w.ReleaseMade(probe);
  for (int k = in.next() % 4; k > 0; --k) AddAny(w, below, in);
  for (int level = depth - 2; level >= 0; --level) {
    const int server = w.NewServer(isArray(level), false);
    Value v;
    v.code = 12;
    v.node = below;
    w.Add(server, isArray(level) ? Key::Long(0) : Key::Text("n"), v);
    w.ReleaseMade(below);
    below = server;
  }
  const int holder = w.NewServer(false, true);
  Value chain;
  chain.code = 12;
  chain.node = below;
  w.Add(holder, Key::Text("c"), chain);
  w.ReleaseMade(below);
  for (int op = 1 + in.next() % 4; op > 0; --op) {
    switch (in.next() % 3) {
      case 0: {
        const int group = w.NewGroup();
        w.Collect(group, below, in.next() % 2, true);
        w.Execute(group);
        w.CheckLevels();
        w.Undo(group);
        w.CheckLevels();
        w.ReleaseGroup(group);
        break;
      }
      case 1: WrittenAsTheModelSays(w, below); break;
      default: w.Add(below, Key::Long(0), MakeValue(w, in)); break;
    }
  }
  switch (in.next() % 3) {
    case 0: w.Remove(holder, Key::Text("c")); break;
    case 1: w.Clear(holder); break;
    default: w.Set(holder, Key::Text("c"), Number(3, 1)); break;
  }
  if (Probe::gone - probesBefore != static_cast<uint64_t>(w.model.probesGone - modelProbesBefore)) {
    fuzz::Fail("letting go of a chain lets go of another number of objects than the model");
  }
}

// A chain of 10 000 to 35 500 servers (maps and arrays as the input says)
// built through calls that must all succeed, a probe at its end, let go of
// by the input's way: the probe goes, once, whatever the depth.
void VeryDeepChain(World& w, Bytes& in) {
  const int depth = 10000 + in.next() * 100;
  const uint8_t classes = in.next();
  // Servers made through the target, which lets go of its references below.
  std::vector<int> made;
  const auto make = [&w, &made](bool array) {
    made.push_back(w.NewServer(array, true));
    return w.Full(made.back());
  };
  const auto check = [](IFullDataServer* s, const char* what) {
    int32_t error = -1;
    s->GetLastError(&error);
    if (error != 0) fuzz::Fail(what);
  };
  const auto letGo = [&w](int n) {
    w.model.nodes[n].pooled = false;
    w.model.nodes[n].gone = true;
    w.Full(n)->Release();
  };
  const uint64_t probesBefore = Probe::gone;
  auto* probe = new Probe;
  IFullDataServer* below = make((classes & 1) != 0);
  below->Add(TCle("fin"), TValeur(int32_t{42}));
  below->Add(TCle("p"), TValeur(static_cast<IUnknown*>(probe)));
  probe->Release();
  check(below, "a probe not added at the chain's end");
  for (int level = depth - 2; level >= 0; --level) {
    IFullDataServer* server = make(((classes >> (level % 8)) & 1) != 0);
    server->Add(TCle(0), TValeur(static_cast<IUnknown*>(below)));
    check(server, "a level not added to a chain");
    below = server;
  }
  const int chain = static_cast<int>(made.size());
  IFullDataServer* holder = make(false);
  holder->Add(TCle("c"), TValeur(static_cast<IUnknown*>(below)));
  for (int i = 0; i < chain; ++i) letGo(made[i]);  // the holder alone holds the chain now
  switch (in.next() % 4) {
    case 0: holder->Remove(TCle("c")); break;
    case 1: holder->Clear(); break;
    case 2: holder->SetValue(TCle("c"), TValeur(int32_t{1})); break;
    default: letGo(made.back()); break;
  }
  if (Probe::gone - probesBefore != 1) fuzz::Fail("letting go of a very deep chain does not let go of its end once");
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  World w;
  // Inputs beginning with 0xB0 to 0xBF hold servers of the target's own
  // naming identifiers; 0xC0 to 0xDF, servers with objects that act when
  // they go; 0xE0 to 0xFB, a deep chain; 0xFC and above, a very deep one;
  // any other, the rest.
  if (size > 0 && data[0] >= 0xB0) {
    in.next();
    if (data[0] < 0xC0) {
      OwnClasses(w, in);
    } else if (data[0] < 0xE0) {
      Reentry(w, in);
    } else if (data[0] < 0xFC) {
      DeepChain(w, in);
    } else {
      VeryDeepChain(w, in);
    }
    return;
  }
  for (int k = 1 + in.next() % 6; k > 0; --k) w.NewServer(in.next() % 2 == 1, true);
  if (in.next() % 3 == 0) w.NewCounting(Pick(AliveServers(w, false), in));
  for (int op = in.next() % 64; op > 0; --op) Change(w, in);
  // Some servers lowered for what follows.
  const int setup = w.NewGroup();
  for (int k = in.next() % 3; k > 0; --k) {
    const int root = Pick(AliveServers(w, false), in);
    w.Collect(setup, root, in.next() % 2, false);
  }
  w.Execute(setup);
  for (int op = in.next() % 16; op > 0; --op) Change(w, in);
  WriteAndRead(w, in);
  Commands(w, in);
  w.Undo(setup);
  w.ReleaseGroup(setup);
  w.CheckLevels();
  if (in.next() % 4 == 0) SharedChain(w, in);
}

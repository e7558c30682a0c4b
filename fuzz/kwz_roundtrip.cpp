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
  w.Full(fresh)->Release();  // the maker's reference
}

// The assignment of a value read by reference: often into the entry that
// holds the server the value is read from.
void AssignFromRef(World& w, int s, Bytes& in) {
  const int shown = w.model.Shown(s);
  std::vector<std::pair<Key, int>> nested;  // keys of `s` that hold a server
  const auto& entries = w.model.nodes[shown].entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Value& v = entries[i].second;
    if (v.code == 12 && w.model.nodes[v.node].kind != Kind::kProbe) {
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

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  World w;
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

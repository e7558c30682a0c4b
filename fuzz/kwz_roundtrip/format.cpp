#include "kwz_roundtrip/format.h"

#include <algorithm>
#include <cstring>

#include "kwztables/guid.h"

namespace kwzfuzz {
namespace {

constexpr uint64_t kSaturated = uint64_t{1} << 62;
constexpr size_t kMaxText = 32767;

uint64_t Sum(uint64_t a, uint64_t b) { return std::min(a + b, kSaturated); }

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

void PutGuid(std::vector<uint8_t>& out, const GUID& g) {
  Put(out, g.Data1);
  Put(out, g.Data2);
  Put(out, g.Data3);
  out.insert(out.end(), g.Data4, g.Data4 + 8);
}

void PutCounted(std::vector<uint8_t>& out, const std::string& bytes) {
  Put(out, static_cast<int16_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The payload bytes of a value that holds no server.
uint64_t PayloadBytes(const Value& v) {
  switch (v.code) {
    case 1: case 2: return 2;
    case 3: case 4: case 5: return 4;
    case 6: return 8;
    case 7: return 10;
    case 8: case 10: return 2 + v.bytes.size();
    case 11: return 2;  // written as a block of length 0
    default: return 0;
  }
}

constexpr GUID kOwnClass = {0x0F0E0D0C, 0x0B0A, 0x0908, {7, 6, 5, 4, 3, 2, 1, 0}};

}  // namespace

const Naming& NamingAt(int i) {
  using namespace kwz;
  static const Naming kAll[kNamings] = {
      {kOwnClass, IID_IFullDataServer},
      {kOwnClass, IID_IReadOnlyDataServer},
      {CLSID_TFullDataServerSTL, IID_IArrayDataServer},
      {CLSID_TArrayDataServerSTL, IID_IFullDataServer},
      {CLSID_TMultiCommand, IID_IMultiCommand},
      {CLSID_TArrayDataServerSTL, IID_IReadOnlyDataServer},
      {CLSID_TArrayDataServerSTL, IID_IModifyDataServer},
      {CLSID_TArrayDataServerSTL, IID_IArrayDataServer},
      {CLSID_TFullDataServerSTL, IID_IReadOnlyDataServer},
      {CLSID_TFullDataServerSTL, IID_IFullDataServer},
  };
  return kAll[i];
}

Naming NamedBy(const Model& model, int node) {
  if (model.nodes[node].names >= 0) return NamingAt(model.nodes[node].names);
  if (model.nodes[model.Shown(node)].kind == Kind::kArray) return {kwz::CLSID_TArrayDataServerSTL, kwz::IID_IArrayDataServer};
  return {kwz::CLSID_TFullDataServerSTL, kwz::IID_IFullDataServer};
}

// The factory's table: the array class makes an array of level 0 as a
// reading server, 1 as a server to modify, 2 as an array; the map class a
// map of level 2 as any of the first three; nothing else makes a server.
Remade RemadeOf(const Model& model, int node) {
  using namespace kwz;
  const Naming n = NamedBy(model, node);
  Remade r;
  if (n.classId == CLSID_TArrayDataServerSTL) {
    r.kind = Kind::kArray;
    r.made = true;
    if (n.interfaceId == IID_IReadOnlyDataServer) {
      r.level = 0;
    } else if (n.interfaceId == IID_IModifyDataServer) {
      r.level = 1;
    } else {
      r.made = n.interfaceId == IID_IArrayDataServer;
    }
  } else if (n.classId == CLSID_TFullDataServerSTL) {
    r.made = n.interfaceId == IID_IReadOnlyDataServer || n.interfaceId == IID_IModifyDataServer ||
             n.interfaceId == IID_IFullDataServer;
  }
  return r;
}

uint64_t Format::keyBytes(const Key& key) const { return 1 + (key.type == 2 ? 2 + key.text.size() : 4); }

Extent Format::entry(const std::pair<Key, Value>& e) {
  Extent x;
  x.entries = 1;
  x.bytes = keyBytes(e.first) + 2;
  if (e.first.type == 2 && e.first.text.size() > kMaxText) x.writable = false;
  const Value& v = e.second;
  if ((v.code == 8 || v.code == 10) && v.bytes.size() > kMaxText) x.writable = false;
  x.bytes += PayloadBytes(v);
  if (v.code == 12 && model_.Reads(v.node)) {
    const Extent nested = Of(v.node);
    // The reader must make the server again and give it its entries.
    const Remade remade = RemadeOf(model_, v.node);
    const bool takesItsEntries = model_.nodes[model_.Shown(v.node)].entries.empty() || remade.level == 2;
    x.writable = x.writable && nested.writable && remade.made && takesItsEntries;
    x.bytes = Sum(x.bytes, nested.bytes);
    x.counted = nested.counted;
    x.entries = Sum(x.entries, nested.entries);
    x.depth = nested.depth + 1;
  }
  return x;
}

Extent Format::Of(int node) {
  if (const auto known = done_.find(node); known != done_.end()) return known->second;
  if (!open_.insert(node).second) {  // below itself: never ends
    Extent endless;
    endless.writable = false;
    return endless;
  }
  Extent x;
  x.bytes = 36;
  x.counted = node == counted_ ? 1 : 0;
  for (const auto& e : model_.nodes[model_.Shown(node)].entries) {
    const Extent one = entry(e);
    x.writable = x.writable && one.writable;
    x.bytes = Sum(x.bytes, one.bytes);
    x.counted = Sum(x.counted, one.counted);
    x.entries = Sum(x.entries, one.entries);
    x.depth = std::max(x.depth, one.depth);
  }
  open_.erase(node);
  done_[node] = x;
  return x;
}

bool Format::Writable(int root, uint64_t* length) {
  const Extent x = Of(root);
  if (length != nullptr) *length = Sum(16, x.bytes);
  return x.writable && 16 + x.bytes <= kMaxBytes;
}

void Format::block(int node, std::vector<uint8_t>& out, std::vector<size_t>* codes) {
  const Node& shown = model_.nodes[model_.Shown(node)];
  const bool array = shown.kind == Kind::kArray;
  const Naming named = NamedBy(model_, node);
  PutGuid(out, named.classId);
  PutGuid(out, named.interfaceId);
  Put(out, static_cast<int32_t>(shown.entries.size()));
  int32_t index = 0;
  for (const auto& [key, v] : shown.entries) {
    // An array's walk gives each entry under its index.
    const Key k = array ? Key::Long(index++) : key;
    Put(out, static_cast<uint8_t>(k.type));
    if (k.type == 2) {
      PutCounted(out, k.text);
    } else {
      Put(out, k.Index());
    }
    if (codes != nullptr) codes->push_back(out.size());
    const bool server = v.code == 12 && model_.Reads(v.node);
    Put(out, static_cast<int16_t>(v.code == 11 ? 10 : v.code == 12 && !server ? 0 : v.code));
    switch (v.code) {
      case 1: case 2: Put(out, static_cast<uint16_t>(v.bits)); break;
      case 3: case 4: case 5: Put(out, static_cast<uint32_t>(v.bits)); break;
      case 6: Put(out, v.bits); break;
      case 7: out.insert(out.end(), v.extended.begin(), v.extended.end()); break;
      case 8: case 10: PutCounted(out, v.bytes); break;
      case 11: Put(out, int16_t{0}); break;
      case 12: if (server) block(v.node, out, nullptr); break;
      default: break;
    }
  }
}

std::vector<uint8_t> Format::Bytes(int root, const uint8_t tag[16], std::vector<size_t>* codes) {
  std::vector<uint8_t> out(tag, tag + 16);
  block(root, out, codes);
  return out;
}

// The walks of `counted` in the block of `node`, whose header starts at
// `start`, until the bytes pass the most a buffer holds: the writer checks
// after each header, after each entry's key and payload (a nested server's
// key and its code apart), and enters no server once past.
uint64_t Format::walksUntil(int node, uint64_t start, bool& stopped) {
  uint64_t at = start + 36;
  if (at > kMaxBytes) {
    stopped = true;
    return 0;
  }
  uint64_t walks = 0;
  for (const auto& e : model_.nodes[model_.Shown(node)].entries) {
    const Value& v = e.second;
    const uint64_t key = keyBytes(e.first);
    if (v.code == 12 && model_.Reads(v.node)) {
      const uint64_t code = at + key + 2;
      if (code > kMaxBytes) {
        stopped = true;
        return walks;
      }
      const Extent whole = Of(v.node);
      if (Sum(code, whole.bytes) <= kMaxBytes) {
        walks = Sum(walks, whole.counted);
        at = code + whole.bytes;
        continue;
      }
      walks = Sum(walks, v.node == counted_ ? 1 : 0);
      walks = Sum(walks, walksUntil(v.node, code, stopped));
      return walks;
    }
    at += key + 2 + PayloadBytes(v);
    if (at > kMaxBytes) {
      stopped = true;
      return walks;
    }
  }
  return walks;
}

uint64_t Format::CountedWalksBound(int root) {
  const Extent whole = Of(root);
  if (Sum(16, whole.bytes) <= kMaxBytes) return whole.counted;
  bool stopped = false;
  return Sum(root == counted_ ? 1 : 0, walksUntil(root, 16, stopped));
}

namespace {

// A copy of `v` as the reader makes it from its bytes: a raw pointer comes
// back null, an object that is no server empty, a server as a new one.
Value ReadBack(Model& model, const Value& v);

// A new server holding what the reader reads of `node`'s block: of the
// kind and level the factory makes of the identifiers the block names.
int Copy(Model& model, int node) {
  const int shown = model.Shown(node);
  const bool fromArray = model.nodes[shown].kind == Kind::kArray;
  const Remade remade = RemadeOf(model, node);
  const int copy = model.Make(remade.kind, nullptr, false);
  model.nodes[copy].level = remade.level;
  const std::vector<std::pair<Key, Value>> entries = model.nodes[shown].entries;
  int32_t index = 0;
  for (const auto& [key, v] : entries) {
    const Key k = fromArray ? Key::Long(index++) : key.type == 0 ? Key::Long(0) : key;
    const Value read = ReadBack(model, v);
    model.Add(copy, remade.kind == Kind::kArray ? Key::Long(-1) : k, read);
  }
  return copy;
}

Value ReadBack(Model& model, const Value& v) {
  if (v.code == 11) {
    Value raw;
    raw.code = 11;
    return raw;
  }
  if (v.code != 12) return v;
  if (!model.Reads(v.node)) return Value();
  Value server;
  server.code = 12;
  server.node = Copy(model, v.node);
  return server;
}

}  // namespace

namespace {

int SnapshotOf(Model& model, int node, std::map<int, int>& made) {
  if (!model.Reads(node)) return node;
  if (const auto known = made.find(node); known != made.end()) return known->second;
  const int shown = model.Shown(node);
  const int copy = model.Make(model.nodes[shown].kind, nullptr, false);
  model.nodes[copy].names = model.nodes[node].names;
  made[node] = copy;
  std::vector<std::pair<Key, Value>> entries = model.nodes[shown].entries;
  for (auto& e : entries) {
    if (e.second.code == 12) e.second.node = SnapshotOf(model, e.second.node, made);
  }
  model.nodes[copy].entries = std::move(entries);
  return copy;
}

}  // namespace

int Snapshot(Model& model, int node) {
  std::map<int, int> made;
  return SnapshotOf(model, node, made);
}

int32_t ReadInto(Model& model, int source, int target) {
  const int shown = model.Shown(source);
  const bool array = model.nodes[shown].kind == Kind::kArray;
  const std::vector<std::pair<Key, Value>> entries = model.nodes[shown].entries;
  std::vector<std::pair<Key, Value>> read;
  int32_t index = 0;
  for (const auto& [key, v] : entries) {
    const Key k = array ? Key::Long(index++) : key.type == 0 ? Key::Long(0) : key;
    read.push_back({k, ReadBack(model, v)});
  }
  const bool intoArray = model.nodes[target].kind == Kind::kArray;
  for (const auto& [k, v] : read) model.Add(target, intoArray ? Key::Long(-1) : k, v);
  return static_cast<int32_t>(entries.size());
}

}  // namespace kwzfuzz

// The binary format as the model writes it: the bytes of a server and of
// everything below it, whether it can be written at all, and what reading
// those bytes gives back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "kwz_roundtrip/model.h"
#include "kwztables/guid.h"

namespace kwzfuzz {

// Identifiers a server of the target's own may name as its class and its
// interface instead of those of the server it shows: a class of its own,
// pairs the library's factory makes nothing of, and every pair it makes a
// server of.
struct Naming {
  GUID classId;
  GUID interfaceId;
};
constexpr int kNamings = 10;
const Naming& NamingAt(int i);
// The identifiers the block of `node` names.
Naming NamedBy(const Model& model, int node);

// What the reader makes of a nested block of the identifiers `node` names:
// whether it makes a server, of which kind, at which access level.
struct Remade {
  bool made = false;
  Kind kind = Kind::kMap;
  int32_t level = 2;
};
Remade RemadeOf(const Model& model, int node);

// The most bytes a buffer holds: the size function's answer, one more, is a
// 32-bit signed number.
constexpr uint64_t kMaxBytes = 2147483646;

// What writing a server's block takes: its bytes (saturated far past what a
// buffer holds), whether anything in it cannot be written (a text or block
// too long, a server below itself, nesting past 64), the blocks below it at
// the deepest, how many times the block of `counted` is written in it, and
// how many entries writing it goes through.
struct Extent {
  bool writable = true;
  uint64_t bytes = 0;
  uint64_t counted = 0;
  uint64_t entries = 0;
  int depth = 0;
};

class Format {
 public:
  Format(const Model& model, int counted = -1) : model_(model), counted_(counted) {}

  // The block of a server (a counting one shows its server's).
  Extent Of(int node);
  // Whether the buffer of `root` can be written, and its length (tag included).
  bool Writable(int root, uint64_t* length);
  // How many entries writing `root` goes through.
  uint64_t Entries(int root) { return Of(root).entries; }
  // The buffer, tag first; the offsets of the value codes of the top-level entries.
  std::vector<uint8_t> Bytes(int root, const uint8_t tag[16], std::vector<size_t>* codes = nullptr);
  // How many times the size function may walk `counted` before the buffer
  // of `root` passes what a buffer holds, stopping as soon as it does.
  uint64_t CountedWalksBound(int root);

 private:
  Extent entry(const std::pair<Key, Value>& e);
  uint64_t keyBytes(const Key& key) const;
  void block(int node, std::vector<uint8_t>& out, std::vector<size_t>* codes);
  uint64_t walksUntil(int node, uint64_t start, bool& stopped);

  const Model& model_;
  int counted_;
  std::map<int, Extent> done_;
  std::set<int> open_;
};

// A copy of `node` and of everything below it, as the model holds them now,
// that nothing changes any more: what a buffer written now holds.
int Snapshot(Model& model, int node);

// Reading the buffer of `source` (a snapshot) into `target`:
// the servers nested in it made new (unheld by the target), then each
// top-level entry added to the target as the reader adds it. Returns the
// number of top-level entries read.
int32_t ReadInto(Model& model, int source, int target);

}  // namespace kwzfuzz

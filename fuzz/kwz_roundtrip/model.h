// The target's own model of the data servers: what each server holds, at
// which access level, and the last error each operation leaves, as the
// library's interface says they behave. The library is never asked to build
// an expectation: every outcome here is worked out from the model alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kwzfuzz {

// One key component: 0 empty, 1 long, 2 text.
struct Key {
  int32_t type = 0;
  int32_t number = 0;
  std::string text;

  static Key Long(int32_t n) { return {1, n, {}}; }
  static Key Text(std::string t) { return {2, 0, std::move(t)}; }
  // The index an array server reads from it.
  int32_t Index() const { return type == 1 ? number : 0; }
  bool operator==(const Key& o) const { return type == o.type && number == o.number && text == o.text; }
};
// The map server's order: by type, longs as signed numbers, texts byte by byte.
bool KeyLess(const Key& a, const Key& b);

// A tagged value, its payload as the binary format writes it.
struct Value {
  int32_t code = 0;                   // 0 to 12, never 9
  uint64_t bits = 0;                  // codes 1 to 6: the number's bits (5: the single the value gives back)
  std::array<uint8_t, 10> extended{};  // code 7
  std::string bytes;                  // codes 8 (no NUL) and 10 (at least one byte)
  const void* pointer = nullptr;      // code 11
  int node = -1;                      // code 12: the object held

  bool operator==(const Value& o) const {
    return code == o.code && bits == o.bits && extended == o.extended && bytes == o.bytes && pointer == o.pointer &&
           node == o.node;
  }
};

enum class Kind { kMap, kArray, kCounting, kProbe };

// An object of the model: one of the library's servers, a server of the
// target's own that shows another and counts its walks, or an object that is
// no server.
struct Node {
  Kind kind = Kind::kMap;
  void* object = nullptr;  // the object's address (no reference held for it)
  int32_t level = 2;
  int32_t lastError = 0;
  std::vector<std::pair<Key, Value>> entries;  // a map's in key order; an array's keys unused
  int shows = -1;        // a counting server: the server it shows
  bool pooled = false;   // the target holds a reference on it
};

// Last errors.
constexpr int32_t kOk = 0, kExists = 1, kNotFound = 2, kOutOfRange = 3, kAccess = 4;
constexpr int kMaxNesting = 64;

class Model {
 public:
  std::vector<Node> nodes;

  int Make(Kind kind, void* object, bool pooled);
  bool IsServer(int n) const { return nodes[n].kind == Kind::kMap || nodes[n].kind == Kind::kArray; }
  // What a server shows: a counting server shows the server it counts for.
  int Shown(int n) const { return nodes[n].kind == Kind::kCounting ? nodes[n].shows : n; }
  int NodeOf(const void* object) const;  // -1 when unknown

  // Operations on one of the library's servers with a one-component key;
  // each sets the server's last error as it does.
  bool Exists(int s, const Key& key);
  Value Get(int s, const Key& key);  // GetValue and GetValueRef
  void Set(int s, const Key& key, const Value& value);
  void Remove(int s, const Key& key);
  void Clear(int s);
  void Add(int s, const Key& key, const Value& value);  // a map's Add, an array's PushBack
  void PushFront(int s, const Value& value);
  void InsertBefore(int s, const Key& key, const Value& value);
  void InsertAfter(int s, const Key& key, const Value& value);

  // Reads and SetValue through a key of two components on one of the
  // library's servers: the first names a nested server, the second its entry.
  Value GetThrough(int s, const Key& first, const Key& second);
  void SetThrough(int s, const Key& first, const Key& second, const Value& value);

  // The server an operation of `s` through `first` lands on, or -1.
  int Through(int s, const Key& first) const;
  // Whether a server holding `held` would close a loop of servers the
  // target holds no reference on (which nothing could ever let go).
  bool ClosesUnheldLoop(int holder, const Value& held) const;
  // The objects reachable from the given ones through the values they hold.
  std::vector<bool> Reachable(const std::vector<int>& roots) const;

 private:
  int findIndex(int s, const Key& key) const;  // a map's entry, or -1
  void arrayPushBack(int s, const Key& key, const Value& value, int depth);
};

}  // namespace kwzfuzz

// The target's own model of the data servers: what each server holds, at
// which access level, and the last error each operation leaves, as the
// library's interface says they behave. The library is never asked to build
// an expectation: every outcome here is worked out from the model alone.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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

enum class Kind { kMap, kArray, kCounting, kProbe, kActing };

// What an object of the target's own that acts when it goes does to the
// server it holds, once its last reference goes: remove an entry, clear,
// add entries (under `key` and the keys after it), or set an entry. Its
// values hold no object.
struct Action {
  enum Type { kRemove, kClear, kAdd, kSet } type = kRemove;
  Key key;
  Value value;
  int count = 1;  // kAdd
};

// The key of the i-th entry an acting object adds: after a long, the longs
// that follow; after a text, that text and a letter; the empty key always.
Key AddedKey(const Key& first, int i);

// An object of the model: one of the library's servers, a server of the
// target's own that shows another and counts its walks, an object that is
// no server, or one that acts on a server when it goes.
struct Node {
  Kind kind = Kind::kMap;
  void* object = nullptr;  // the object's address (no reference held for it)
  int32_t level = 2;
  int32_t lastError = 0;
  std::vector<std::pair<Key, Value>> entries;  // a map's in key order; an array's keys unused
  int shows = -1;        // a counting server: the server it shows; an acting object: the server it acts on
  int names = -1;        // a counting server: the identifiers it names (kNamings), -1 for its server's
  bool pooled = false;   // the target holds a reference on it
  Action action;         // an acting object's
  int pins = 0;          // references held for the length of a call, or by its maker
  bool gone = false;     // its last reference went
};

// Last errors.
constexpr int32_t kOk = 0, kExists = 1, kNotFound = 2, kOutOfRange = 3, kAccess = 4;

class Model {
 public:
  std::vector<Node> nodes;

  int Make(Kind kind, void* object, bool pooled);
  bool IsServer(int n) const { return nodes[n].kind == Kind::kMap || nodes[n].kind == Kind::kArray; }
  // Whether the object answers the reading interface of a server.
  bool Reads(int n) const { return IsServer(n) || nodes[n].kind == Kind::kCounting; }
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

  // How many references on an object there are besides the entries and
  // objects of the model (the commands of the target's groups): the target's.
  std::function<int(int)> outside;
  // A holder let go of `n` (an entry removed or replaced, a maker, a pin):
  // when nothing holds it any more it goes, and lets go of what it held.
  void LetGoOf(int n);
  // The objects a server's entries held, let go of one after the other, as
  // the server does once it no longer holds them: on one thread, those a
  // server that goes meanwhile held wait their turn, after these.
  void LetGoOfAll(const std::vector<int>& held);
  // The end of a pin on `n` (a call that held it, its maker's reference).
  void Unpin(int n);
  // Acting objects gone, and probes gone.
  int actingGone = 0;
  int probesGone = 0;

 private:
  int findIndex(int s, const Key& key) const;  // a map's entry, or -1
  void arrayPushBack(int s, const Key& key, const Value& value);
  // Whether anything holds `n`: the target, the entries and objects still
  // there, the values waiting to be let go of, the pins, the outside.
  bool referenced(int n) const;
  void goes(int n);
  void act(int n);

  std::deque<int> waiting_;
  bool draining_ = false;
};

}  // namespace kwzfuzz

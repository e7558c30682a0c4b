// One key of the registry tree and the tree operations that keep its links,
// its item lists and the name index of its children consistent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ywnkeeper/data_registry.h"

namespace ywn {

// One value slot ("Valeur" or "ValeurDefaut"); only the member of the key's
// type is meaningful.
struct Value {
  union {
    int32_t integer;    // integer and date
    double real = 0.0;  // float, currency and rate
    uint8_t boolean;
    void* pointer;      // never owned
  };
  int32_t size = 0;
  std::string text;  // the text of a string, the bytes of a binary block
};

struct Key;

inline char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Key names compare without regard to ASCII case, whatever the locale.
inline bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}
// A hash of the folded name.
uint32_t NameHash(std::string_view name);

// The children of a key by folded name: the first child of that name in
// sibling order, and how many children carry it.
struct NameRun {
  Key* first = nullptr;
  int32_t count = 0;
  uint32_t hash = 0;
};

// The zeroed slots of a name index. A large table asks for huge pages, and
// its memory is kept for the next table of its size when it is freed.
class RunSlots {
 public:
  RunSlots() = default;
  explicit RunSlots(size_t count);
  ~RunSlots();
  RunSlots(const RunSlots&) = delete;
  RunSlots& operator=(const RunSlots&) = delete;
  void swap(RunSlots& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  NameRun& operator[](size_t i) { return data_[i]; }
  const NameRun& operator[](size_t i) const { return data_[i]; }
  NameRun* data() { return data_; }
  const NameRun* begin() const { return data_; }
  const NameRun* end() const { return data_ + size_; }

 private:
  NameRun* data_ = nullptr;
  size_t size_ = 0;
};

// An open-addressing table of name runs; a run's name is its first child's,
// so no name is copied into the table.
class ChildIndex {
 public:
  // The run of that name, or null.
  NameRun* Find(std::string_view name, uint32_t hash);
  // The run of that name, made empty (count 0, `key` as first) when absent.
  NameRun& FindOrAdd(std::string_view name, uint32_t hash, Key* key);
  // The run of the name of `key`, made empty (count 0, `key` as first) when
  // absent; `key` is read only when a run of the same hash is met.
  NameRun& Enter(Key* key, uint32_t hash);
  // Starts bringing the slot where a search for `hash` begins into the cache.
  void Prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(slots_.begin() + (hash & Mask()));
  }
  // Drops the run (found by Find).
  void Erase(NameRun* run);
  // Makes room for `names` more names without growing again.
  void Reserve(size_t names);

 private:
  size_t Mask() const { return slots_.size() - 1; }
  void Grow() { Rehash(slots_.empty() ? 8 : slots_.size() * 2); }
  void Rehash(size_t slots);

  RunSlots slots_;
  size_t used_ = 0;
};

// The keys of a run of siblings by their position: the items of a list, or
// the child domains of a key (a list counting as one). A position is found
// by stepping on from the last one found before, and kept: asked for in any
// order, the positions of a run cost one step each, until the run changes.
// A change of the run at a position drops what was kept from there on.
class Positions {
 public:
  // The key at `index`, `first` being at 0 and `step(key)` the key after
  // `key` (null at the end of the run): null past the end.
  // `placed(key, index)` sees each key kept anew.
  template <typename Step, typename Placed>
  Key* At(int32_t index, Key* first, Step step, Placed placed) {
    const auto wanted = static_cast<size_t>(index);
    if (wanted < keys_.size()) return keys_[wanted];
    if (keys_.empty()) {
      if (!first) return nullptr;
      placed(first, 0);
      keys_.push_back(first);
    }
    while (keys_.size() <= wanted) {
      Key* next = step(keys_.back());
      if (!next) return nullptr;
      placed(next, static_cast<int32_t>(keys_.size()));
      keys_.push_back(next);
    }
    return keys_[wanted];
  }
  // Whether `key` is kept at `index`.
  bool Holds(int32_t index, const Key* key) const {
    return index >= 0 && static_cast<size_t>(index) < keys_.size() && keys_[static_cast<size_t>(index)] == key;
  }
  // Forgets the keys kept from `index` on.
  void DropFrom(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < keys_.size()) keys_.resize(static_cast<size_t>(index));
  }
  // Keeps `key` at `index` instead of the key kept there.
  void Replace(int32_t index, Key* key) { keys_[static_cast<size_t>(index)] = key; }
  void Clear() { keys_.clear(); }

 private:
  std::vector<Key*> keys_;
};

// What a key keeps of the positions below it: the items of the list it
// heads, and its child domains.
struct KeyPositions {
  Positions items;
  Positions domains;
};

struct Key {
  explicit Key(std::string keyName) : name(std::move(keyName)) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // What a lookup and a read of the value touch comes first, in one cache line.
  std::string name;  // empty: the key has no name and matches no path component
  Key* head = this;  // first item of the item list this key belongs to
  int32_t type = DR_NONE;
  int32_t itemCount = 1;  // on a list head: number of items
  int32_t position = 0;   // on a list head: index of the current item
  bool modifiable = true;
  Value value;         // "Valeur"
  Value defaultValue;  // "ValeurDefaut"

  Key* parent = nullptr;
  Key* firstChild = nullptr;
  Key* lastChild = nullptr;
  Key* next = nullptr;
  Key* prev = nullptr;
  Key* tail = this;  // on a list head: its last item
  int32_t handle = -1;
  int32_t openCount = 0;

  int32_t childCount = 0;                // children linked under this key
  int32_t domainSlot = -1;               // on a list head: where its parent's positions last kept it
  std::unique_ptr<ChildIndex> children;  // created with the first named child
  std::unique_ptr<KeyPositions> positions;  // created when a position past the first is asked for

  bool HeadsList() const { return head == this && itemCount > 1; }
};

// Makes room in the name index of `parent` for `children` more children, so
// that linking them allocates nothing.
void ReserveChildren(Key* parent, size_t children);

// Below this many children a search reads the siblings instead of the index.
constexpr int32_t kFewChildren = 8;

// The first child of `parent` with that name found through its name index, or null.
Key* FindIndexedChild(const Key& parent, std::string_view name);

// The first child of `parent` with that name, or null.
inline Key* FindChild(const Key& parent, std::string_view name) {
  if (name.empty() || !parent.children) return nullptr;
  if (parent.childCount > kFewChildren) return FindIndexedChild(parent, name);
  for (Key* child = parent.firstChild; child; child = child->next) {
    if (SameName(child->name, name)) return child;
  }
  return nullptr;
}

// Links `key` under `parent` just before `before` (at the end when null).
void LinkChild(Key* parent, Key* before, Key* key);
// Links `key` after the last child of `parent`, leaving it out of the
// parent's name index until IndexChildren makes that index. For keys built
// in bulk, whose index is made once at its size.
void AppendChildUnindexed(Key* parent, Key* key);

// Keys with the hashes of their names (as runs: `first` and `hash`), pushed
// and dropped at the end, in memory kept from one use to the next.
class RunStack {
 public:
  void Push(Key* key, uint32_t hash);
  void DropFrom(size_t size) { size_ = std::min(size, size_); }
  size_t size() const { return size_; }
  const NameRun* data() const { return slots_.begin(); }

 private:
  RunSlots slots_;
  size_t size_ = 0;
};

// Makes the name index of a key whose children were all linked unindexed,
// each alone; `children` are those with a name, in sibling order, with their
// hashes. A child named as an earlier one (ignoring case) becomes an item of
// that one's list, moved after its last item, and the current item of the
// list is the last. Either fails before changing anything or completes.
void IndexChildren(Key* parent, const NameRun* children, size_t count);

// Unlinks `key` from its parent and siblings; its subtree stays attached to
// it. A key that heads its list (or is alone) takes the list with it from
// the parent's child positions; an item of a list that another item heads
// is taken out of the list first (TakeItemAt).
void Unlink(Key* key);
// Gives `key` a new name, keeping its parent's name index right.
void Rename(Key* key, std::string name);

// Items of the list headed by `head`: the item at `index` (null when out of
// range), the last item, and the current item (the one at the position).
// The head keeps the places found: an item asked for again costs nothing, a
// further one the steps from the last found, in whatever order; a change of
// the list drops the places from where it changed.
Key* ItemAt(Key* head, int32_t index);
inline Key* LastItem(Key* head) { return head->tail; }
Key* CurrentItem(Key* head);
// Links a new `item` after the last item of the list headed by `head`.
void AppendItem(Key* head, Key* item);
// Links a new `item` at `index` of the list headed by `head` (0 <= index <
// count). At 0 it becomes the head, with the list's count, position and
// last item; the former head's handle is the caller's to move. Returns the
// head of the list.
Key* LinkItemAt(Key* head, int32_t index, Key* item);
// Takes the item at `index` out of the list headed by `head`, which keeps at
// least one more: the count drops by one, and at 0 the second item becomes
// the head, with the list's count, position and last item (the handle is
// the caller's to move). The item stays linked among its siblings, for the
// caller to remove. Returns the head of the list.
Key* TakeItemAt(Key* head, int32_t index);

// The child after `child` and all the items of its list.
Key* NextChildDomain(Key* child);
// The child of `parent` at `index`, an item list counting as one child, or
// null. The parent keeps the places found, as a list head does for its items.
Key* ChildDomainAt(Key* parent, int32_t index);

// Calls enter(key, depth) in pre-order and leave(key, depth) after the
// key's subtree, for `root` and everything below it, without recursion.
template <typename Enter, typename Leave>
void WalkSubtree(Key* root, Enter&& enter, Leave&& leave) {
  Key* key = root;
  int depth = 0;
  enter(key, depth);
  for (;;) {
    if (key->firstChild) {
      key = key->firstChild;
      enter(key, ++depth);
      continue;
    }
    for (;;) {
      leave(key, depth);
      if (key == root) return;
      if (key->next) {
        key = key->next;
        enter(key, depth);
        break;
      }
      key = key->parent;
      --depth;
    }
  }
}

template <typename Enter>
void ForEachInSubtree(Key* root, Enter&& enter) {
  WalkSubtree(root, enter, [](Key*, int) {});
}

// A new key with that name, and the end of a key made so (its storage is
// kept for the keys made next).
Key* MakeKey(std::string name);
void FreeKey(Key* key);

// Destroys an unlinked key with its whole subtree, without recursion;
// `onDestroy` sees every key, in pre-order, before it is freed.
template <typename OnDestroy>
void DestroySubtree(Key* root, OnDestroy&& onDestroy) {
  Key* key = root;
  onDestroy(key);
  for (;;) {
    if (key->firstChild) {
      key = key->firstChild;
      onDestroy(key);
      continue;
    }
    for (;;) {
      Key* parent = key->parent;
      Key* next = key->next;
      const bool last = (key == root);
      FreeKey(key);
      if (last) return;
      parent->firstChild = next;
      if (next) {
        next->prev = nullptr;
        key = next;
        onDestroy(key);
        break;
      }
      parent->lastChild = nullptr;
      key = parent;
    }
  }
}

}  // namespace ywn

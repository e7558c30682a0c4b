// The two data-server classes: an indexed sequence and a table ordered by key.
#pragma once

#include <deque>
#include <map>
#include <memory_resource>

#include "data_server.h"
#include "entry_pool.h"
#include "suite/address_sanitizer.h"

namespace kwz {

using TDequeCleValeur = std::deque<TValeur>;

// A key as the map server keeps it: the key, and the entry that follows in
// key order (null for the last), so that a walk of the whole table goes from
// entry to entry without climbing the tree.
struct TMapKey {
  TMapKey(TCle&& key) : cle(std::move(key)) {}  // not explicit: the map makes its keys from a TCle
  TCle cle;
  mutable const std::pair<const TMapKey, TValeur>* next = nullptr;
};
struct TMapKeyLess {
  using is_transparent = void;
  bool operator()(const TMapKey& a, const TMapKey& b) const { return TCleLess()(a.cle, b.cle); }
  bool operator()(const TMapKey& a, const TCle& b) const { return TCleLess()(a.cle, b); }
  bool operator()(const TCle& a, const TMapKey& b) const { return TCleLess()(a, b.cle); }
};
using TMapCleValeur = std::pmr::map<TMapKey, TValeur, TMapKeyLess>;
using TMapEntry = TMapCleValeur::value_type;

// Where a table's entries are kept: its own pool. Under AddressSanitizer
// every entry is a plain allocation, so that a use after an erase is still caught.
inline std::pmr::memory_resource* EntryStore(std::pmr::memory_resource* pool) {
#if SUITE_ADDRESS_SANITIZER
  (void)pool;
  return std::pmr::new_delete_resource();
#else
  return pool;
#endif
}

class TArrayDataServerSTL final : public TDataServer<IArrayDataServer, TArrayDataServerSTL> {
 public:
  explicit TArrayDataServerSTL(int32_t level) : TDataServer(level) {}

  int32_t GetClassID(GUID* out) override;
  int32_t GetInterfaceID(GUID* out) override;
  // The count and the steps of a walk are defined here: the library's writer
  // takes them for every nested server it writes, and they inline there.
  int32_t GetCount(int32_t* out) override {
    if (out != nullptr) *out = static_cast<int32_t>(entries_.size());
    SetError(kOk);
    return 0;
  }
  int32_t Exists(const TCle& key, bool* out) override;
  int32_t GetValue(const TCle& key, TValeur* out) override;
  int32_t GetValueRef(const TCle& key, const TValeur** out) override;
  int32_t GetFirstPos(int32_t* out) override {
    if (out != nullptr) *out = 0;
    SetError(kOk);
    return 0;
  }
  int32_t GetEndPos(int32_t* out) override {
    if (out != nullptr) *out = static_cast<int32_t>(entries_.size());
    SetError(kOk);
    return 0;
  }
  int32_t NextPos(int32_t* position) override {
    if (position != nullptr && *position < static_cast<int32_t>(entries_.size())) *position += 1;
    SetError(kOk);
    return 0;
  }
  int32_t GetAt(int32_t* position, TCle* key, TValeur* value) override;
  int32_t SetValue(const TCle& key, const TValeur& value) override;
  int32_t Clear() override;
  int32_t Remove(const TCle& key) override;
  int32_t Add(const TCle& key, const TValeur& value) override;
  // Add of a one-component key, taking the key and the value over instead of
  // copying them (the library's readers hand over what they have built).
  int32_t Take(TCle&& key, TValeur&& value);
  int32_t PushBack(const TCle& key, const TValeur& value) override;
  int32_t PushFront(const TCle& key, const TValeur& value) override;
  int32_t InsertAfter(const TCle& index, const TValeur& value) override;
  int32_t InsertBefore(const TCle& index, const TValeur& value) override;

  // The number of entries, leaving the last error alone (GetCount sets it).
  size_t Size() const { return entries_.size(); }

  static bool Accepts(const GUID& id) {
    return OneOf(id, {&IID_IUnknown, &IID_IReadOnlyDataServer, &IID_IModifyDataServer, &IID_IArrayDataServer});
  }

 private:
  friend TDataServer;
  // Each value in walk order, for Walk.
  template <typename Visit>
  void eachEntry(const Visit& visit) const {
    for (const TValeur& value : entries_) visit(value);
  }
  bool inRange(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < entries_.size(); }
  template <typename Insert>
  int32_t insert(const TCle& key, const TValeur& value, Insert insertLocally);

  TDequeCleValeur entries_;
};

class TFullDataServerSTL final : public TDataServer<IFullDataServer, TFullDataServerSTL> {
 public:
  explicit TFullDataServerSTL(int32_t level);

  int32_t GetClassID(GUID* out) override;
  int32_t GetInterfaceID(GUID* out) override;
  int32_t GetCount(int32_t* out) override;
  int32_t Exists(const TCle& key, bool* out) override;
  int32_t GetValue(const TCle& key, TValeur* out) override;
  int32_t GetValueRef(const TCle& key, const TValeur** out) override;
  int32_t GetFirstPos(int32_t* out) override;
  int32_t GetEndPos(int32_t* out) override;
  int32_t NextPos(int32_t* position) override;
  int32_t GetAt(int32_t* position, TCle* key, TValeur* value) override;
  int32_t SetValue(const TCle& key, const TValeur& value) override;
  int32_t Clear() override;
  int32_t Remove(const TCle& key) override;
  int32_t Add(const TCle& key, const TValeur& value) override;
  // Add of a one-component key, taking the key and the value over instead of
  // copying them (the library's readers hand over what they have built).
  int32_t Take(TCle&& key, TValeur&& value);

  // The number of entries, leaving the last error alone (GetCount sets it).
  size_t Size() const { return entries_.size(); }

  static bool Accepts(const GUID& id) {
    return OneOf(id, {&IID_IUnknown, &IID_IReadOnlyDataServer, &IID_IModifyDataServer, &IID_IFullDataServer});
  }

 private:
  friend TDataServer;
  using Iterator = TMapCleValeur::iterator;
  // Each entry in key order, from entry to entry, for Walk.
  template <typename Visit>
  void eachEntry(const Visit& visit) const {
    for (const TMapEntry* at = entries_.empty() ? nullptr : &*entries_.begin(); at != nullptr; at = at->first.next) {
      visit(*at);
    }
  }
  // Position tokens designate one of the three walk slots.
  enum Token : int32_t { kFirstSlot = 1, kEndSlot = 2, kCurrentSlot = 3 };
  Iterator& slot(int32_t token);
  // Any change of structure ends the walk in progress.
  void endWalk();
  // Where `key` is or would go: one comparison when it comes after every
  // entry (keys arriving in order, as a buffer holds them).
  Iterator placeOf(const TCle& key);
  // Inserts a new entry at its place `at`, access level permitting.
  int32_t insertAt(Iterator at, TCle&& key, TValeur&& value);
  // Ties a new entry to its neighbours in key order (`after` follows it);
  // unties one before it goes.
  void link(Iterator inserted, Iterator after);
  void unlink(Iterator leaving);

  TEntryPool pool_;
  TMapCleValeur entries_{EntryStore(&pool_)};
  Iterator first_, end_, current_;
};

}  // namespace kwz

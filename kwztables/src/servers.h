// The two data-server classes: an indexed sequence and a table ordered by key.
#pragma once

#include <deque>
#include <map>
#include <memory_resource>

#include "data_server.h"
#include "entry_pool.h"
#include "letting_go.h"
#include "suite/address_sanitizer.h"

namespace kwz {

using TDequeCleValeur = std::deque<TValeur>;
using TMapCleValeur = std::pmr::map<TCle, TValeur, TCleLess>;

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
  // Lets go of what the entries hold once they are gone.
  ~TArrayDataServerSTL() override { LetGo(ObjectsOrLetGo(entries_)); }

  bool inRange(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < entries_.size(); }
  template <typename Insert>
  int32_t insert(const TCle& key, const TValeur& value, Insert insertLocally);
  int32_t appendDown(const TCle& key, const TValeur& value);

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

  // The number of entries, leaving the last error alone (GetCount sets it).
  size_t Size() const { return entries_.size(); }

  static bool Accepts(const GUID& id) {
    return OneOf(id, {&IID_IUnknown, &IID_IReadOnlyDataServer, &IID_IModifyDataServer, &IID_IFullDataServer});
  }

 private:
  ~TFullDataServerSTL() override;

  using Iterator = TMapCleValeur::iterator;
  // Position tokens designate one of the three walk slots.
  enum Token : int32_t { kFirstSlot = 1, kEndSlot = 2, kCurrentSlot = 3 };
  Iterator& slot(int32_t token);
  // Any change of structure ends the walk in progress.
  void endWalk();
  // Where `key` is or would go: one comparison when it comes after every
  // entry (keys arriving in order, as a buffer holds them).
  Iterator placeOf(const TCle& key);

  TEntryPool pool_;
  TMapCleValeur entries_{EntryStore(&pool_)};
  Iterator first_, end_, current_;
};

}  // namespace kwz

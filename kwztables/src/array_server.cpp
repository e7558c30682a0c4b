/*
 * Carries out the calls on an array server, each returning 0 and leaving its real outcome in the
 * last error. Most run inside Answer, which turns an exception into kErrFailed, and pass their key
 * to Forwarded first. A null result there means that another server took the call or the path
 * failed, with output and last error already set, so the method must return at once. Otherwise the
 * component it gives supplies the index into entries_. Changes made here also need a sufficient
 * access level, and appends by one-component key take a separate loop down through nested arrays.
 */
#include <unordered_set>
#include <vector>

#include "servers.h"

namespace kwz {

int32_t TArrayDataServerSTL::GetClassID(GUID* out) {
  if (out != nullptr) *out = CLSID_TArrayDataServerSTL;
  SetError(kOk);
  return 0;
}

int32_t TArrayDataServerSTL::GetInterfaceID(GUID* out) {
  if (out != nullptr) *out = IID_IArrayDataServer;
  SetError(kOk);
  return 0;
}

int32_t TArrayDataServerSTL::Exists(const TCle& key, bool* out) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->Exists(k, out); },
        [&] { if (out != nullptr) *out = false; });
    if (own == nullptr) return 0;
    // An index outside the array is an answer here, not a failure: false with kOk, where GetValue
    // reports kErrOutOfRange.
    if (out != nullptr) *out = inRange(own->ArrayIndex());
    SetError(kOk);
    return 0;
  }, [&] { if (out != nullptr) *out = false; });
}

int32_t TArrayDataServerSTL::GetValue(const TCle& key, TValeur* out) {
  // Taken outside Answer so that the reference outlives the failure handler too, which also
  // overwrites *out, and the write to the last error that follows it.
  const auto steady = SteadyWhileReadingInto(out);
  return Answer([&]() -> int32_t {
    // A path that cannot be followed ends in kErrNotFound, while a bad index in this array gives
    // kErrOutOfRange below.
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValue(k, out); },
        [&] { if (out != nullptr) *out = TValeur(); });
    if (own == nullptr) return 0;
    const int32_t index = own->ArrayIndex();
    if (out != nullptr) *out = inRange(index) ? entries_[static_cast<size_t>(index)] : TValeur();
    SetError(inRange(index) ? kOk : kErrOutOfRange);
    return 0;
  }, [&] { if (out != nullptr) *out = TValeur(); });
}

int32_t TArrayDataServerSTL::GetValueRef(const TCle& key, const TValeur** out) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValueRef(k, out); },
        [&] { if (out != nullptr) *out = &SharedEmptyValue(); });
    if (own == nullptr) return 0;
    const int32_t index = own->ArrayIndex();
    // Points into entries_ itself, without a copy, so the caller must not keep the pointer across
    // a change to the array.
    if (out != nullptr) *out = inRange(index) ? &entries_[static_cast<size_t>(index)] : &SharedEmptyValue();
    SetError(inRange(index) ? kOk : kErrOutOfRange);
    return 0;
  }, [&] { if (out != nullptr) *out = &SharedEmptyValue(); });
}

int32_t TArrayDataServerSTL::GetAt(int32_t* position, TCle* key, TValeur* value) {
  const auto steady = SteadyWhileReadingInto(value);
  return Answer([&]() -> int32_t {
    // The position is the index itself. A null one counts as out of range, and the call leaves it
    // where it is: moving on is up to the caller.
    const bool ok = position != nullptr && inRange(*position);
    if (key != nullptr) *key = ok ? TCle(*position) : TCle();
    if (value != nullptr) {
      if (ok) {
        *value = entries_[static_cast<size_t>(*position)];  // copied straight in, without a copy between
      } else {
        *value = TValeur();
      }
    }
    SetError(ok ? kOk : kErrOutOfRange);
    return 0;
  }, [&] { if (key != nullptr) *key = TCle();
    if (value != nullptr) *value = TValeur(); });
}

int32_t TArrayDataServerSTL::SetValue(const TCle& key, const TValeur& value) {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IModifyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IModifyDataServer* t, const TCle& k) { t->SetValue(k, value); }, [] {});
    // The level is checked only when this server acts itself; a forwarded call is not held to it.
    if (own == nullptr || !Allowed(kLevelModify)) return 0;
    const int32_t index = own->ArrayIndex();
    if (!inRange(index)) {
      SetError(kErrOutOfRange);
      return 0;
    }
    // Overwriting may release an object whose code calls back into this server, so the outcome is
    // recorded after it.
    entries_[static_cast<size_t>(index)] = value;
    SetError(kOk);
    return 0;
  });
}

// What the entries held is let go of once the array is empty: whatever an
// object does then to the array meets it whole, and the call records its own
// outcome last.
int32_t TArrayDataServerSTL::Clear() {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    if (!Allowed(kLevelFull)) return 0;
    std::vector<TValeur> held = ObjectsOrLetGo(entries_);
    entries_.clear();
    SetError(kOk);
    LetGo(std::move(held));
    SetError(kOk);
    return 0;
  });
}

int32_t TArrayDataServerSTL::Remove(const TCle& key) {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IFullDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Remove(k); }, [] {});
    if (own == nullptr || !Allowed(kLevelFull)) return 0;
    const int32_t index = own->ArrayIndex();
    if (!inRange(index)) {
      SetError(kErrOutOfRange);
      return 0;
    }
    // Out of the array before it goes, as Clear does.
    TValeur held(std::move(entries_[static_cast<size_t>(index)]));
    // Later entries move down by one: removing index 1 from [a, b, c] leaves c at index 1.
    entries_.erase(entries_.begin() + index);
    SetError(kOk);
    // Releases the removed value here rather than at the end of the scope, so that the last
    // SetError overrides whatever a call back during the release has recorded.
    held = TValeur();
    SetError(kOk);
    return 0;
  });
}

// An insertion into this server itself, at the index its key component gives.
template <typename Insert>
int32_t TArrayDataServerSTL::insert(const TCle& key, const TValeur& value, Insert insertLocally) {
  // The level comes before the index: without full access the error is kErrAccess even when the
  // index is bad too.
  if (!Allowed(kLevelFull)) return 0;
  SetError(insertLocally(key.ArrayIndex(), value) ? kOk : kErrOutOfRange);
  return 0;
}

// The key's index does not say where the value lands; it only picks the entry whose nested array,
// if there is one, takes the value instead.
int32_t TArrayDataServerSTL::Add(const TCle& key, const TValeur& value) { return PushBack(key, value); }

int32_t TArrayDataServerSTL::PushBack(const TCle& key, const TValeur& value) {
  return Answer([&]() -> int32_t {
    // Going through Forwarded would nest one PushBack per array and fail beyond kMaxNesting; the
    // loop has no such limit.
    if (key.GetSousCle() == nullptr) return appendDown(key, value);
    const TCle* own = Forwarded<IArrayDataServer>(
        key, KeyUse::kAppend, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->PushBack(k, value); }, [] {});
    if (own == nullptr) return 0;
    return insert(*own, value, [this](int32_t, const TValeur& v) {
      entries_.push_back(v);
      return true;
    });
  });
}

// An array whose entry at the key's index holds another array appends there
// instead, and that one likewise, however deep: the library's arrays are gone
// down one after the other, any other array is asked to append, and every
// array on the way takes the outcome of the one that appended. Arrays that
// lead back to one already gone through have no last one: 1.
int32_t TArrayDataServerSTL::appendDown(const TCle& key, const TValeur& value) {
  // The same index is looked up at each level. With index 0, if entry 0 of A holds array B and
  // entry 0 of B is a plain number, the value is appended to B, and both A and B record kOk.
  const int32_t index = key.ArrayIndex();
  std::vector<TInterfaceRef<IArrayDataServer>> below;  // the library's arrays gone down to
  std::unordered_set<const TArrayDataServerSTL*> met{this};
  TArrayDataServerSTL* at = this;
  int32_t outcome = kOk;
  for (;;) {
    IUnknown* object = nullptr;
    // The descent ends at an array with no such entry, with an entry that is no object, or with
    // one that holds that very array, which then takes the value itself instead of counting as a
    // loop.
    if (!at->inRange(index) || at->entries_[static_cast<size_t>(index)].GetInterface(&object) != 0 ||
        object == static_cast<IUnknown*>(at)) {
      // Only the array that receives the value needs full access; those passed on the way are not
      // checked.
      outcome = at->Allowed(kLevelFull) ? kOk : kErrAccess;
      if (outcome == kOk) at->entries_.push_back(value);
      break;
    }
    auto next = Query<IArrayDataServer>(object, IID_IArrayDataServer);
    auto* own = dynamic_cast<TArrayDataServerSTL*>(next.get());
    // An object that does not answer IArrayDataServer cannot take the append, so nothing is added
    // anywhere.
    if (!next || (own != nullptr && !met.insert(own).second)) {
      outcome = kErrExists;
      break;
    }
    if (own == nullptr) {
      // Its code may call back into the library's servers: as deep as forwarding goes.
      const TNestingGuard guard;
      if (TNestingGuard::TooDeep()) {
        outcome = kErrExists;
      } else {
        next->PushBack(key, value);
        next->GetLastError(&outcome);
      }
      break;
    }
    at = own;
    // The reference keeps this array alive until its outcome is written after the loop.
    below.push_back(std::move(next));
  }
  SetError(outcome);
  // The static_cast holds because only arrays that passed the dynamic_cast are put in below.
  for (const auto& array : below) static_cast<TArrayDataServerSTL*>(array.get())->SetError(outcome);
  return 0;
}

// Unlike PushBack, a one-component key always means this array, even if its entry holds another
// one, and its index is ignored. The entries already there each move up by one.
int32_t TArrayDataServerSTL::PushFront(const TCle& key, const TValeur& value) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IArrayDataServer>(
        key, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->PushFront(k, value); }, [] {});
    if (own == nullptr) return 0;
    return insert(*own, value, [this](int32_t, const TValeur& v) {
      entries_.push_front(v);
      return true;
    });
  });
}

int32_t TArrayDataServerSTL::InsertAfter(const TCle& index, const TValeur& value) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IArrayDataServer>(
        index, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->InsertAfter(k, value); },
        [] {});
    if (own == nullptr) return 0;
    return insert(*own, value, [this](int32_t i, const TValeur& v) {
      if (!inRange(i)) return false;
      // The index must name an existing entry, so an empty array refuses the call. With [a, b] and
      // index 1 the value goes to the end, giving [a, b, v].
      entries_.insert(entries_.begin() + i + 1, v);
      return true;
    });
  });
}

int32_t TArrayDataServerSTL::InsertBefore(const TCle& index, const TValeur& value) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IArrayDataServer>(
        index, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->InsertBefore(k, value); },
        [] {});
    if (own == nullptr) return 0;
    return insert(*own, value, [this](int32_t i, const TValeur& v) {
      if (!inRange(i)) return false;
      // With [a, b], index 0 gives [v, a, b], while index 2 is refused rather than taken as an
      // append.
      entries_.insert(entries_.begin() + i, v);
      return true;
    });
  });
}

}  // namespace kwz

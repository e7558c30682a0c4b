#include "servers.h"

namespace kwz {

TFullDataServerSTL::TFullDataServerSTL(int32_t level)
    : TDataServer(level), first_(entries_.end()), end_(entries_.end()), current_(entries_.end()) {}

// The entries are let go of with the pool they live in; what they hold is
// let go of first, once no entry holds it.
TFullDataServerSTL::~TFullDataServerSTL() { LetGo(ObjectsOrLetGo(entries_)); }

int32_t TFullDataServerSTL::GetClassID(GUID* out) {
  if (out != nullptr) *out = CLSID_TFullDataServerSTL;
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::GetInterfaceID(GUID* out) {
  if (out != nullptr) *out = IID_IFullDataServer;
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::GetCount(int32_t* out) {
  if (out != nullptr) *out = static_cast<int32_t>(entries_.size());
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::Exists(const TCle& key, bool* out) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->Exists(k, out); },
        [&] { if (out != nullptr) *out = false; });
    if (own == nullptr) return 0;
    // Unlike every other call, a simple key's test leaves the last error as it was.
    if (out != nullptr) *out = entries_.count(*own) != 0;
    return 0;
  }, [&] { if (out != nullptr) *out = false; });
}

int32_t TFullDataServerSTL::GetValue(const TCle& key, TValeur* out) {
  const auto steady = SteadyWhileReadingInto(out);
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValue(k, out); },
        [&] { if (out != nullptr) *out = TValeur(); });
    if (own == nullptr) return 0;
    const auto found = entries_.find(*own);
    if (out != nullptr) *out = found != entries_.end() ? found->second : TValeur();
    SetError(found != entries_.end() ? kOk : kErrNotFound);
    return 0;
  }, [&] { if (out != nullptr) *out = TValeur(); });
}

int32_t TFullDataServerSTL::GetValueRef(const TCle& key, const TValeur** out) {
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IReadOnlyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValueRef(k, out); },
        [&] { if (out != nullptr) *out = &SharedEmptyValue(); });
    if (own == nullptr) return 0;
    const auto found = entries_.find(*own);
    if (out != nullptr) *out = found != entries_.end() ? &found->second : &SharedEmptyValue();
    SetError(found != entries_.end() ? kOk : kErrNotFound);
    return 0;
  }, [&] { if (out != nullptr) *out = &SharedEmptyValue(); });
}

TFullDataServerSTL::Iterator& TFullDataServerSTL::slot(int32_t token) {
  switch (token) {
    case kFirstSlot: return first_;
    case kCurrentSlot: return current_;
    default: return end_;
  }
}

void TFullDataServerSTL::endWalk() { first_ = end_ = current_ = entries_.end(); }

int32_t TFullDataServerSTL::GetFirstPos(int32_t* out) {
  first_ = current_ = entries_.begin();
  end_ = entries_.end();
  if (out != nullptr) *out = entries_.empty() ? kEndSlot : kFirstSlot;
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::GetEndPos(int32_t* out) {
  end_ = entries_.end();
  if (out != nullptr) *out = kEndSlot;
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::NextPos(int32_t* position) {
  SetError(kOk);
  if (position == nullptr) return 0;
  Iterator from = slot(*position);
  current_ = from == entries_.end() ? from : std::next(from);
  *position = current_ == entries_.end() ? kEndSlot : kCurrentSlot;
  return 0;
}

int32_t TFullDataServerSTL::GetAt(int32_t* position, TCle* key, TValeur* value) {
  const auto steady = SteadyWhileReadingInto(value);
  return Answer([&]() -> int32_t {
    const Iterator at = position != nullptr ? slot(*position) : entries_.end();
    const bool ok = at != entries_.end();
    // Copied straight into the caller's key and value, without a copy between.
    if (key != nullptr) {
      if (ok) {
        *key = at->first;
      } else {
        *key = TCle();
      }
    }
    if (value != nullptr) {
      if (ok) {
        *value = at->second;
      } else {
        *value = TValeur();
      }
    }
    SetError(ok ? kOk : kErrNotFound);
    return 0;
  }, [&] { if (key != nullptr) *key = TCle();
    if (value != nullptr) *value = TValeur(); });
}

int32_t TFullDataServerSTL::SetValue(const TCle& key, const TValeur& value) {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IModifyDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IModifyDataServer* t, const TCle& k) { t->SetValue(k, value); }, [] {});
    if (own == nullptr || !Allowed(kLevelModify)) return 0;
    const auto found = entries_.find(*own);
    if (found == entries_.end()) {
      SetError(kErrNotFound);
      return 0;
    }
    found->second = value;
    SetError(kOk);
    return 0;
  });
}

// What the entries held is let go of once the map is empty: whatever an
// object does then to the map (adding, removing, clearing) meets it whole,
// and the call records its own outcome last.
int32_t TFullDataServerSTL::Clear() {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    if (!Allowed(kLevelFull)) return 0;
    std::vector<TValeur> held = ObjectsOrLetGo(entries_);
    entries_.clear();
    pool_.release();  // unused under AddressSanitizer, and now holding no entry otherwise
    endWalk();
    SetError(kOk);
    LetGo(std::move(held));
    SetError(kOk);
    return 0;
  });
}

int32_t TFullDataServerSTL::Remove(const TCle& key) {
  const auto steady = Steady();
  return Answer([&]() -> int32_t {
    const TCle* own = Forwarded<IFullDataServer>(
        key, KeyUse::kEntry, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Remove(k); }, [] {});
    if (own == nullptr || !Allowed(kLevelFull)) return 0;
    const auto found = entries_.find(*own);
    if (found != entries_.end()) {
      // Out of the map before it goes, as Clear does.
      TValeur held(std::move(found->second));
      entries_.erase(found);
      endWalk();
      SetError(kOk);
    }
    SetError(kOk);
    return 0;
  });
}

TFullDataServerSTL::Iterator TFullDataServerSTL::placeOf(const TCle& key) {
  if (entries_.empty() || TCleLess()(std::prev(entries_.end())->first, key)) return entries_.end();
  return entries_.lower_bound(key);
}

int32_t TFullDataServerSTL::Add(const TCle& key, const TValeur& value) {
  return Answer([&]() -> int32_t {
    // A one-component key is this server's own, whatever it holds under it:
    // one search finds both whether it is there and where it goes.
    if (key.GetSousCle() == nullptr) {
      if (!Allowed(kLevelFull)) return 0;
      const Iterator at = placeOf(key);
      const bool present = at != entries_.end() && !TCleLess()(key, at->first);
      if (!present) {
        entries_.emplace_hint(at, key, value);
        endWalk();
      }
      SetError(present ? kErrExists : kOk);
      return 0;
    }
    const TCle* own = Forwarded<IFullDataServer>(
        key, KeyUse::kInsertion, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Add(k, value); }, [] {});
    if (own == nullptr || !Allowed(kLevelFull)) return 0;
    const bool inserted = entries_.emplace(own->Composant(), value).second;
    if (inserted) endWalk();
    SetError(inserted ? kOk : kErrExists);
    return 0;
  });
}

}  // namespace kwz

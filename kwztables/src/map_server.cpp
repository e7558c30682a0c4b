#include "servers.h"

namespace kwz {

TFullDataServerSTL::TFullDataServerSTL(int32_t level)
    : TDataServer(level), first_(entries_.end()), end_(entries_.end()), current_(entries_.end()) {}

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
  if (Forwarded<IReadOnlyDataServer>(
          key, false, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->Exists(k, out); },
          [&] { if (out != nullptr) *out = false; })) {
    return 0;
  }
  // Unlike every other call, a simple key's test leaves the last error as it was.
  if (out != nullptr) *out = entries_.count(key) != 0;
  return 0;
}

int32_t TFullDataServerSTL::GetValue(const TCle& key, TValeur* out) {
  if (Forwarded<IReadOnlyDataServer>(
          key, false, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValue(k, out); },
          [&] { if (out != nullptr) *out = TValeur(); })) {
    return 0;
  }
  const auto found = entries_.find(key);
  if (out != nullptr) *out = found != entries_.end() ? found->second : TValeur();
  SetError(found != entries_.end() ? kOk : kErrNotFound);
  return 0;
}

int32_t TFullDataServerSTL::GetValueRef(const TCle& key, const TValeur** out) {
  if (Forwarded<IReadOnlyDataServer>(
          key, false, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValueRef(k, out); },
          [&] { if (out != nullptr) *out = &SharedEmptyValue(); })) {
    return 0;
  }
  const auto found = entries_.find(key);
  if (out != nullptr) *out = found != entries_.end() ? &found->second : &SharedEmptyValue();
  SetError(found != entries_.end() ? kOk : kErrNotFound);
  return 0;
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
  const Iterator at = position != nullptr ? slot(*position) : entries_.end();
  const bool ok = at != entries_.end();
  if (key != nullptr) *key = ok ? at->first.cle : TCle();
  if (value != nullptr) *value = ok ? at->second : TValeur();
  SetError(ok ? kOk : kErrNotFound);
  return 0;
}

int32_t TFullDataServerSTL::SetValue(const TCle& key, const TValeur& value) {
  if (Forwarded<IModifyDataServer>(
          key, false, kErrNotFound, [&](IModifyDataServer* t, const TCle& k) { t->SetValue(k, value); }, [] {})) {
    return 0;
  }
  if (!Allowed(kLevelModify)) return 0;
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    SetError(kErrNotFound);
    return 0;
  }
  found->second = value;
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::Clear() {
  if (!Allowed(kLevelFull)) return 0;
  entries_.clear();
  pool_.release();  // unused under AddressSanitizer, and now holding no entry otherwise
  endWalk();
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::Remove(const TCle& key) {
  if (Forwarded<IFullDataServer>(
          key, false, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Remove(k); }, [] {})) {
    return 0;
  }
  if (!Allowed(kLevelFull)) return 0;
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    unlink(found);
    entries_.erase(found);
    endWalk();
  }
  SetError(kOk);
  return 0;
}

void TFullDataServerSTL::link(Iterator inserted, Iterator after) {
  inserted->first.next = after == entries_.end() ? nullptr : &*after;
  if (inserted != entries_.begin()) std::prev(inserted)->first.next = &*inserted;
}

void TFullDataServerSTL::unlink(Iterator leaving) {
  if (leaving != entries_.begin()) std::prev(leaving)->first.next = leaving->first.next;
}

TFullDataServerSTL::Iterator TFullDataServerSTL::placeOf(const TCle& key) {
  if (entries_.empty() || TCleLess()(std::prev(entries_.end())->first.cle, key)) return entries_.end();
  return entries_.lower_bound(key);
}

int32_t TFullDataServerSTL::insertAt(Iterator at, TCle&& key, TValeur&& value) {
  if (!Allowed(kLevelFull)) return 0;
  link(entries_.emplace_hint(at, std::move(key), std::move(value)), at);
  endWalk();
  SetError(kOk);
  return 0;
}

int32_t TFullDataServerSTL::Take(TCle&& key, TValeur&& value) {
  if (key.GetSousCle() != nullptr || TNestingGuard::NextTooDeep()) return Add(key, value);
  const Iterator at = placeOf(key);
  if (at != entries_.end() && !TCleLess()(key, at->first.cle)) return Add(key, value);  // present: Add says what follows
  return insertAt(at, std::move(key), std::move(value));
}

int32_t TFullDataServerSTL::Add(const TCle& key, const TValeur& value) {
  // A one-component key that names no nested server is this server's own
  // affair: one search finds both whether it is there and where it goes.
  if (key.GetSousCle() == nullptr && !TNestingGuard::NextTooDeep()) {
    const Iterator at = placeOf(key);
    const bool present = at != entries_.end() && !TCleLess()(key, at->first.cle);
    IUnknown* nested = nullptr;
    if (!present) return insertAt(at, key.Composant(), TValeur(value));
    if (at->second.GetInterface(&nested) != 0) {
      if (!Allowed(kLevelFull)) return 0;
      SetError(kErrExists);
      return 0;
    }
  }
  if (Forwarded<IFullDataServer>(
          key, true, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Add(k, value); }, [] {})) {
    return 0;
  }
  if (!Allowed(kLevelFull)) return 0;
  const auto [at, inserted] = entries_.emplace(key.Composant(), value);
  if (inserted) {
    link(at, std::next(at));
    endWalk();
  }
  SetError(inserted ? kOk : kErrExists);
  return 0;
}

}  // namespace kwz

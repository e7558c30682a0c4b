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
  const TCle* own = Forwarded<IReadOnlyDataServer>(
      key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->Exists(k, out); },
      [&] { if (out != nullptr) *out = false; });
  if (own == nullptr) return 0;
  if (out != nullptr) *out = inRange(own->ArrayIndex());
  SetError(kOk);
  return 0;
}

int32_t TArrayDataServerSTL::GetValue(const TCle& key, TValeur* out) {
  const TCle* own = Forwarded<IReadOnlyDataServer>(
      key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValue(k, out); },
      [&] { if (out != nullptr) *out = TValeur(); });
  if (own == nullptr) return 0;
  const int32_t index = own->ArrayIndex();
  if (out != nullptr) *out = inRange(index) ? entries_[static_cast<size_t>(index)] : TValeur();
  SetError(inRange(index) ? kOk : kErrOutOfRange);
  return 0;
}

int32_t TArrayDataServerSTL::GetValueRef(const TCle& key, const TValeur** out) {
  const TCle* own = Forwarded<IReadOnlyDataServer>(
      key, KeyUse::kEntry, kErrNotFound, [&](IReadOnlyDataServer* t, const TCle& k) { t->GetValueRef(k, out); },
      [&] { if (out != nullptr) *out = &SharedEmptyValue(); });
  if (own == nullptr) return 0;
  const int32_t index = own->ArrayIndex();
  if (out != nullptr) *out = inRange(index) ? &entries_[static_cast<size_t>(index)] : &SharedEmptyValue();
  SetError(inRange(index) ? kOk : kErrOutOfRange);
  return 0;
}

int32_t TArrayDataServerSTL::GetAt(int32_t* position, TCle* key, TValeur* value) {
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
}

int32_t TArrayDataServerSTL::SetValue(const TCle& key, const TValeur& value) {
  const auto steady = Steady();
  const TCle* own = Forwarded<IModifyDataServer>(
      key, KeyUse::kEntry, kErrNotFound, [&](IModifyDataServer* t, const TCle& k) { t->SetValue(k, value); }, [] {});
  if (own == nullptr || !Allowed(kLevelModify)) return 0;
  const int32_t index = own->ArrayIndex();
  if (!inRange(index)) {
    SetError(kErrOutOfRange);
    return 0;
  }
  entries_[static_cast<size_t>(index)] = value;
  SetError(kOk);
  return 0;
}

int32_t TArrayDataServerSTL::Clear() {
  const auto steady = Steady();
  if (!Allowed(kLevelFull)) return 0;
  entries_.clear();
  SetError(kOk);
  return 0;
}

int32_t TArrayDataServerSTL::Remove(const TCle& key) {
  const auto steady = Steady();
  const TCle* own = Forwarded<IFullDataServer>(
      key, KeyUse::kEntry, kErrNotFound, [&](IFullDataServer* t, const TCle& k) { t->Remove(k); }, [] {});
  if (own == nullptr || !Allowed(kLevelFull)) return 0;
  const int32_t index = own->ArrayIndex();
  if (!inRange(index)) {
    SetError(kErrOutOfRange);
    return 0;
  }
  entries_.erase(entries_.begin() + index);
  SetError(kOk);
  return 0;
}

// An insertion into this server itself, at the index its key component gives.
template <typename Insert>
int32_t TArrayDataServerSTL::insert(const TCle& key, const TValeur& value, Insert insertLocally) {
  if (!Allowed(kLevelFull)) return 0;
  SetError(insertLocally(key.ArrayIndex(), value) ? kOk : kErrOutOfRange);
  return 0;
}

int32_t TArrayDataServerSTL::Add(const TCle& key, const TValeur& value) { return PushBack(key, value); }

int32_t TArrayDataServerSTL::PushBack(const TCle& key, const TValeur& value) {
  const TCle* own = Forwarded<IArrayDataServer>(
      key, KeyUse::kAppend, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->PushBack(k, value); }, [] {});
  if (own == nullptr) return 0;
  return insert(*own, value, [this](int32_t, const TValeur& v) {
    entries_.push_back(v);
    return true;
  });
}

int32_t TArrayDataServerSTL::PushFront(const TCle& key, const TValeur& value) {
  const TCle* own = Forwarded<IArrayDataServer>(
      key, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->PushFront(k, value); }, [] {});
  if (own == nullptr) return 0;
  return insert(*own, value, [this](int32_t, const TValeur& v) {
    entries_.push_front(v);
    return true;
  });
}

int32_t TArrayDataServerSTL::InsertAfter(const TCle& index, const TValeur& value) {
  const TCle* own = Forwarded<IArrayDataServer>(
      index, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->InsertAfter(k, value); },
      [] {});
  if (own == nullptr) return 0;
  return insert(*own, value, [this](int32_t i, const TValeur& v) {
    if (!inRange(i)) return false;
    entries_.insert(entries_.begin() + i + 1, v);
    return true;
  });
}

int32_t TArrayDataServerSTL::InsertBefore(const TCle& index, const TValeur& value) {
  const TCle* own = Forwarded<IArrayDataServer>(
      index, KeyUse::kInsertion, kErrExists, [&](IArrayDataServer* t, const TCle& k) { t->InsertBefore(k, value); },
      [] {});
  if (own == nullptr) return 0;
  return insert(*own, value, [this](int32_t i, const TValeur& v) {
    if (!inRange(i)) return false;
    entries_.insert(entries_.begin() + i, v);
    return true;
  });
}

}  // namespace kwz

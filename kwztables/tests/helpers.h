// Small helpers for the data-server tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../src/ref_counted.h"
#include "kwztables/kwztables.h"

namespace kwztest {

template <typename I>
I* Make(int32_t (*factory)(GUID, void**), const GUID& interfaceId) {
  void* out = nullptr;
  factory(interfaceId, &out);
  return static_cast<I*>(static_cast<IUnknown*>(out));
}

// The tag the tests' buffers start with.
constexpr GUID kTag = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

// The bytes written for a server into a buffer of the size the size function
// gives (filled with 0xEE before): all of it but its last byte, which the
// writer leaves as it was.
inline std::vector<uint8_t> Serialize(IReadOnlyDataServer* server) {
  const int32_t size = SerializeKwzbaseSize(server);
  if (size <= 0) {
    ADD_FAILURE() << "no size for the server";
    return {};
  }
  std::vector<uint8_t> buffer(static_cast<size_t>(size), 0xEE);
  EXPECT_EQ(SerializeKwzbase(server, kTag, buffer.data()), size - 1);
  EXPECT_EQ(buffer.back(), 0xEE) << "the last byte of the buffer was written";
  buffer.pop_back();
  return buffer;
}

// Reads a copy of `bytes`, as long as they are and no longer.
inline int32_t Unserialize(IFullDataServer* target, std::vector<uint8_t> bytes) {
  return UnserializeKwzbase(target, bytes.data());
}

inline IArrayDataServer* NewArray() { return Make<IArrayDataServer>(make_NewArrayDataServer, kwz::IID_IArrayDataServer); }
inline IFullDataServer* NewMap() { return Make<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer); }

inline int32_t LastError(IReadOnlyDataServer* s) {
  int32_t e = -1;
  s->GetLastError(&e);
  return e;
}

inline int32_t Count(IReadOnlyDataServer* s) {
  int32_t n = -1;
  s->GetCount(&n);
  return n;
}

inline int32_t LongAt(IReadOnlyDataServer* s, const TCle& key) {
  TValeur v;
  s->GetValue(key, &v);
  int32_t n = -1;
  v.GetLong(&n);
  return n;
}

// The server held under `key`, through its interface to modify; empty when
// the entry holds none.
inline kwz::TInterfaceRef<IModifyDataServer> NestedAt(IReadOnlyDataServer* s, const TCle& key) {
  TValeur v;
  s->GetValue(key, &v);
  IUnknown* object = nullptr;
  if (v.GetInterface(&object) != 0) return {};
  return kwz::Query<IModifyDataServer>(object, kwz::IID_IModifyDataServer);
}

// Goes through the server's entries with the walk of its interface, handing
// each key and value to `visit`.
template <typename Visit>
void EachEntry(IReadOnlyDataServer* s, Visit visit) {
  int32_t position = 0, end = 0;
  s->GetFirstPos(&position);
  s->GetEndPos(&end);
  while (position != end) {
    TCle key;
    TValeur value;
    s->GetAt(&position, &key, &value);
    visit(key, value);
    s->NextPos(&position);
  }
}

// Whether `object` answers the interface `id` (the reference the query adds
// is given back).
inline bool Answers(IUnknown* object, const GUID& id) {
  void* out = nullptr;
  object->QueryInterface(id, &out);
  if (out == nullptr) return false;
  static_cast<IUnknown*>(out)->Release();
  return true;
}

// Three servers nested in one another: the map `root` holds under "liste"
// the array `list`, whose item 0 is the map `inner`, holding "x" -> long 1.
// The test's own references to the three go with it.
struct NestedServers {
  NestedServers() {
    inner->Add(TCle("x"), TValeur(int32_t{1}));
    list->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
    root->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
  }
  ~NestedServers() {
    inner->Release();
    list->Release();
    root->Release();
  }
  NestedServers(const NestedServers&) = delete;
  NestedServers& operator=(const NestedServers&) = delete;

  IFullDataServer* const root = NewMap();
  IArrayDataServer* const list = NewArray();
  IFullDataServer* const inner = NewMap();
};

// A data server of the caller's own, reached only through its interface,
// forwarding to one of the library's servers. It counts the walks it is
// taken through (its GetFirstPos), and may say its count is other than its
// walk gives.
class CallersServer final : public kwz::TRefCounted<IReadOnlyDataServer, CallersServer> {
 public:
  explicit CallersServer(IReadOnlyDataServer* inner, int32_t countSaidMore = 0)
      : inner_(inner), countSaidMore_(countSaidMore) {
    inner_->AddRef();
  }
  // From now on names these identifiers as its class and its interface,
  // instead of those of the server it forwards to.
  void Name(const GUID& classId, const GUID& interfaceId) {
    named_ = true;
    classId_ = classId;
    interfaceId_ = interfaceId;
  }
  int32_t GetClassID(GUID* out) override {
    if (!named_) return inner_->GetClassID(out);
    *out = classId_;
    return 0;
  }
  int32_t GetInterfaceID(GUID* out) override {
    if (!named_) return inner_->GetInterfaceID(out);
    *out = interfaceId_;
    return 0;
  }
  int32_t GetLastError(int32_t* out) override { return inner_->GetLastError(out); }
  int32_t GetCount(int32_t* out) override {
    inner_->GetCount(out);
    if (out != nullptr) *out += countSaidMore_;
    return 0;
  }
  int32_t Exists(const TCle& key, bool* out) override { return inner_->Exists(key, out); }
  int32_t SetName(const char* name) override { return inner_->SetName(name); }
  int32_t GetName(char* buffer, int32_t size) override { return inner_->GetName(buffer, size); }
  int32_t GetValue(const TCle& key, TValeur* out) override { return inner_->GetValue(key, out); }
  int32_t GetValueRef(const TCle& key, const TValeur** out) override { return inner_->GetValueRef(key, out); }
  int32_t GetFirstPos(int32_t* out) override {
    ++walks;
    return inner_->GetFirstPos(out);
  }
  int32_t GetEndPos(int32_t* out) override { return inner_->GetEndPos(out); }
  int32_t NextPos(int32_t* position) override { return inner_->NextPos(position); }
  int32_t GetAt(int32_t* position, TCle* key, TValeur* value) override { return inner_->GetAt(position, key, value); }
  static bool Accepts(const GUID& id) { return id == kwz::IID_IUnknown || id == kwz::IID_IReadOnlyDataServer; }

  int64_t walks = 0;

 private:
  ~CallersServer() override { inner_->Release(); }

  IReadOnlyDataServer* inner_;
  int32_t countSaidMore_;
  bool named_ = false;
  GUID classId_{};
  GUID interfaceId_{};
};

// An object of the caller's own: answers for IUnknown only and counts its
// references; what its last Release does is the derived class's.
class HostObject : public IUnknown {
 public:
  int32_t QueryInterface(const GUID& id, void** out) override {
    *out = id == kwz::IID_IUnknown ? this : nullptr;
    if (*out != nullptr) AddRef();
    return 0;
  }
  int32_t AddRef() override {
    ++references;
    return 0;
  }

  int32_t references = 1;

 protected:
  ~HostObject() = default;
  // True when the reference let go of was the last.
  bool LastLetGo() { return --references == 0; }
};

// An object of the caller's own, held by values and servers, that counts its
// references and its destructions.
class CountedProbe final : public HostObject {
 public:
  explicit CountedProbe(int* destroyed) : destroyed_(destroyed) {}
  int32_t Release() override {
    if (LastLetGo()) {
      ++*destroyed_;
      delete this;
    }
    return 0;
  }

 private:
  ~CountedProbe() = default;
  int* destroyed_;
};

}  // namespace kwztest

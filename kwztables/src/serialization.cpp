// Binary serialisation of a data server and everything below it.
//
// Buffer: 16-byte tag, then the block of the server. Block: class identifier,
// interface identifier for re-creation, 32-bit entry count, the entries.
// Entry: key type byte (0 empty, 1 long, 2 text), then a 16-bit length and the
// text for a text key or a 32-bit number otherwise, then the 16-bit value code
// and its payload. Little-endian, field by field, nothing padded.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "kwztables/kwztables.h"
#include "servers.h"
#include "wyq/module.h"

using namespace kwz;

namespace {

constexpr size_t kTagSize = 16;
constexpr size_t kGuidSize = 16;
constexpr size_t kMaxText = 32767;  // what a signed 16-bit length carries
constexpr int kMaxDepth = 64;
constexpr size_t kExtendedSize = 10;  // x87 80-bit extended real
// The smallest entry: a text key of no character (type byte and length) and a
// value code without payload.
constexpr size_t kSmallestEntry = 1 + 2 + 2;
constexpr size_t kReserveAtOnce = 4096;

// Writes into a growing store (or, without one, only counts) the bytes of a block.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>* out) : out_(out) {}

  void bytes(const void* data, size_t n) {
    if (out_ != nullptr) {
      if (size_ + n > out_->size()) out_->resize(std::max(size_ + n, 2 * out_->size()));
      std::memcpy(out_->data() + size_, data, n);
    }
    size_ += n;
  }
  template <typename T>
  void number(T value) {
    uint8_t b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    bytes(b, sizeof b);
  }
  void guid(const GUID& g) {
    number<uint32_t>(g.Data1);
    number<uint16_t>(g.Data2);
    number<uint16_t>(g.Data3);
    bytes(g.Data4, sizeof g.Data4);
  }
  void counted(const void* data, size_t n) {
    if (n > kMaxText) {
      unwritable_ = true;
      return;
    }
    number<int16_t>(static_cast<int16_t>(n));
    bytes(data, n);
  }

  void block(IReadOnlyDataServer* server) {
    GUID classId{}, interfaceId{};
    int32_t count = 0;
    server->GetClassID(&classId);
    server->GetInterfaceID(&interfaceId);
    server->GetCount(&count);
    guid(classId);
    guid(interfaceId);
    number<int32_t>(count);
    // The library's own servers are read in place; any other server through
    // its walk, which copies every key and value out.
    const std::type_info& type = typeid(*server);
    if (type == typeid(TFullDataServerSTL)) {
      const auto* map = static_cast<const TFullDataServerSTL*>(server);
      for (auto at = map->Entries().begin(); at != map->Entries().end() && !unwritable_; ++at) {
        entry(at->first, at->second);
      }
      return;
    }
    if (type == typeid(TArrayDataServerSTL)) {
      const auto* array = static_cast<const TArrayDataServerSTL*>(server);
      int32_t index = 0;
      for (auto at = array->Entries().begin(); at != array->Entries().end() && !unwritable_; ++at) {
        number<uint8_t>(TCle::kLong);
        number<int32_t>(index++);
        payload(*at);
      }
      return;
    }
    int32_t position = 0, end = 0;
    server->GetFirstPos(&position);
    server->GetEndPos(&end);
    while (position != end && !unwritable_) {
      TCle key;
      TValeur value;
      server->GetAt(&position, &key, &value);
      entry(key, value);
      server->NextPos(&position);
    }
  }

  size_t size() const { return size_; }
  bool unwritable() const { return unwritable_; }

 private:
  void entry(const TCle& key, const TValeur& value) {
    number<uint8_t>(static_cast<uint8_t>(key.GetType()));
    if (key.GetType() == TCle::kTexte) {
      counted(key.GetTexte(), std::strlen(key.GetTexte()));
    } else {
      number<int32_t>(key.ArrayIndex());
    }
    payload(value);
  }

  void payload(const TValeur& value) {
    switch (value.GetType()) {
      case TValeur::kShort: { int16_t v; value.GetShort(&v); code(value); number(v); break; }
      case TValeur::kUShort: { uint16_t v; value.GetUShort(&v); code(value); number(v); break; }
      case TValeur::kLong: { int32_t v; value.GetLong(&v); code(value); number(v); break; }
      case TValeur::kULong: { uint32_t v; value.GetULong(&v); code(value); number(v); break; }
      case TValeur::kFloat: {
        float v;
        value.GetFloat(&v);
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        code(value);
        number(bits);
        break;
      }
      case TValeur::kDouble: {
        double v;
        value.GetDouble(&v);
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        code(value);
        number(bits);
        break;
      }
      case TValeur::kLongDouble: {
        long double v;
        value.GetLongDouble(&v);
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, &v, sizeof v);
        code(value);
        bytes(raw, kExtendedSize);
        break;
      }
      case TValeur::kTexte: {
        void* text;
        value.GetPointer(&text);
        code(value);
        counted(text, std::strlen(static_cast<const char*>(text)));
        break;
      }
      case TValeur::kBloc: {
        void* data;
        uint32_t length;
        value.GetPointer(&data);
        value.GetLength(&length);
        code(value);
        counted(data, length);
        break;
      }
      case TValeur::kInterface: {
        IUnknown* object;
        value.GetInterface(&object);
        auto nested = Query<IReadOnlyDataServer>(object, IID_IReadOnlyDataServer);
        if (depth_ >= kMaxDepth) {
          unwritable_ = true;  // deeper than any reader accepts (or a server that holds itself)
          break;
        }
        if (!nested) {
          // Not a data server: written as an empty value, which reads back as one.
          number<int16_t>(TValeur::kVide);
          break;
        }
        code(value);
        ++depth_;
        block(nested.get());
        --depth_;
        break;
      }
      default: code(value); break;  // codes 0, 9 and 11 carry nothing
    }
  }

  void code(const TValeur& value) { number<int16_t>(static_cast<int16_t>(value.GetType())); }

  std::vector<uint8_t>* out_;
  size_t size_ = 0;
  int depth_ = 0;
  bool unwritable_ = false;
};

// The library itself, loaded by name to create nested servers by class.
struct TNewObjectModule : TWyqModule {
  TNewObjectModule() : TWyqModule("kwztables.dll", false), create(*this, "WyqCreateObject") {}
  TWyqFunction<int32_t(void*, GUID, GUID, void**)> create;
};

struct TNewObjectModuleSTL : TNewObjectModule {
  TNewObjectModuleSTL()
      : fullId(*this, "Get_IID_TFullDataServerSTL"),
        arrayId(*this, "Get_IID_TArrayDataServerSTL"),
        multiId(*this, "Get_IID_TMultiCommand") {}
  TWyqFunction<GUID*(GUID*)> fullId, arrayId, multiId;
};

// Creates an object through the module's factory; holds the created reference.
template <typename I>
class CNewObject {
 public:
  CNewObject(const TNewObjectModule& module, const GUID& classId, const GUID& interfaceId) {
    if (module.create.IsBound()) {
      void* out = nullptr;
      module.create.Get()(nullptr, classId, interfaceId, &out);
      object_ = TInterfaceRef<I>(static_cast<I*>(static_cast<IUnknown*>(out)));
    }
  }
  I* get() const { return object_.get(); }

 private:
  TInterfaceRef<I> object_;
};

// One entry read from a buffer, before it is added anywhere.
struct ReadEntry {
  TCle key;
  TValeur value;
};

// Adds what was read to `target`. The library's own servers take the keys
// and values over; any other server gets them through its interface.
void AddAll(IFullDataServer* target, std::vector<ReadEntry>& entries) {
  const std::type_info& type = typeid(*target);
  if (type == typeid(TFullDataServerSTL)) {
    auto* map = static_cast<TFullDataServerSTL*>(target);
    for (ReadEntry& e : entries) map->Take(std::move(e.key), std::move(e.value));
  } else if (type == typeid(TArrayDataServerSTL)) {
    auto* array = static_cast<TArrayDataServerSTL*>(target);
    for (ReadEntry& e : entries) array->Take(std::move(e.key), std::move(e.value));
  } else {
    for (const ReadEntry& e : entries) target->Add(e.key, e.value);
  }
}

// Reads blocks, never past the end; any inconsistency fails the whole read.
class Reader {
 public:
  Reader(const uint8_t* data, size_t length) : p_(data), end_(length) {}

  bool skip(size_t n) {
    if (end_ - at_ < n) return false;
    at_ += n;
    return true;
  }
  template <typename T>
  bool number(T& value) {
    if (end_ - at_ < sizeof(T)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(p_[at_ + i]) << (8 * i);
    at_ += sizeof(T);
    value = static_cast<T>(v);
    return true;
  }
  bool guid(GUID& g) {
    if (!number(g.Data1) || !number(g.Data2) || !number(g.Data3) || end_ - at_ < sizeof g.Data4) return false;
    std::memcpy(g.Data4, p_ + at_, sizeof g.Data4);
    at_ += sizeof g.Data4;
    return true;
  }
  // A 16-bit length and that many bytes, left in place: `data` points into the buffer.
  bool counted(const uint8_t*& data, size_t& n) {
    int16_t length = 0;
    if (!number(length) || length < 0 || end_ - at_ < static_cast<size_t>(length)) return false;
    data = p_ + at_;
    n = static_cast<size_t>(length);
    at_ += n;
    return true;
  }
  // The same as a NUL-terminated text (valid until the next call).
  bool text(const char*& out) {
    const uint8_t* data = nullptr;
    size_t n = 0;
    if (!counted(data, n)) return false;
    text_.assign(reinterpret_cast<const char*>(data), n);
    out = text_.c_str();
    return true;
  }

  // The entries of a block whose header (identifiers and count) comes next.
  bool entries(std::vector<ReadEntry>& out, int depth) {
    GUID classId{}, interfaceId{};
    int32_t count = 0;
    if (!guid(classId) || !guid(interfaceId) || !number(count) || count < 0) return false;
    // No count can promise more entries than the bytes left can hold.
    if (static_cast<size_t>(count) > (end_ - at_) / kSmallestEntry) return false;
    // Room grows with what is actually read (a trusted buffer has no known end).
    out.reserve(std::min(static_cast<size_t>(count), kReserveAtOnce));
    for (int32_t i = 0; i < count; ++i) {
      ReadEntry e;
      if (!entry(e, depth)) return false;
      out.push_back(std::move(e));
    }
    return true;
  }

 private:
  bool entry(ReadEntry& e, int depth) {
    uint8_t keyType = 0;
    if (!number(keyType)) return false;
    if (keyType == TCle::kTexte) {
      const char* name = nullptr;
      if (!text(name)) return false;
      e.key = TCle(name);
    } else {
      int32_t index = 0;
      if (!number(index)) return false;
      e.key = TCle(index);
    }
    int16_t code = 0;
    if (!number(code)) return false;
    return value(code, e.value, depth);
  }

  bool value(int16_t code, TValeur& v, int depth) {
    switch (code) {
      case TValeur::kShort: { int16_t x; if (!number(x)) return false; v = TValeur(x); return true; }
      case TValeur::kUShort: { uint16_t x; if (!number(x)) return false; v = TValeur(x); return true; }
      case TValeur::kLong: { int32_t x; if (!number(x)) return false; v = TValeur(x); return true; }
      case TValeur::kULong: { uint32_t x; if (!number(x)) return false; v = TValeur(x); return true; }
      case TValeur::kFloat: {
        uint32_t bits;
        if (!number(bits)) return false;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        v = TValeur(x);
        return true;
      }
      case TValeur::kDouble: {
        uint64_t bits;
        if (!number(bits)) return false;
        double x;
        std::memcpy(&x, &bits, sizeof x);
        v = TValeur(x);
        return true;
      }
      case TValeur::kLongDouble: {
        if (end_ - at_ < kExtendedSize) return false;
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, p_ + at_, kExtendedSize);
        at_ += kExtendedSize;
        long double x;
        std::memcpy(&x, raw, sizeof x);
        v = TValeur(x);
        return true;
      }
      case TValeur::kTexte: {
        const char* chars = nullptr;
        if (!text(chars)) return false;
        v = TValeur(chars);
        return true;
      }
      case TValeur::kBloc: {
        const uint8_t* data = nullptr;
        size_t n = 0;
        if (!counted(data, n)) return false;
        // An empty block comes back as a raw pointer of length 0, pointing nowhere.
        v = n == 0 ? TValeur(static_cast<const void*>(nullptr), 0) : TValeur(data, static_cast<uint32_t>(n));
        return true;
      }
      case TValeur::kInterface: return nested(v, depth + 1);
      case TValeur::kVide:
      case TValeur::kTableau:
      case TValeur::kPointeur: v = TValeur(); return true;
      default: return false;
    }
  }

  bool nested(TValeur& v, int depth) {
    if (depth > kMaxDepth) return false;
    const size_t start = at_;
    GUID classId{}, interfaceId{};
    if (!guid(classId) || !guid(interfaceId)) return false;
    at_ = start;
    if (interfaceId != IID_IFullDataServer && interfaceId != IID_IArrayDataServer) return false;
    // Loaded by name once per read; the library stays loaded: the module never frees it.
    if (!module_) module_ = std::make_unique<const TNewObjectModuleSTL>();
    CNewObject<IFullDataServer> object(*module_, classId, interfaceId);
    if (object.get() == nullptr) return false;
    std::vector<ReadEntry> entries;
    if (!this->entries(entries, depth)) return false;
    AddAll(object.get(), entries);
    v = TValeur(static_cast<IUnknown*>(object.get()));
    return true;
  }

  const uint8_t* p_;
  size_t at_ = 0;
  size_t end_;
  std::string text_;
  std::unique_ptr<const TNewObjectModuleSTL> module_;
};

bool Fits(const Writer& writer, size_t tag) {
  return !writer.unwritable() && tag + writer.size() + 1 <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

}  // namespace

int32_t SerializeKwzbaseSize(IReadOnlyDataServer* server) {
  if (server == nullptr) return 0;
  Writer counter(nullptr);
  counter.block(server);
  return Fits(counter, kTagSize) ? static_cast<int32_t>(kTagSize + counter.size() + 1) : 0;
}

int32_t SerializeKwzbase(IReadOnlyDataServer* server, GUID tag, void* buffer) {
  if (server == nullptr || buffer == nullptr) return -1;
  // One walk writes into a store of this thread's; the caller's buffer gets
  // the bytes only once they are known to be writable and how many they are.
  thread_local std::vector<uint8_t> store;
  constexpr size_t kKeptStore = size_t{16} << 20;
  int32_t written = -1;
  try {
    Writer writer(&store);
    writer.guid(tag);
    writer.block(server);
    if (Fits(writer, 0)) {
      std::memcpy(buffer, store.data(), writer.size());
      written = static_cast<int32_t>(writer.size());
    }
  } catch (const std::bad_alloc&) {
    written = -1;
  }
  if (store.size() > kKeptStore) std::vector<uint8_t>().swap(store);
  return written;
}

int32_t UnserializeKwzbaseChecked(IFullDataServer* target, const void* buffer, size_t length) {
  if (target == nullptr || buffer == nullptr) return -1;
  try {
    Reader reader(static_cast<const uint8_t*>(buffer), length);
    std::vector<ReadEntry> entries;
    if (!reader.skip(kTagSize) || !reader.entries(entries, 0)) return -1;
    // Whether each add succeeds is the target's affair (its access level).
    AddAll(target, entries);
    return static_cast<int32_t>(entries.size());
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int32_t UnserializeKwzbase(IFullDataServer* target, void* buffer) {
  return UnserializeKwzbaseChecked(target, buffer, std::numeric_limits<size_t>::max() / 2);
}

// Binary serialisation of a data server and everything below it.
//
// Buffer: 16-byte tag, then the block of the server. Block: class identifier,
// interface identifier for re-creation, 32-bit entry count, the entries.
// Entry: key type byte (0 empty, 1 long, 2 text), then a 16-bit length and the
// text for a text key or a 32-bit number otherwise, then the 16-bit value code
// and its payload. Little-endian, field by field, nothing padded.
#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "factory_levels.h"
#include "kwztables/kwztables.h"
#include "servers.h"
#include "wyq/module.h"

using namespace kwz;

namespace {

constexpr size_t kTagSize = 16;
constexpr size_t kGuidSize = 16;
constexpr size_t kMaxText = 32767;  // what a signed 16-bit length carries
constexpr size_t kExtendedSize = 10;  // x87 80-bit extended real
// The deepest nesting written or read (262 144 servers below the first):
// far beyond any hierarchy of servers that exist, it stops a server of the
// caller's own that makes a new one below it at every level.
constexpr size_t kMaxDepth = size_t{1} << 18;
// The most bytes a buffer can hold: the size function's answer, one more,
// is a 32-bit signed number.
constexpr size_t kMaxBytes = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 1;

// Where a writer's bytes go. The writer asks its sink for room once per
// header and per entry (enough for the largest entry the format can hold),
// puts the fields through the cursor it gets, and hands the cursor back.
//
// Counts the bytes only (the size function).
class Counter {
 public:
  struct Cursor {
    size_t at;
    void put(const void*, size_t n) { at += n; }
    template <typename T>
    void number(T) {
      at += sizeof(T);
    }
  };
  Cursor room(size_t) const { return {size_}; }
  void done(const Cursor& cursor) { size_ = cursor.at; }
  size_t size() const { return size_; }

 private:
  size_t size_ = 0;
};

// Copies the bytes into chunks, each twice as large as the one before (up
// to a cap): growing never moves or clears bytes already written. The first
// chunk is kept for the next write when it is small.
class Store {
 public:
  struct Cursor {
    uint8_t* at;
    void put(const void* data, size_t n) {
      std::memcpy(at, data, n);
      at += n;
    }
    template <typename T>
    void number(T value) {
      uint8_t b[sizeof(T)];
      for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
      std::memcpy(at, b, sizeof b);
      at += sizeof(T);
    }
  };
  struct Chunk {
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity;
    size_t used;
  };

  // `expected`: how many bytes the store is likely to take, made room for
  // at once past its first chunk.
  Store(std::vector<Chunk>& chunks, size_t expected) : chunks_(chunks), expected_(expected) {
    if (!chunks_.empty()) enter(0);
  }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  // Gives back every chunk but a small first one.
  ~Store() {
    chunks_.resize(std::min<size_t>(chunks_.size(), 1));
    if (!chunks_.empty() && chunks_.front().capacity > kKeptChunk) chunks_.clear();
  }

  // `n` bytes in a row from the cursor on.
  Cursor room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) next(n);
    return {at_};
  }
  void done(const Cursor& cursor) { at_ = cursor.at; }
  size_t size() const { return before_ + static_cast<size_t>(at_ - begin_); }
  void copyTo(uint8_t* out) const {
    for (size_t i = 0; i < current_; ++i) {
      std::memcpy(out, chunks_[i].bytes.get(), chunks_[i].used);
      out += chunks_[i].used;
    }
    if (at_ != begin_) std::memcpy(out, begin_, static_cast<size_t>(at_ - begin_));
  }

 private:
  static constexpr size_t kFirstChunk = size_t{256} << 10;
  static constexpr size_t kKeptChunk = size_t{16} << 20;
  static constexpr size_t kLargestChunk = size_t{256} << 20;

  void enter(size_t index) {
    current_ = index;
    begin_ = at_ = chunks_[index].bytes.get();
    end_ = begin_ + chunks_[index].capacity;
  }
  void next(size_t n) {
    if (!chunks_.empty()) {
      chunks_[current_].used = static_cast<size_t>(at_ - begin_);
      before_ += chunks_[current_].used;
    }
    const size_t index = chunks_.empty() ? 0 : current_ + 1;
    chunks_.resize(index);
    const size_t last = index == 0 ? kFirstChunk / 2 : chunks_[index - 1].capacity;
    const size_t capacity = std::max({n, std::min(2 * last, kLargestChunk), expected_ - std::min(expected_, before_)});
    chunks_.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[capacity]), capacity, 0});
    enter(index);
  }

  std::vector<Chunk>& chunks_;
  size_t expected_;
  size_t current_ = 0;
  size_t before_ = 0;  // bytes in the chunks before the current one
  uint8_t* begin_ = nullptr;
  uint8_t* at_ = nullptr;
  uint8_t* end_ = nullptr;
};

constexpr size_t kHeaderSize = 2 * kGuidSize + 4;
// The largest entry without a nested block: a text key and a text value of
// the longest length the format carries.
constexpr size_t kLargestEntry = 1 + 2 + kMaxText + 2 + 2 + kMaxText;
// Writes the bytes of blocks into a sink.
template <typename Sink>
class Writer {
  using Cursor = typename Sink::Cursor;

 public:
  // Stops once past `limit` bytes.
  explicit Writer(Sink& sink, size_t limit = kMaxBytes) : out_(sink), limit_(limit) {}

  void tag(const GUID& g) {
    Cursor c = out_.room(kGuidSize);
    guid(c, g);
    done(c);
  }

  // The block of a server: its identifiers and count, then every entry as
  // its walk through its interface gives them (GetFirstPos, GetEndPos, then
  // GetAt and NextPos on each), the block of a server an entry holds written
  // in its place before the walk goes on. The servers being written are held
  // one frame each, the deepest last, so that any depth takes no call per
  // level. Once a write has found something it cannot write (a server below
  // itself among them, a nested server its reader could not make again), or
  // gone past what a buffer can hold, the walk of the servers it is in still
  // runs to its end, writing nothing more and entering no other server: each
  // is left as a whole walk leaves it. A walk that
  // gives other than the count the server gave makes a block no reader could
  // read.
  void block(IReadOnlyDataServer& root) {
    root.AddRef();
    const Header header = Read(root);
    enter(TInterfaceRef<IReadOnlyDataServer>(&root), header);
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      IReadOnlyDataServer& server = *frame.server.get();
      if (frame.entered) {
        // The entry just written, with all below it: counted, then the walk goes on.
        if (frame.walked < frame.count) {
          ++frame.walked;
        } else {
          unwritable_ = true;
        }
        server.NextPos(&frame.position);
        frame.entered = false;
      }
      if (frame.position == frame.end) {
        if (frame.walked != frame.count) unwritable_ = true;
        below_.erase(frame.identity);
        frames_.pop_back();
        continue;
      }
      TCle key;
      TValeur value;
      server.GetAt(&frame.position, &key, &value);
      frame.entered = true;
      IUnknown* object = entry(key, value);
      if (object != nullptr) nested(object);  // may add a frame: `frame` is not used after
    }
  }

  bool unwritable() const { return unwritable_; }
  // Whether it stopped for passing its limit, before meeting anything else it
  // cannot write.
  bool pastLimit() const { return pastLimit_; }

 private:
  // The identifiers and the count of a block.
  struct Header {
    GUID classId{};
    GUID interfaceId{};
    int32_t count = 0;
  };
  // As the server gives them.
  static Header Read(IReadOnlyDataServer& server) {
    Header h;
    server.GetClassID(&h.classId);
    server.GetInterfaceID(&h.interfaceId);
    server.GetCount(&h.count);
    return h;
  }
  // Whether the reader makes again the server of a nested block, with its
  // entries: it has the server made by the library's own factory (it loads
  // the library by name) of the block's two identifiers, and adds the
  // entries to it. A class the factory does not make (a server of the
  // caller's own that names a class of its own), an interface its class is
  // not made under, or entries in a server made below the full access level
  // (which takes none) would not come back. A server of the caller's own that
  // shows one of the library's under that one's identifiers comes back as it.
  static bool MadeAgain(const Header& h) {
    const int32_t level = ServerLevelMadeFor(h.classId, h.interfaceId);
    return level != kNoServer && (h.count == 0 || level >= kLevelFull);
  }

  void header(const Header& h) {
    if (unwritable_) return;
    Cursor c = out_.room(kHeaderSize);
    guid(c, h.classId);
    guid(c, h.interfaceId);
    c.number(h.count);
    done(c);
  }

  // Hands the cursor back; past the limit, nothing more is written.
  void done(const Cursor& c) {
    out_.done(c);
    if (out_.size() > limit_ && !unwritable_) unwritable_ = pastLimit_ = true;
  }

  static void guid(Cursor& c, const GUID& g) {
    c.number(g.Data1);
    c.number(g.Data2);
    c.number(g.Data3);
    c.put(g.Data4, sizeof g.Data4);
  }

  void counted(Cursor& c, const void* data, size_t n) {
    if (n > kMaxText) {
      unwritable_ = true;
      return;
    }
    c.number(static_cast<int16_t>(n));
    c.put(data, n);
  }

  // Writes the key, the value's code and payload; for a code-12 value gives
  // its object, whose code and block come next.
  IUnknown* entry(const TCle& key, const TValeur& value) {
    if (unwritable_) return nullptr;
    Cursor c = out_.room(kLargestEntry);
    c.number(static_cast<uint8_t>(key.GetType()));
    if (key.GetType() == TCle::kTexte) {
      counted(c, key.GetTexte(), std::strlen(key.GetTexte()));
    } else {
      c.number(key.ArrayIndex());
    }
    IUnknown* object = payload(c, value);
    done(c);
    return object;
  }

  static void code(Cursor& c, int32_t type) { c.number(static_cast<int16_t>(type)); }

  // Writes the value's code and payload; for a code-12 value writes nothing
  // and gives the object, whose code and block come next.
  IUnknown* payload(Cursor& c, const TValeur& value) {
    const int32_t type = value.GetType();
    switch (type) {
      case TValeur::kShort: { int16_t v; value.GetShort(&v); code(c, type); c.number(v); break; }
      case TValeur::kUShort: { uint16_t v; value.GetUShort(&v); code(c, type); c.number(v); break; }
      case TValeur::kLong: { int32_t v; value.GetLong(&v); code(c, type); c.number(v); break; }
      case TValeur::kULong: { uint32_t v; value.GetULong(&v); code(c, type); c.number(v); break; }
      case TValeur::kFloat: {
        float v;
        value.GetFloat(&v);
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        code(c, type);
        c.number(bits);
        break;
      }
      case TValeur::kDouble: {
        double v;
        value.GetDouble(&v);
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        code(c, type);
        c.number(bits);
        break;
      }
      case TValeur::kLongDouble: {
        long double v;
        value.GetLongDouble(&v);
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, &v, sizeof v);
        code(c, type);
        c.put(raw, kExtendedSize);
        break;
      }
      case TValeur::kTexte: {
        void* text;
        value.GetPointer(&text);
        code(c, type);
        counted(c, text, std::strlen(static_cast<const char*>(text)));
        break;
      }
      case TValeur::kBloc: {
        void* data;
        uint32_t length;
        value.GetPointer(&data);
        value.GetLength(&length);
        code(c, type);
        counted(c, data, length);
        break;
      }
      case TValeur::kPointeur:
        // A raw pointer is a block of length 0 (its address means nothing
        // to the reader): written as such a block, it reads back as one.
        code(c, TValeur::kBloc);
        c.number(int16_t{0});
        break;
      case TValeur::kInterface: {
        IUnknown* object;
        value.GetInterface(&object);
        return object;
      }
      default: code(c, type); break;  // codes 0 and 9 carry nothing
    }
    return nullptr;
  }

  // The code and block of a code-12 value: its object asked for the
  // interface of a data server, whose block is written next, and given back
  // once written. A server that holds itself, or is held below itself, has
  // no end; nor has nesting past kMaxDepth; nor can a server the reader
  // would not make again be written.
  void nested(IUnknown* object) {
    if (unwritable_) return;
    TInterfaceRef<IReadOnlyDataServer> server = Query<IReadOnlyDataServer>(object, IID_IReadOnlyDataServer);
    if (server && (below_.count(Identity(server.get())) != 0 || frames_.size() > kMaxDepth)) {
      unwritable_ = true;
      return;
    }
    Header h;
    if (server) {
      h = Read(*server.get());
      if (!MadeAgain(h)) {
        unwritable_ = true;
        return;
      }
    }
    Cursor c = out_.room(sizeof(int16_t));
    // Not a data server: written as an empty value, which reads back as one.
    code(c, server ? TValeur::kInterface : TValeur::kVide);
    done(c);
    if (!server || unwritable_) return;
    enter(std::move(server), h);
  }

  // The object `server` is, as its IUnknown gives it.
  static const void* Identity(IReadOnlyDataServer* server) {
    const TInterfaceRef<IUnknown> unknown = Query<IUnknown>(server, IID_IUnknown);
    return unknown ? static_cast<const void*>(unknown.get()) : static_cast<const void*>(server);
  }

  // A server whose block begins: its header, read from it, and its walk.
  void enter(TInterfaceRef<IReadOnlyDataServer> server, const Header& h) {
    Frame frame;
    frame.identity = Identity(server.get());
    header(h);
    frame.count = h.count;
    server->GetFirstPos(&frame.position);
    server->GetEndPos(&frame.end);
    frame.server = std::move(server);
    below_.insert(frame.identity);
    frames_.push_back(std::move(frame));
  }

  // A server whose block is being written.
  struct Frame {
    TInterfaceRef<IReadOnlyDataServer> server;
    const void* identity = nullptr;
    int32_t count = 0;
    int32_t walked = 0;
    int32_t position = 0;
    int32_t end = 0;
    bool entered = false;  // the entry at the position was written
  };

  Sink& out_;
  size_t limit_;
  std::vector<Frame> frames_;
  std::unordered_set<const void*> below_;  // the servers of the frames
  bool unwritable_ = false;
  bool pastLimit_ = false;
};

// The library itself, loaded by name to create nested servers by class.
struct TNewObjectModule : TWyqModule {
  TNewObjectModule() : TWyqModule("kwztables.dll", false), create(*this, "WyqCreateObject") {}
  TWyqFunctionWithDefaults<int32_t(void*, GUID, GUID, void**)> create;
};

struct TNewObjectModuleSTL : TNewObjectModule {
  TNewObjectModuleSTL()
      : fullId(*this, "Get_IID_TFullDataServerSTL"),
        arrayId(*this, "Get_IID_TArrayDataServerSTL"),
        multiId(*this, "Get_IID_TMultiCommand") {}
  TWyqFunctionWithDefaults<GUID*(GUID*)> fullId, arrayId, multiId;
};

// The object a factory made, as the interface I when it serves as one.
template <typename I>
TInterfaceRef<I> Served(IUnknown* object);

// A server that takes entries: a map answers IFullDataServer, an array
// IArrayDataServer, which derives from it; anything else (a command) is none.
template <>
TInterfaceRef<IFullDataServer> Served(IUnknown* object) {
  if (auto map = Query<IFullDataServer>(object, IID_IFullDataServer)) return map;
  auto array = Query<IArrayDataServer>(object, IID_IArrayDataServer);
  return TInterfaceRef<IFullDataServer>(array.release());
}

// Creates an object through the module's factory and holds it as I; none
// when the factory is not bound, makes nothing of the identifiers, or makes
// something that does not serve as I.
template <typename I>
class CNewObject {
 public:
  CNewObject(const TNewObjectModule& module, const GUID& classId, const GUID& interfaceId) {
    void* out = nullptr;  // stays null when the factory is not bound
    module.create(nullptr, classId, interfaceId, &out);
    const TInterfaceRef<IUnknown> created(static_cast<IUnknown*>(out));
    object_ = Served<I>(created.get());
  }
  I* get() const { return object_.get(); }
  TInterfaceRef<I> take() { return std::move(object_); }

 private:
  TInterfaceRef<I> object_;
};

// Adds each entry read to a server with its Add: a map takes it under its
// key; an array appends it, whatever key it was read with, under a key that
// names no entry (an index whose entry holds a server would send it there).
// Answers false when the server had no memory to take it (kErrFailed); any
// other outcome is the server's affair (its access level).
class Adder {
 public:
  explicit Adder(IFullDataServer* server)
      : server_(server), array_(static_cast<bool>(Query<IArrayDataServer>(server, IID_IArrayDataServer))) {}
  bool operator()(const TCle& key, const TValeur& value) const {
    if (array_) {
      server_->Add(kNoEntry, value);
    } else {
      server_->Add(key, value);
    }
    int32_t error = kOk;
    server_->GetLastError(&error);
    return error != kErrFailed;
  }
  bool array() const { return array_; }

 private:
  static inline const TCle kNoEntry{int32_t{-1}};
  IFullDataServer* server_;
  bool array_;
};

// One entry read from a buffer, kept until the whole buffer is known good.
struct ReadEntry {
  TCle key;
  TValeur value;
};

// `server` as the library's class `Server` when it is one, empty and open to
// new entries; else null.
template <typename Server>
Server* EmptyAndFillable(IFullDataServer* server) {
  if (typeid(*server) != typeid(Server)) return nullptr;
  auto* own = static_cast<Server*>(server);
  return own->Size() == 0 && own->GetAccessLevel() >= kLevelFull ? own : nullptr;
}

// An empty server of the library's own is filled in place as the buffer is
// read; should the read fail, it is emptied again, its last error as it was.
class FilledInPlace {
 public:
  explicit FilledInPlace(IFullDataServer* target)
      : map_(EmptyAndFillable<TFullDataServerSTL>(target)), array_(EmptyAndFillable<TArrayDataServerSTL>(target)) {
    if (map_ != nullptr) map_->GetLastError(&lastError_);
    if (array_ != nullptr) array_->GetLastError(&lastError_);
  }
  FilledInPlace(const FilledInPlace&) = delete;
  FilledInPlace& operator=(const FilledInPlace&) = delete;
  ~FilledInPlace() {
    if (kept_) return;
    if (map_ != nullptr) empty(*map_);
    if (array_ != nullptr) empty(*array_);
  }
  bool applies() const { return map_ != nullptr || array_ != nullptr; }
  void keep() { kept_ = true; }

 private:
  template <typename Server>
  void empty(Server& server) const {
    server.Clear();
    server.SetLastError(lastError_);
  }

  TFullDataServerSTL* map_;
  TArrayDataServerSTL* array_;
  int32_t lastError_ = kOk;
  bool kept_ = false;
};

// Reads blocks. The buffer comes without its length: it is trusted to hold
// what its counts and lengths say. What it says is checked: a negative count
// or length, an unknown value code, nesting past kMaxDepth or a nested server
// the factory does not make fails the whole read.
class Reader {
 public:
  explicit Reader(const uint8_t* data) : at_(data) {}

  void skip(size_t n) { at_ += n; }
  template <typename T>
  T number() {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(at_[i]) << (8 * i);
    at_ += sizeof(T);
    return static_cast<T>(v);
  }
  GUID guid() {
    GUID g{};
    g.Data1 = number<uint32_t>();
    g.Data2 = number<uint16_t>();
    g.Data3 = number<uint16_t>();
    std::memcpy(g.Data4, at_, sizeof g.Data4);
    at_ += sizeof g.Data4;
    return g;
  }
  // A 16-bit length and that many bytes, left in place: `data` points into the buffer.
  bool counted(const uint8_t*& data, size_t& n) {
    const int16_t length = number<int16_t>();
    if (length < 0) return false;
    data = at_;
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

  // The header of a block: its identifiers and its count.
  bool header(GUID& classId, GUID& interfaceId, int32_t& count) {
    classId = guid();
    interfaceId = guid();
    count = number<int32_t>();
    return count >= 0;
  }

  // The `count` entries of a block whose header was read, each handed to
  // `add` (key, value) as soon as it is read. A nested server is made when
  // its header is read and takes its own entries, in a frame of its own (the
  // deepest last, so that any depth takes no call per level), then goes as a
  // value to the server it is nested in.
  template <typename Add>
  bool entries(const Add& add, int32_t count) {
    Nesting nesting;
    std::vector<Nested>& frames = nesting.frames;
    int32_t topLeft = count;
    for (;;) {
      int32_t& left = frames.empty() ? topLeft : frames.back().left;
      if (left == 0) {
        if (frames.empty()) return true;
        TCle key = std::move(frames.back().key);
        TValeur value(static_cast<IUnknown*>(frames.back().object.get()));
        frames.pop_back();  // the creation reference and the module go
        if (!put(add, frames, std::move(key), std::move(value))) return false;
        continue;
      }
      --left;
      TCle key;
      if (!readKey(key)) return false;
      const int16_t code = number<int16_t>();
      if (code == TValeur::kInterface) {
        if (!open(frames, std::move(key))) return false;
        continue;
      }
      TValeur value;
      if (!this->value(code, value)) return false;
      if (!put(add, frames, std::move(key), std::move(value))) return false;
    }
  }

 private:
  // A nested server being filled: the entries left to read into it and the
  // key it goes under in the server above.
  struct Nested {
    std::unique_ptr<TNewObjectModuleSTL> module;
    TInterfaceRef<IFullDataServer> object;
    Adder adder{nullptr};
    int32_t left = 0;
    TCle key;
  };
  // The frames of one read; should it fail, the deepest goes first.
  struct Nesting {
    Nesting() = default;
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    ~Nesting() {
      while (!frames.empty()) frames.pop_back();
    }
    std::vector<Nested> frames;
  };

  // False when the server had no memory for the entry: the read fails.
  template <typename Add>
  static bool put(const Add& add, std::vector<Nested>& frames, TCle&& key, TValeur&& value) {
    if (frames.empty()) return add(std::move(key), std::move(value));
    return frames.back().adder(key, value);
  }

  // The header of a nested block and the server the factory makes of it.
  bool open(std::vector<Nested>& frames, TCle&& key) {
    if (frames.size() >= kMaxDepth) return false;
    Nested nested;
    GUID classId{}, interfaceId{};
    if (!header(classId, interfaceId, nested.left)) return false;
    // The library loads itself by name for every nested block; it stays
    // loaded, the module never frees it.
    nested.module = std::make_unique<TNewObjectModuleSTL>();
    // Whatever server the factory makes of the two identifiers: a new
    // server, filled as it is read (one made below the full access level
    // stays empty), released with what it holds should the read fail.
    nested.object = CNewObject<IFullDataServer>(*nested.module, classId, interfaceId).take();
    if (!nested.object) {
      nested.module.reset();
      return false;
    }
    nested.adder = Adder(nested.object.get());
    nested.key = std::move(key);
    frames.push_back(std::move(nested));
    return true;
  }

  bool readKey(TCle& key) {
    if (number<uint8_t>() == TCle::kTexte) {
      const char* name = nullptr;
      if (!text(name)) return false;
      key = TCle(name);
    } else {
      key = TCle(number<int32_t>());
    }
    return true;
  }

  // A value of any code but 12.
  bool value(int16_t code, TValeur& v) {
    switch (code) {
      case TValeur::kShort: v = TValeur(number<int16_t>()); return true;
      case TValeur::kUShort: v = TValeur(number<uint16_t>()); return true;
      case TValeur::kLong: v = TValeur(number<int32_t>()); return true;
      case TValeur::kULong: v = TValeur(number<uint32_t>()); return true;
      case TValeur::kFloat: {
        const uint32_t bits = number<uint32_t>();
        float x;
        std::memcpy(&x, &bits, sizeof x);
        v = TValeur(x);
        return true;
      }
      case TValeur::kDouble: {
        const uint64_t bits = number<uint64_t>();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        v = TValeur(x);
        return true;
      }
      case TValeur::kLongDouble: {
        uint8_t raw[sizeof(long double)] = {};
        std::memcpy(raw, at_, kExtendedSize);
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
      case TValeur::kVide:
      case TValeur::kTableau:
      case TValeur::kPointeur: v = TValeur(); return true;
      default: return false;
    }
  }

  const uint8_t* at_;
  std::string text_;
};

// The number of entries of a server of the library's own, leaving its last
// error alone; -1 for any other server.
int32_t OwnSize(IFullDataServer* server) {
  if (auto* map = dynamic_cast<TFullDataServerSTL*>(server)) return static_cast<int32_t>(map->Size());
  if (auto* array = dynamic_cast<TArrayDataServerSTL*>(server)) return static_cast<int32_t>(array->Size());
  return -1;
}

// Adds the entries read to a target that holds entries already. Where a
// target of the library's own has no memory for one (kErrFailed), those it
// took are taken out again, its last error put back: false, the target as
// it was.
bool AddAll(IFullDataServer* target, const std::deque<ReadEntry>& read) {
  const Adder add(target);
  const int32_t before = OwnSize(target);
  if (before < 0) {
    for (const ReadEntry& e : read) add(e.key, e.value);
    return true;
  }
  int32_t lastError = kOk;
  target->GetLastError(&lastError);
  std::vector<const TCle*> taken;  // the keys of the entries it took, in order
  taken.reserve(read.size());
  for (const ReadEntry& e : read) {
    const int32_t count = OwnSize(target);
    if (!add(e.key, e.value)) {
      // An array appended at its end; a map took what it did not hold.
      for (size_t i = taken.size(); i-- > 0;) {
        target->Remove(add.array() ? TCle(before + static_cast<int32_t>(i)) : *taken[i]);
      }
      if (auto* own = dynamic_cast<TFullDataServerSTL*>(target)) own->SetLastError(lastError);
      if (auto* own = dynamic_cast<TArrayDataServerSTL*>(target)) own->SetLastError(lastError);
      return false;
    }
    if (OwnSize(target) != count) taken.push_back(&e.key);
  }
  return true;
}

// Whether what a writer went through makes a buffer whose size an int32_t carries.
template <typename Sink>
bool Fits(const Writer<Sink>& writer, size_t size) {
  return !writer.unwritable() && size <= static_cast<size_t>(std::numeric_limits<int32_t>::max());
}

}  // namespace

int32_t SerializeKwzbaseSize(IReadOnlyDataServer* server) {
  if (server == nullptr) return 0;
  // Memory running out for the walk (or a server of the caller's own that
  // throws): nothing can be written.
  try {
    Counter counter;
    Writer<Counter> writer(counter);
    writer.tag(GUID{});
    writer.block(*server);
    // The buffer asked for is one byte longer than what is written into it;
    // callers take the size less one as the length of the bytes written.
    const size_t asked = counter.size() + 1;
    return Fits(writer, asked) ? static_cast<int32_t>(asked) : 0;
  } catch (...) {
    return 0;
  }
}

int32_t SerializeKwzbase(IReadOnlyDataServer* server, GUID tag, void* buffer) {
  if (server == nullptr || buffer == nullptr) return -1;
  // One walk writes into a store of this thread's; the caller's buffer gets
  // the bytes only once they are known to be writable and how many they are.
  // A buffer larger than the store takes at first is measured before it is
  // written: one that cannot be written takes no memory to find out.
  constexpr size_t kFirstStore = size_t{64} << 20;
  thread_local std::vector<Store::Chunk> chunks;
  try {
    size_t limit = kFirstStore;
    size_t expected = 0;
    for (;;) {
      Store store(chunks, expected);
      Writer<Store> writer(store, limit);
      writer.tag(tag);
      writer.block(*server);
      if (writer.pastLimit() && limit < kMaxBytes) {
        const int32_t size = SerializeKwzbaseSize(server);
        if (size == 0) return -1;
        limit = kMaxBytes;
        expected = static_cast<size_t>(size) + kLargestEntry;
        continue;
      }
      if (!Fits(writer, store.size() + 1)) return -1;  // the size function's answer must fit too
      store.copyTo(static_cast<uint8_t*>(buffer));
      return static_cast<int32_t>(store.size());
    }
  } catch (...) {
    return -1;  // memory ran out, or a server of the caller's own threw: nothing written or added
  }
}

int32_t UnserializeKwzbase(IFullDataServer* target, void* buffer) {
  if (target == nullptr || buffer == nullptr) return -1;
  try {
    Reader reader(static_cast<const uint8_t*>(buffer));
    reader.skip(kTagSize);
    GUID classId{}, interfaceId{};  // ignored: the target is given
    int32_t count = 0;
    if (!reader.header(classId, interfaceId, count)) return -1;
    FilledInPlace inPlace(target);
    if (inPlace.applies()) {
      if (!reader.entries(Adder(target), count)) return -1;
      inPlace.keep();
      return count;
    }
    // Any other target gets the entries once the whole buffer is read;
    // whether each add succeeds is the target's affair (its access level).
    std::deque<ReadEntry> read;
    const auto gather = [&read](TCle&& key, TValeur&& value) {
      read.push_back({std::move(key), std::move(value)});
      return true;
    };
    if (!reader.entries(gather, count)) return -1;
    return AddAll(target, read) ? count : -1;
  } catch (...) {
    return -1;  // memory ran out, or a server of the caller's own threw: nothing written or added
  }
}

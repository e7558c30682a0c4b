// The data servers written and read back: the input builds a few map and
// array servers through their operations, with values of every code, servers
// nested in one another, shared, holding themselves or each other, and access
// levels lowered by commands. Then:
// - one of them is written: what cannot be written (a server reached from
//   itself, a text or block too long) is refused by both the size function and
//   the writer; anything else takes the bytes the format gives, exactly;
// - the buffer is read into empty servers of either class and into servers
//   that hold entries already: each ends as adding the buffer's entries one
//   by one leaves it (a map keeps the keys it has, an array appends), a server
//   of the same class as the written one byte for byte the same; with one
//   value code of the buffer made unknown, the read is refused and the server
//   left as it was;
// - level commands collected over the servers make each one they reach read
//   only (or the level asked) when executed, and undone, put every server back
//   at the level it had, redone and undone again as well.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kwztables/kwztables.h"
#include "support/fuzz_target.h"

namespace {

constexpr size_t kMaxText = 32767;       // what the format's 16-bit lengths carry
constexpr int kMaxDepth = 64;            // nested blocks a writer writes
constexpr size_t kMaxWritten = 1 << 22;  // bytes this target lets one buffer take
constexpr size_t kMaxEntries = 20000;    // entries it lets one write go through
constexpr GUID kTag = {0x6B777A00, 0x7274, 0x7070, {1, 2, 3, 4, 5, 6, 7, 8}};

// The input, a byte at a time; zeros once it runs out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T raw() {
    uint8_t b[sizeof(T)] = {};
    for (uint8_t& x : b) x = next();
    T value;
    std::memcpy(&value, b, sizeof value);
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

template <typename I>
I* Made(int32_t (*factory)(GUID, void**), const GUID& interfaceId) {
  void* out = nullptr;
  factory(interfaceId, &out);
  if (out == nullptr) fuzz::Fail("a factory made nothing");
  return static_cast<I*>(static_cast<IUnknown*>(out));
}
IFullDataServer* NewMap() { return Made<IFullDataServer>(make_NewFullDataServer, kwz::IID_IFullDataServer); }
IFullDataServer* NewArray() { return Made<IArrayDataServer>(make_NewArrayDataServer, kwz::IID_IArrayDataServer); }

bool IsArray(IUnknown* object) {
  void* out = nullptr;
  object->QueryInterface(kwz::IID_IArrayDataServer, &out);
  if (out == nullptr) return false;
  static_cast<IUnknown*>(out)->Release();
  return true;
}

IReadOnlyDataServer* AsServer(IUnknown* object) {
  void* out = nullptr;
  object->QueryInterface(kwz::IID_IReadOnlyDataServer, &out);
  return static_cast<IReadOnlyDataServer*>(static_cast<IUnknown*>(out));  // one reference, or null
}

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

// An object of the caller's own that is no data server.
class Probe final : public IUnknown {
 public:
  int32_t QueryInterface(const GUID& id, void** out) override {
    *out = id == kwz::IID_IUnknown ? this : nullptr;
    if (*out != nullptr) AddRef();
    return 0;
  }
  int32_t AddRef() override {
    ++references_;
    return 0;
  }
  int32_t Release() override {
    if (--references_ == 0) delete this;
    return 0;
  }

 private:
  ~Probe() = default;
  int references_ = 1;
};

// What writing a server takes, worked out from its entries as the format
// gives them: its block's bytes, whether it can be written at all, and how
// many entries writing it goes through (a server held twice is written twice).
struct Extent {
  bool writable = true;
  size_t bytes = 0;
  size_t entries = 0;
  int depth = 0;  // nested blocks below it
};

class Measure {
 public:
  Extent of(IReadOnlyDataServer* server) {
    if (const auto known = done_.find(server); known != done_.end()) return known->second;
    if (!open_.insert(server).second) return unwritable();  // reached from itself
    Extent e;
    e.bytes = 36;
    EachEntry(server, [&](const TCle& key, const TValeur& value) {
      const Extent one = entry(key, value);
      e.writable = e.writable && one.writable;
      e.bytes = std::min(e.bytes + one.bytes, kMaxWritten * 2);  // past this, only counted
      e.entries = std::min(e.entries + one.entries, kMaxWritten);
      e.depth = std::max(e.depth, one.depth);
    });
    open_.erase(server);
    if (e.depth > kMaxDepth) e.writable = false;
    done_[server] = e;
    return e;
  }

  // One entry: its key, its value code and payload, a nested server's block.
  Extent entry(const TCle& key, const TValeur& value) {
    Extent e;
    e.entries = 1;
    e.bytes = 1 + 2;  // key type and value code
    if (key.GetType() == TCle::kTexte) {
      counted(e, std::strlen(key.GetTexte()));
    } else {
      e.bytes += 4;
    }
    void* pointer = nullptr;
    uint32_t length = 0;
    IUnknown* object = nullptr;
    switch (value.GetType()) {
      case TValeur::kShort:
      case TValeur::kUShort: e.bytes += 2; break;
      case TValeur::kLong:
      case TValeur::kULong:
      case TValeur::kFloat: e.bytes += 4; break;
      case TValeur::kDouble: e.bytes += 8; break;
      case TValeur::kLongDouble: e.bytes += 10; break;
      case TValeur::kTexte:
        value.GetPointer(&pointer);
        counted(e, std::strlen(static_cast<const char*>(pointer)));
        break;
      case TValeur::kBloc:
        value.GetLength(&length);
        counted(e, length);
        break;
      case TValeur::kPointeur: e.bytes += 2; break;  // a block of length 0
      case TValeur::kInterface:
        value.GetInterface(&object);
        if (IReadOnlyDataServer* nested = AsServer(object)) {
          const Extent n = of(nested);
          nested->Release();
          e.writable = n.writable;
          e.bytes += n.bytes;
          e.entries += n.entries;
          e.depth = n.depth + 1;
        }
        break;
      default: break;  // codes 0 and 9, and objects that are no server, carry nothing
    }
    return e;
  }

 private:
  static Extent unwritable() {
    Extent e;
    e.writable = false;
    return e;
  }
  static void counted(Extent& e, size_t n) {
    if (n > kMaxText) e.writable = false;
    e.bytes += 2 + n;
  }

  std::map<IReadOnlyDataServer*, Extent> done_;
  std::set<IReadOnlyDataServer*> open_;
};

// The servers reachable from the entries of `server` (not the server itself,
// unless it is reached again).
void Below(IReadOnlyDataServer* server, std::set<IUnknown*>& seen) {
  EachEntry(server, [&](const TCle&, const TValeur& value) {
    IUnknown* object = nullptr;
    if (value.GetInterface(&object) != 0) return;
    IReadOnlyDataServer* nested = AsServer(object);
    if (nested == nullptr) return;
    if (seen.insert(nested).second) Below(nested, seen);
    nested->Release();
  });
}

std::vector<uint8_t> Written(IReadOnlyDataServer* server) {
  const int32_t size = SerializeKwzbaseSize(server);
  if (size <= 0) fuzz::Fail("a server that can be written has no size");
  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0xEE);
  if (SerializeKwzbase(server, kTag, bytes.data()) != size - 1)
    fuzz::Fail("the size given is not the size written + 1");
  if (bytes.back() != 0xEE) fuzz::Fail("the last byte of the buffer was written");
  bytes.pop_back();
  return bytes;
}

int32_t Read(IFullDataServer* target, std::vector<uint8_t> bytes) { return UnserializeKwzbase(target, bytes.data()); }

// The level of one of the library's servers, asked through calls that change
// nothing: removing and setting an entry that is not there.
int32_t Level(IFullDataServer* server) {
  const bool array = IsArray(server);
  const TCle absent = array ? TCle(int32_t{-1}) : TCle("\x01 absent");
  int32_t error = 0;
  server->Remove(absent);
  server->GetLastError(&error);
  if (error != kwz::kErrAccess) return kwz::kLevelFull;
  server->SetValue(absent, TValeur());
  server->GetLastError(&error);
  return error == kwz::kErrAccess ? kwz::kLevelReadOnly : kwz::kLevelModify;
}

void Lower(IFullDataServer* server, int32_t level, IMultiCommand* commands) {
  server->CollectLevelCommands(commands, level, false);
}

// The servers the input builds, and the list of commands that lowered some
// of them, undone at the end so that every one can be emptied and let go.
class Pool {
 public:
  explicit Pool(Bytes& in) : in_(in), setup_(Made<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand)) {
    const int count = 1 + in_.next() % 6;
    for (int i = 0; i < count; ++i) servers_.push_back(in_.next() % 2 == 0 ? NewMap() : NewArray());
    const int ops = in_.next() % 48;
    for (int op = 0; op < ops; ++op) Change(servers_[in_.next() % servers_.size()]);
    for (IFullDataServer* s : servers_) {
      const uint8_t level = in_.next() % 4;
      if (level < kwz::kLevelFull) Lower(s, level, setup_);
    }
    setup_->Execute();
  }
  ~Pool() {
    setup_->Undo();
    setup_->Release();
    for (IFullDataServer* s : servers_) s->Clear();  // lets servers holding each other go
    for (IFullDataServer* s : servers_) s->Release();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  IFullDataServer* Pick() { return servers_[in_.next() % servers_.size()]; }
  const std::vector<IFullDataServer*>& Servers() const { return servers_; }

  // Fills a server of any class with a few of the input's entries.
  void Fill(IFullDataServer* server) {
    const int ops = in_.next() % 6;
    for (int op = 0; op < ops; ++op) Change(server);
  }

 private:
  TValeur Value() {
    switch (in_.next() % 14) {
      case 1: return TValeur(in_.raw<int16_t>());
      case 2: return TValeur(in_.raw<uint16_t>());
      case 3: return TValeur(in_.raw<int32_t>());
      case 4: return TValeur(in_.raw<uint32_t>());
      case 5: return TValeur(in_.raw<float>());
      case 6: return TValeur(in_.raw<double>());
      case 7: {
        uint8_t raw[sizeof(long double)] = {};
        for (size_t i = 0; i < 10; ++i) raw[i] = in_.next();
        long double x;
        std::memcpy(&x, raw, sizeof x);
        return TValeur(x);
      }
      case 8: return TValeur(Text(in_.next() % 12).c_str());
      case 9: {
        const std::string bytes = Text(in_.next() % 6);
        return TValeur(bytes.data(), static_cast<uint32_t>(bytes.size()));
      }
      case 10: return TValeur(static_cast<const void*>(&in_), 0);  // a raw pointer
      case 11: return TValeur(static_cast<IUnknown*>(Pick()));     // shared, itself, another
      case 12: {
        auto* probe = new Probe;
        TValeur v(static_cast<IUnknown*>(probe));
        probe->Release();
        return v;
      }
      case 13: return TValeur(std::string(kMaxText - 1 + in_.next() % 3, 't').c_str());
      default: return TValeur();
    }
  }
  std::string Text(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>(in_.next() | 1);  // no NUL
    return text;
  }
  TCle Key() {
    if (in_.next() % 2 == 0) return TCle(static_cast<int32_t>(static_cast<int8_t>(in_.next())));
    return TCle(Text(1 + in_.next() % 3).c_str());
  }
  void Change(IFullDataServer* server) {
    const uint8_t op = in_.next();
    TValeur value = Value();
    if (!IsArray(server)) {
      if (op % 8 == 7) {
        server->Remove(Key());
      } else if (op % 8 == 6) {
        server->SetValue(Key(), value);
      } else {
        server->Add(Key(), value);
      }
      return;
    }
    auto* array = static_cast<IArrayDataServer*>(server);
    const TCle index(static_cast<int32_t>(in_.next() % 8) - 1);
    switch (op % 6) {
      case 0: array->PushFront(index, value); break;
      case 1: array->InsertBefore(index, value); break;
      case 2: array->InsertAfter(index, value); break;
      case 3: array->SetValue(index, value); break;
      default: array->PushBack(index, value); break;
    }
  }

  Bytes& in_;
  IMultiCommand* setup_;
  std::vector<IFullDataServer*> servers_;
};

// What reading `source`'s buffer into `target` must leave: the target's entries,
// then (when it takes new ones) the source's, as adding them one by one does.
IFullDataServer* Expected(IFullDataServer* target, IReadOnlyDataServer* source) {
  const bool array = IsArray(target);
  IFullDataServer* expected = array ? NewArray() : NewMap();
  const auto add = [&](const TCle& key, const TValeur& value) {
    expected->Add(array ? TCle(int32_t{-1}) : key.Composant(), value);
  };
  EachEntry(target, add);
  if (Level(target) == kwz::kLevelFull) EachEntry(source, add);
  return expected;
}

// The offset of the value code of top-level entry `k` in the buffer written
// for `source`.
size_t CodeOffset(IReadOnlyDataServer* source, int32_t k) {
  Measure measure;
  size_t at = 16 + 36;
  size_t offset = 0;
  int32_t i = 0;
  EachEntry(source, [&](const TCle& key, const TValeur& value) {
    if (i++ == k) offset = at + 1 + (key.GetType() == TCle::kTexte ? 2 + std::strlen(key.GetTexte()) : 4);
    at += measure.entry(key, value).bytes;
  });
  return offset;
}

// Whether `server` can be written, in a size this target handles.
bool Writable(IReadOnlyDataServer* server) {
  Measure measure;
  const Extent e = measure.of(server);
  return e.writable && e.entries < kMaxEntries && e.bytes < kMaxWritten;
}

void ReadBack(Pool& pool, Bytes& in, IFullDataServer* root, const std::vector<uint8_t>& buffer) {
  int32_t count = 0;
  root->GetCount(&count);
  std::set<IUnknown*> below;
  Below(root, below);
  // The buffer read into a new server of the written one's class gives the
  // same buffer again. That server stands for the written one from here on:
  // a read into the written one itself changes it.
  IFullDataServer* written = IsArray(root) ? NewArray() : NewMap();
  if (Read(written, buffer) != count) fuzz::Fail("a written buffer is refused or miscounted");
  if (Written(written) != buffer) fuzz::Fail("a written buffer reads back different");
  for (int round = 0; round < 4; ++round) {
    // A server of the written one's class or of the other, empty or filled
    // by the input, or one of the servers built (which no server below the
    // written one reaches).
    IFullDataServer* target = nullptr;
    const uint8_t choice = in.next() % 5;
    if (choice == 4) {
      target = pool.Pick();
      target->AddRef();
    } else {
      target = (choice % 2 == 0) == IsArray(root) ? NewArray() : NewMap();
      if (choice >= 2) pool.Fill(target);
    }
    if (below.count(target) != 0 || !Writable(target)) {
      target->Release();
      continue;
    }
    IFullDataServer* expected = Expected(target, written);
    const std::vector<uint8_t> before = Written(target);
    if (count > 0 && in.next() % 3 == 0) {
      // One value code made unknown: refused, the target as it was.
      std::vector<uint8_t> spoilt = buffer;
      const size_t at = CodeOffset(written, static_cast<int32_t>(in.next() % count));
      spoilt[at] = 0x7F;
      spoilt[at + 1] = 0x00;
      if (Read(target, spoilt) != -1) fuzz::Fail("a buffer with an unknown code is read");
      if (Written(target) != before) fuzz::Fail("a refused buffer changed its target");
    }
    if (Read(target, buffer) != count) fuzz::Fail("a written buffer is refused or miscounted");
    const std::vector<uint8_t> after = Written(target);
    if (after != Written(expected)) fuzz::Fail("a read leaves other than adding each entry");
    if (choice == 0 && after != buffer) fuzz::Fail("a written buffer reads back different");
    expected->Clear();
    expected->Release();
    if (choice != 4) target->Clear();
    target->Release();
  }
  written->Release();
}

// The levels of every server built, and of every server they hold.
std::map<IFullDataServer*, int32_t> Levels(const std::vector<IFullDataServer*>& servers) {
  std::set<IUnknown*> all(servers.begin(), servers.end());
  for (IFullDataServer* s : servers) Below(s, all);
  std::map<IFullDataServer*, int32_t> levels;
  for (IUnknown* object : all) {
    void* out = nullptr;
    object->QueryInterface(kwz::IID_IModifyDataServer, &out);
    if (out == nullptr) continue;
    auto* modify = static_cast<IModifyDataServer*>(static_cast<IUnknown*>(out));
    // Every server here is one of the library's: a map or an array, both full servers.
    levels[static_cast<IFullDataServer*>(modify)] = Level(static_cast<IFullDataServer*>(modify));
    modify->Release();
  }
  return levels;
}

void ExecuteAndUndo(Pool& pool, Bytes& in) {
  IMultiCommand* list = Made<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand);
  const int32_t level = in.next() % 3;
  std::set<IUnknown*> reached;
  const int collections = 1 + in.next() % 2;
  for (int i = 0; i < collections; ++i) {
    IFullDataServer* root = pool.Pick();
    const bool recursive = in.next() % 4 != 0;
    root->CollectLevelCommands(list, level, recursive);
    reached.insert(root);
    if (recursive) Below(root, reached);
  }
  const std::map<IFullDataServer*, int32_t> before = Levels(pool.Servers());
  std::map<IFullDataServer*, int32_t> lowered = before;
  for (auto& [server, l] : lowered) {
    if (reached.count(server) != 0) l = std::min(l, level);
  }
  for (int round = 0; round < 2; ++round) {
    if (round == 0) {
      list->Execute();
    } else {
      list->Redo();
    }
    if (Levels(pool.Servers()) != lowered) fuzz::Fail("executing the commands leaves a level other than asked");
    list->Undo();
    if (Levels(pool.Servers()) != before) fuzz::Fail("undoing the commands leaves a server at another level");
  }
  list->Release();
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  Pool pool(in);
  IFullDataServer* root = pool.Pick();
  Measure measure;
  const Extent extent = measure.of(root);
  if (!extent.writable) {
    std::vector<uint8_t> buffer(64, 0xEE);
    if (SerializeKwzbaseSize(root) != 0) fuzz::Fail("a server that cannot be written has a size");
    if (SerializeKwzbase(root, kTag, buffer.data()) != -1) fuzz::Fail("a server that cannot be written is written");
    if (buffer != std::vector<uint8_t>(64, 0xEE)) fuzz::Fail("a refused write touched the buffer");
  } else if (extent.entries < kMaxEntries && extent.bytes < kMaxWritten) {
    const std::vector<uint8_t> buffer = Written(root);
    if (buffer.size() != 16 + extent.bytes) fuzz::Fail("the buffer is not as long as the format gives");
    ReadBack(pool, in, root, buffer);
  }
  ExecuteAndUndo(pool, in);
}

// What the array and map servers share: reference counting, access level,
// name, last error, the forwarding of compound keys to nested servers and the
// collection of level commands.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "ref_counted.h"

namespace kwz {

template <typename I> struct IidOf;
template <> struct IidOf<IReadOnlyDataServer> { static const GUID& value() { return IID_IReadOnlyDataServer; } };
template <> struct IidOf<IModifyDataServer> { static const GUID& value() { return IID_IModifyDataServer; } };
template <> struct IidOf<IFullDataServer> { static const GUID& value() { return IID_IFullDataServer; } };
template <> struct IidOf<IArrayDataServer> { static const GUID& value() { return IID_IArrayDataServer; } };

// How deep forwarded calls may nest on this thread. The library's own
// forwarding goes down one server at a time without nesting; only servers of
// the caller's own that call back into the library's nest them (and could
// for ever, two such servers leading to each other).
constexpr int kMaxNesting = 64;

// Counts the nesting of forwarded calls on this thread.
class TNestingGuard {
 public:
  TNestingGuard() { ++depth(); }
  ~TNestingGuard() { --depth(); }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;
  static bool TooDeep() { return depth() > kMaxNesting; }

 private:
  static int& depth() {
    thread_local int d = 0;
    return d;
  }
};

// Adds to `commands` the level commands for `server` and, when recursive,
// for every server below it that answers IModifyDataServer (the library's
// own are walked here, one after the other; any other is asked itself), each
// once however often it is reached, and writes the trace line of every entry
// walked. Each server's last error is left as it was.
void CollectLevels(IModifyDataServer* server, IMultiCommand* commands, int32_t level, bool recursive);

// How an operation resolves its key.
enum class KeyUse {
  kEntry,      // reads or changes the entry the key names
  kInsertion,  // inserts; through a compound key, into the nested server its last component names
  kAppend,     // appends; into the nested server that even a one-component key names
};

template <typename Interface, typename Self>
class TDataServer : public TRefCounted<Interface, Self> {
 public:
  explicit TDataServer(int32_t level) : level_(level) {}

  int32_t GetAccessLevel() const { return level_; }
  void SetAccessLevel(int32_t level) { level_ = level; }

  int32_t GetLastError(int32_t* out) override {
    if (out != nullptr) *out = lastError_;
    return 0;
  }
  // Puts back a last error read earlier: a read that fills an empty server
  // in place and then fails leaves it as it was.
  void SetLastError(int32_t error) { lastError_ = error; }
  int32_t SetName(const char* name) override {
    std::memset(name_, 0, sizeof name_);
    // 32 characters at most, not necessarily ended by a NUL.
    if (name != nullptr) std::memcpy(name_, name, std::min(std::strlen(name), sizeof name_));
    lastError_ = kOk;
    return 0;
  }
  int32_t GetName(char* buffer, int32_t size) override {
    lastError_ = kOk;
    if (buffer == nullptr || size < 1) return 0;
    std::memset(buffer, 0, static_cast<size_t>(size));
    const size_t n = std::min<size_t>(static_cast<size_t>(size), sizeof name_);
    std::memcpy(buffer, name_, n);
    buffer[n - 1] = '\0';
    return 0;
  }

  // The empty value of the class, made on first use, whose address
  // GetValueRef gives for a missing entry.
  static const TValeur& SharedEmptyValue() {
    static const TValeur empty;
    return empty;
  }

  int32_t CollectLevelCommands(IMultiCommand* commands, int32_t level, bool recursive) override {
    return Answer([&] {
      CollectLevels(this, commands, level, recursive);
      return 0;
    });
  }

 protected:
  // Runs one operation of the interfaces: should memory run out on the way
  // (or a server of the caller's own that it goes through throw), the
  // server is as it was, `failed()` has run and the last error is
  // kErrFailed. Nothing is thrown.
  template <typename Operation, typename Failed>
  int32_t Answer(Operation operation, Failed failed) noexcept {
    try {
      return operation();
    } catch (...) {
      failed();
      lastError_ = kErrFailed;
      return 0;
    }
  }
  template <typename Operation>
  int32_t Answer(Operation operation) noexcept {
    return Answer(operation, [] {});
  }

  bool Allowed(int32_t needed) {
    if (level_ >= needed) return true;
    lastError_ = kErrAccess;
    return false;
  }
  void SetError(int32_t error) { lastError_ = error; }
  // One more reference on this server for the length of a call that lets go
  // of values, here or in a server its key leads to: what it lets go of may
  // be what holds this server.
  TInterfaceRef<IUnknown> Steady() {
    this->AddRef();
    return TInterfaceRef<IUnknown>(static_cast<IUnknown*>(this));
  }
  // The same for a read into the caller's value, when that value holds an
  // object: letting go of it may let go of this server (a read costs nothing
  // more otherwise).
  TInterfaceRef<IUnknown> SteadyWhileReadingInto(const TValeur* out) {
    if (out == nullptr || out->GetType() != TValeur::kInterface) return TInterfaceRef<IUnknown>();
    return Steady();
  }

  // Resolves every component of `key`, whatever server each lands on, and
  // runs `call(target, lastComponent)` on the server it ends on when that is
  // another server, copying its last error. Gives the component this server
  // acts on itself (the key when it is simple, unless it names a server to
  // append to; its last component when the resolution comes back to this
  // server and it answers the interface Op), or null when the call went
  // elsewhere or the resolution failed: then `fail()` has run and the last
  // error is `failError`.
  template <typename Op, typename Call, typename Fail>
  const TCle* Forwarded(const TCle& key, KeyUse use, int32_t failError, Call call, Fail fail) {
    if (key.GetSousCle() == nullptr && use != KeyUse::kAppend) return &key;
    const bool inserting = use != KeyUse::kEntry;
    TNestingGuard guard;
    TInterfaceRef<IReadOnlyDataServer> current;
    const TCle* component = &key;
    bool ok = !TNestingGuard::TooDeep();
    IReadOnlyDataServer* server = this;
    while (ok && component->GetSousCle() != nullptr) {
      const TCle part = component->Composant();
      bool exists = false;
      server->Exists(part, &exists);
      IUnknown* object = nullptr;
      const TValeur* value = nullptr;
      if (exists || inserting) server->GetValueRef(part, &value);
      if (value == nullptr || value->GetInterface(&object) != 0) {
        ok = false;
        break;
      }
      current = Query<IReadOnlyDataServer>(object, IID_IReadOnlyDataServer);
      if (!current) ok = false;
      server = current.get();
      component = component->GetSousCle();
    }
    if (ok && inserting) {
      // An insertion whose key names a nested server goes into that server.
      bool exists = false;
      server->Exists(*component, &exists);
      const TValeur* value = nullptr;
      IUnknown* object = nullptr;
      if (exists) server->GetValueRef(*component, &value);
      if (value != nullptr && value->GetInterface(&object) == 0) {
        current = Query<IReadOnlyDataServer>(object, IID_IReadOnlyDataServer);
        if (!current) ok = false;
        server = current.get();
      }
    }
    const bool itself = ok && server == static_cast<IReadOnlyDataServer*>(this);
    if (itself && component == &key) return component;  // a simple key of its own
    TInterfaceRef<Op> target;
    if (ok) target = Query<Op>(server, IidOf<Op>::value());
    // Come back to this server through its entries, it acts itself when it
    // answers the operation's interface, as any other target must.
    if (target && itself) return component;
    if (!target) {
      fail();
      lastError_ = failError;
      return nullptr;
    }
    call(target.get(), component->Composant());
    target->GetLastError(&lastError_);
    return nullptr;
  }

  char name_[32] = {};

 private:
  int32_t level_;
  int32_t lastError_ = kOk;
};

}  // namespace kwz

// The collection of level commands over a hierarchy of servers.
#include <cstdio>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "servers.h"

namespace kwz {
namespace {

// The servers one collection has been through, kept by the outermost call on
// this thread (a server of the caller's own may call back into the library's
// during the collection): a server reached again (held under two keys, or by
// itself) is collected and walked once.
class TCollection {
 public:
  TCollection() : outer_(current()) {
    if (outer_ == nullptr) current() = &visited_;
  }
  ~TCollection() {
    if (outer_ == nullptr) current() = nullptr;
  }
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  // Whether this collection meets `server` for the first time.
  static bool FirstVisit(const void* server) { return current()->insert(server).second; }

 private:
  static std::unordered_set<const void*>*& current() {
    thread_local std::unordered_set<const void*>* visited = nullptr;
    return visited;
  }
  std::unordered_set<const void*>* outer_;
  std::unordered_set<const void*> visited_;
};

// Runs `f` on `server` as the library's class it is; false when it is none.
template <typename F>
bool AsOwn(IModifyDataServer* server, F f) {
  if (auto* array = dynamic_cast<TArrayDataServerSTL*>(server)) {
    f(*array);
    return true;
  }
  if (auto* map = dynamic_cast<TFullDataServerSTL*>(server)) {
    f(*map);
    return true;
  }
  return false;
}

// The walk of one server's entries, held for its length.
struct Walk {
  TInterfaceRef<IModifyDataServer> server;
  int32_t lastError = 0;  // put back once the walk is over
  int32_t position = 0;
  int32_t end = 0;
  bool moved = true;  // the walk is at the entry to read next
};

class Collector {
 public:
  Collector(IMultiCommand* commands, int32_t level, bool recursive)
      : commands_(commands), level_(level), recursive_(recursive) {}

  // One of the library's servers: its command, then its entries, each
  // server below walked before the next entry, as a call per server would.
  void Run(IModifyDataServer* root) {
    enter(root);
    while (!walks_.empty()) {
      Walk& walk = walks_.back();
      IModifyDataServer* server = walk.server.get();
      if (!walk.moved) {
        server->NextPos(&walk.position);
        walk.moved = true;
      }
      if (walk.position == walk.end) {
        const int32_t lastError = walk.lastError;
        AsOwn(server, [lastError](auto& own) { own.SetLastError(lastError); });
        walks_.pop_back();
        continue;
      }
      TCle key;
      TValeur value;
      server->GetAt(&walk.position, &key, &value);
      walk.moved = false;
      std::printf("\ncle %s et valeur %s\n", TexteCle(key).c_str(), TexteValeur(value).c_str());
      IUnknown* object = nullptr;
      if (value.GetInterface(&object) != 0) continue;
      auto nested = Query<IModifyDataServer>(object, IID_IModifyDataServer);
      if (!nested) continue;
      if (!enter(nested.get())) nested->CollectLevelCommands(commands_, level_, true);
    }
  }

 private:
  // The command for one of the library's servers met for the first time and
  // the start of its walk; false when `server` is not the library's.
  bool enter(IModifyDataServer* server) {
    return AsOwn(server, [this, server](auto& own) {
      if (!TCollection::FirstVisit(server)) return;
      if (level_ < own.GetAccessLevel()) {
        using Server = std::remove_reference_t<decltype(own)>;
        ICommand* command = new TChangeFlagCommand<Server>(&own, level_);
        if (commands_ != nullptr) commands_->Add(command);
        command->Release();
      }
      if (!recursive_) return;
      Walk walk;
      server->AddRef();
      walk.server = TInterfaceRef<IModifyDataServer>(server);
      server->GetLastError(&walk.lastError);
      server->GetFirstPos(&walk.position);
      server->GetEndPos(&walk.end);
      walks_.push_back(std::move(walk));
    });
  }

  IMultiCommand* commands_;
  int32_t level_;
  bool recursive_;
  std::vector<Walk> walks_;  // the servers being walked, the deepest last
};

}  // namespace

void CollectLevels(IModifyDataServer* server, IMultiCommand* commands, int32_t level, bool recursive) {
  const TCollection collection;
  Collector(commands, level, recursive).Run(server);
}

}  // namespace kwz

#include "registry_tree.h"

#include "registry_log.h"
#include "suite/address_sanitizer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace ywn {
namespace {

Tree* g_tree = nullptr;
bool g_valueSelected = true;

// Keys are made in slabs that are kept for the keys made next: a tree that
// loses many keys and gains as many again (a profile removed and imported
// anew, a registry torn down and built again) reuses the same memory instead
// of asking the system for fresh pages each time. The slabs hold at most as
// many keys as ever lived at once.
// Under AddressSanitizer every key is a plain allocation, so that a use after
// the end of a key is still caught.
class KeyStore {
 public:
  void* Take() {
#if SUITE_ADDRESS_SANITIZER
    return ::operator new(sizeof(Key));
#else
    if (!free_) Refill();
    Slot* slot = free_;
    free_ = slot->next;
    return slot;
#endif
  }
  void Give(void* storage) {
#if SUITE_ADDRESS_SANITIZER
    ::operator delete(storage);
#else
    auto* slot = static_cast<Slot*>(storage);
    slot->next = free_;
    free_ = slot;
#endif
  }

 private:
  union Slot {
    Slot* next;
    alignas(Key) unsigned char bytes[sizeof(Key)];
  };
  static constexpr size_t kSlab = 256;

  void Refill() {
    slabs_.push_back(std::unique_ptr<Slot[]>(new Slot[kSlab]));  // left unfilled: each key is built in its slot
    Slot* slab = slabs_.back().get();
    for (size_t i = kSlab; i-- > 0;) {
      slab[i].next = free_;
      free_ = &slab[i];
    }
  }

  std::vector<std::unique_ptr<Slot[]>> slabs_;
  Slot* free_ = nullptr;
};

KeyStore& Store() {
  static KeyStore* store = new KeyStore();  // never destroyed: keys may outlive static destruction order
  return *store;
}

// The lines of keys made and destroyed; a line that cannot be made (memory
// running out) is dropped.
void LogCreation(const Key& key) noexcept {
  if (!DebugEnabled()) return;
  try {
    if (key.name.empty()) {
      LogDebug("Création d'une clé <vide> car non définie", LOG4CXX_LOCATION);
    } else {
      LogDebug("Création de la clé : " + key.name, LOG4CXX_LOCATION);
    }
  } catch (...) {
  }
}

void LogDestruction(const Key& key) noexcept {
  if (!DebugEnabled()) return;
  try {
    if (key.name.empty()) {
      LogDebug("Destruction de la clé : <vide> car non définie", LOG4CXX_LOCATION);
      return;
    }
    std::string line = "Destruction de la clé :  " + key.name;
    if (key.openCount > 0) {
      line += " =>  compteur de référence à " + std::to_string(key.openCount) + " au lieu de 0.";
    }
    LogDebug(line, LOG4CXX_LOCATION);
  } catch (...) {
  }
}

}  // namespace

Tree* CurrentTree() { return g_tree; }
void SetCurrentTree(Tree* tree) { g_tree = tree; }
bool ValueSelected() { return g_valueSelected; }
void SelectValueSlot(bool value) { g_valueSelected = value; }

Tree::Tree() {
  root_ = NewKey("ROOT_ELEMENT");
  try {
    ReserveHandles(5);
    ReserveChildren(root_, 4);
    Open(root_);
    for (const char* name : {"DN_APPLICATION", "DN_USER", "DN_DATA", "DN_SETUP"}) {
      Key* domain = NewKey(name);
      LinkChild(root_, nullptr, domain);
      Open(domain);
    }
  } catch (...) {
    DestroySubtree(root_, [](Key*) {});  // no memory for the tree: nothing of it is left
    throw;
  }
}

Tree::~Tree() {
  for (int32_t handle : {DN_APPLICATION_HANDLE, DN_USER_HANDLE, DN_DATA_HANDLE, DN_SETUP_HANDLE}) {
    if (Key* key = KeyOf(handle)) Close(key);
  }
  if (root_->handle >= 0) Close(root_);
  Destroy(root_);
  handles_.clear();
}

int32_t Tree::Open(Key* key) {
  if (key->handle < 0) {
    // The lowest free number, searched from the lowest that may be free: a
    // key opened while others stay open (a walk down a tree) takes the next
    // number at once.
    size_t number = firstFree_;
    while (number < handles_.size() && handles_[number]) ++number;
    if (number == handles_.size()) handles_.push_back(nullptr);
    handles_[number] = key;
    key->handle = static_cast<int32_t>(number);
    firstFree_ = number + 1;
  }
  ++key->openCount;
  return key->handle;
}

void Tree::Release(int32_t handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= handles_.size()) return;
  handles_[static_cast<size_t>(handle)] = nullptr;
  while (!handles_.empty() && !handles_.back()) handles_.pop_back();
  firstFree_ = std::min({firstFree_, static_cast<size_t>(handle), handles_.size()});
}

void Tree::Close(Key* key) {
  if (key->openCount > 0) --key->openCount;
  if (key->openCount == 0 && key->handle >= 0) {
    Release(key->handle);
    key->handle = -1;
  }
}

void Tree::MoveHandle(Key* from, Key* to) {
  to->handle = from->handle;
  to->openCount = from->openCount;
  if (to->handle >= 0) handles_[static_cast<size_t>(to->handle)] = to;
  from->handle = -1;
  from->openCount = 0;
}

Key* MakeKey(std::string name) {
  void* storage = Store().Take();
  try {
    return new (storage) Key(std::move(name));
  } catch (...) {
    Store().Give(storage);
    throw;
  }
}

void FreeKey(Key* key) {
  key->~Key();
  Store().Give(key);
}

Key* Tree::NewKey(std::string name) {
  Key* key = MakeKey(std::move(name));
  LogCreation(*key);
  return key;
}

void Tree::LogNewKey(const Key& key) noexcept { LogCreation(key); }

void Tree::Remove(Key* key) {
  Unlink(key);
  Destroy(key);
}

void Tree::Destroy(Key* key) {
  DestroySubtree(key, [this](Key* dying) {
    LogDestruction(*dying);
    if (dying->handle >= 0) Release(dying->handle);
    dying->handle = -1;
  });
}

}  // namespace ywn

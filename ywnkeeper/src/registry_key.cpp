#include "registry_key.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <utility>

#include "suite/address_sanitizer.h"

namespace ywn {
namespace {

// True when sibling `a` comes before sibling `b`.
bool ComesBefore(const Key* a, const Key* b) {
  for (const Key* k = a->next; k; k = k->next) {
    if (k == b) return true;
  }
  return false;
}

void IndexAdd(Key* parent, Key* key) {
  if (key->name.empty()) return;
  if (!parent->children) parent->children = std::make_unique<ChildIndex>();
  NameRun& run = parent->children->FindOrAdd(key->name, NameHash(key->name), key);
  if (run.count++ == 0) return;
  // A key right after one of the same name (a new item of a list) is never the first.
  if (key->prev && SameName(key->prev->name, key->name)) return;
  if (ComesBefore(key, run.first)) run.first = key;
}

// Called while `key` is still linked, so that the next key of that name can be found.
void IndexRemove(Key* parent, Key* key) {
  if (key->name.empty() || !parent->children) return;
  NameRun* run = parent->children->Find(key->name, NameHash(key->name));
  if (!run) return;
  if (--run->count == 0) {
    parent->children->Erase(run);
    return;
  }
  if (run->first != key) return;
  for (Key* k = key->next; k; k = k->next) {
    if (SameName(k->name, key->name)) {
      run->first = k;
      return;
    }
  }
}

}  // namespace

uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;  // FNV-1a over the folded bytes
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(FoldChar(c))) * 16777619u;
  // Spread every bit over the low ones, which choose the slot.
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// A table of a huge page and more asks for huge pages: a lookup lands on a
// slot anywhere in it, and with small pages nearly every lookup in a big table
// would also miss the address translation cache.
void* NewTable(size_t bytes) {
  if (bytes < kHugePage) return std::aligned_alloc(64, (bytes + 63) / 64 * 64);
  // A whole multiple of the alignment, as aligned_alloc wants.
  void* storage = std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage);
  if (storage) ::madvise(storage, bytes, MADV_HUGEPAGE);  // a hint: without it the table still works
  return storage;
}

// Large tables are kept when freed, one of each size, for the next table of
// that size: a fresh table is pages the system must clear first, which costs
// more than filling the table, and a key of many children removed and
// imported anew (a profile read again) would pay for them every time. At most
// one table of each size is kept, so never more than twice the largest.
// Under AddressSanitizer every table is freed, so that a use after the end of
// a table is still caught; the store of kept tables exists only in the other
// builds.
class LargeTables {
 public:
  void* Take(size_t bytes) {
#if !SUITE_ADDRESS_SANITIZER
    if (Kept(bytes)) {
      if (void*& kept = kept_[SizeClass(bytes)]) return std::exchange(kept, nullptr);
    }
#endif
    return NewTable(bytes);
  }
  void Give(void* storage, [[maybe_unused]] size_t bytes) {
#if !SUITE_ADDRESS_SANITIZER
    if (Kept(bytes)) {
      void*& kept = kept_[SizeClass(bytes)];
      if (!kept) {
        kept = storage;
        return;
      }
    }
#endif
    std::free(storage);
  }

#if !SUITE_ADDRESS_SANITIZER
 private:
  // From this size the allocator hands out a table as fresh pages.
  static constexpr size_t kLargeTable = size_t{64} << 10;
  // Tables grow by doubling: the sizes of large ones are powers of two, one per class.
  static bool Kept(size_t bytes) { return bytes >= kLargeTable && (bytes & (bytes - 1)) == 0; }
  static size_t SizeClass(size_t bytes) { return static_cast<size_t>(__builtin_ctzll(bytes)); }

  std::array<void*, 64> kept_{};
#endif
};

LargeTables& Tables() {
  static LargeTables* tables = new LargeTables();  // never destroyed: tables may outlive static destruction order
  return *tables;
}

}  // namespace

RunSlots::RunSlots(size_t count) : size_(count) {
  void* storage = Tables().Take(count * sizeof(NameRun));
  if (!storage) throw std::bad_alloc();
  data_ = static_cast<NameRun*>(storage);
  for (size_t i = 0; i < count; ++i) new (data_ + i) NameRun();
}

RunSlots::~RunSlots() {
  if (data_) Tables().Give(data_, size_ * sizeof(NameRun));
}

NameRun* ChildIndex::Find(std::string_view name, uint32_t hash) {
  if (slots_.empty()) return nullptr;
  for (size_t i = hash & Mask();; i = (i + 1) & Mask()) {
    NameRun& slot = slots_[i];
    if (!slot.first) return nullptr;
    if (slot.hash == hash && SameName(slot.first->name, name)) return &slot;
  }
}

NameRun& ChildIndex::Enter(Key* key, uint32_t hash) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  size_t i = hash & Mask();
  for (; slots_[i].first; i = (i + 1) & Mask()) {
    // The names are compared only when the hashes agree.
    if (slots_[i].hash == hash && SameName(slots_[i].first->name, key->name)) return slots_[i];
  }
  ++used_;
  slots_[i] = NameRun{key, 0, hash};
  return slots_[i];
}

NameRun& ChildIndex::FindOrAdd(std::string_view name, uint32_t hash, Key* key) {
  if (NameRun* run = Find(name, hash)) return *run;
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  size_t i = hash & Mask();
  while (slots_[i].first) i = (i + 1) & Mask();
  ++used_;
  slots_[i] = NameRun{key, 0, hash};
  return slots_[i];
}

void ChildIndex::Erase(NameRun* run) {
  // Backward-shift deletion: later slots of the same probe chain move up.
  size_t hole = static_cast<size_t>(run - slots_.data());
  slots_[hole] = NameRun{};
  --used_;
  for (size_t i = (hole + 1) & Mask(); slots_[i].first; i = (i + 1) & Mask()) {
    const size_t home = slots_[i].hash & Mask();
    // The slot may fill the hole when its home is not within (hole, i].
    const bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
    if (movable) {
      slots_[hole] = slots_[i];
      slots_[i] = NameRun{};
      hole = i;
    }
  }
}

void ChildIndex::Reserve(size_t names) {
  size_t slots = slots_.empty() ? 8 : slots_.size();
  while ((used_ + names) * 2 > slots) slots *= 2;
  if (slots != slots_.size()) Rehash(slots);
}

void ChildIndex::Rehash(size_t slots) {
  RunSlots old(slots);
  old.swap(slots_);
  for (const NameRun& run : old) {
    if (!run.first) continue;
    size_t i = run.hash & Mask();
    while (slots_[i].first) i = (i + 1) & Mask();
    slots_[i] = run;
  }
}

void ReserveChildren(Key* parent, size_t children) {
  if (!parent->children) parent->children = std::make_unique<ChildIndex>();
  parent->children->Reserve(children);
}

Key* FindIndexedChild(const Key& parent, std::string_view name) {
  NameRun* run = parent.children->Find(name, NameHash(name));
  return run ? run->first : nullptr;
}

namespace {

// The sibling links alone, without the parent's name index.
void Link(Key* parent, Key* before, Key* key) {
  key->parent = parent;
  key->next = before;
  key->prev = before ? before->prev : parent->lastChild;
  if (key->prev) {
    key->prev->next = key;
  } else {
    parent->firstChild = key;
  }
  if (before) {
    before->prev = key;
  } else {
    parent->lastChild = key;
  }
  ++parent->childCount;
}

void Detach(Key* key) {
  Key* parent = key->parent;
  --parent->childCount;
  if (key->prev) {
    key->prev->next = key->next;
  } else {
    parent->firstChild = key->next;
  }
  if (key->next) {
    key->next->prev = key->prev;
  } else {
    parent->lastChild = key->prev;
  }
  key->parent = key->next = key->prev = nullptr;
}

}  // namespace

void LinkChild(Key* parent, Key* before, Key* key) {
  Link(parent, before, key);
  IndexAdd(parent, key);
}

void AppendChildUnindexed(Key* parent, Key* key) { Link(parent, nullptr, key); }

void RunStack::Push(Key* key, uint32_t hash) {
  if (size_ == slots_.size()) {
    RunSlots larger(slots_.empty() ? 64 : slots_.size() * 2);
    std::copy(slots_.begin(), slots_.end(), larger.data());
    slots_.swap(larger);
  }
  slots_[size_++] = NameRun{key, 0, hash};
}

void IndexChildren(Key* parent, const NameRun* children, size_t count) {
  if (count == 0) return;
  auto index = std::make_unique<ChildIndex>();
  index->Reserve(count);  // nothing below allocates
  // Each name lands anywhere in the index: the slot of a child some places
  // ahead is brought into the cache early. A child itself is read only when
  // a name of the same hash was met before.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < std::min(count, kAhead); ++i) index->Prefetch(children[i].hash);
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) index->Prefetch(children[i + kAhead].hash);
    Key* child = children[i].first;
    NameRun& run = index->Enter(child, children[i].hash);
    if (run.count++ == 0) continue;
    // A later child of a name already met: an item at the end of that name's list.
    Key* head = run.first->head;
    if (head->tail->next != child) {
      Detach(child);
      Link(parent, head->tail->next, child);
    }
    if (child->name != head->name) child->name.assign(head->name);  // the same length: no allocation
    child->head = head;
    head->tail = child;
    head->position = head->itemCount++;
  }
  parent->children = std::move(index);
}

void Unlink(Key* key) {
  Key* parent = key->parent;
  if (!parent) return;
  // A list or a lone key leaves: the child domains from its place on move.
  if (key->head == key && parent->positions) {
    Positions& domains = parent->positions->domains;
    if (domains.Holds(key->domainSlot, key)) domains.DropFrom(key->domainSlot);
  }
  IndexRemove(parent, key);
  Detach(key);
}

void Rename(Key* key, std::string name) {
  if (key->parent) IndexRemove(key->parent, key);
  key->name = std::move(name);
  if (key->parent) IndexAdd(key->parent, key);
}

namespace {

KeyPositions& PositionsOf(Key* key) {
  if (!key->positions) key->positions = std::make_unique<KeyPositions>();
  return *key->positions;
}

Key* NextItem(Key* item) { return item->next; }
void KeepItem(Key*, int32_t) {}
void KeepDomain(Key* domain, int32_t slot) { domain->domainSlot = slot; }

// `successor`, an item of the list headed by `head`, becomes its head with
// `count` items: it takes the list's position, its last item and its place
// among the kept child domains of the parent, and every item records it.
void HandOver(Key* head, Key* successor, int32_t count) {
  successor->itemCount = count;
  successor->position = head->position;
  successor->tail = head->tail;
  head->itemCount = 1;
  head->position = 0;
  head->tail = head;
  if (head->positions) head->positions->items.Clear();
  Key* parent = head->parent;
  if (parent->positions && parent->positions->domains.Holds(head->domainSlot, head)) {
    parent->positions->domains.Replace(head->domainSlot, successor);
    successor->domainSlot = head->domainSlot;
  }
  Key* item = successor;
  for (int32_t i = 0; i < count && item; ++i, item = item->next) item->head = successor;
}

}  // namespace

Key* ItemAt(Key* head, int32_t index) {
  if (index < 0 || index >= head->itemCount) return nullptr;
  if (index == 0) return head;
  return PositionsOf(head).items.At(index, head, NextItem, KeepItem);
}

void AppendItem(Key* head, Key* item) {
  LinkChild(head->parent, head->tail->next, item);
  item->head = head;
  head->tail = item;
  ++head->itemCount;
}

Key* LinkItemAt(Key* head, int32_t index, Key* item) {
  LinkChild(head->parent, ItemAt(head, index), item);
  if (index == 0) {
    HandOver(head, item, head->itemCount + 1);
    return item;
  }
  item->head = head;
  ++head->itemCount;
  head->positions->items.DropFrom(index);  // kept since the item at the index was asked for
  return head;
}

Key* TakeItemAt(Key* head, int32_t index) {
  if (index == 0) {
    Key* second = head->next;
    HandOver(head, second, head->itemCount - 1);
    return second;
  }
  Key* item = ItemAt(head, index);
  if (head->tail == item) head->tail = item->prev;
  --head->itemCount;
  head->positions->items.DropFrom(index);
  return head;
}

Key* CurrentItem(Key* head) { return ItemAt(head, head->position); }

Key* NextChildDomain(Key* child) {
  Key* last = LastItem(child->head);
  return last ? last->next : nullptr;
}

Key* ChildDomainAt(Key* parent, int32_t index) {
  if (index < 0 || !parent->firstChild) return nullptr;
  if (index == 0) return parent->firstChild;
  return PositionsOf(parent).domains.At(index, parent->firstChild, NextChildDomain, KeepDomain);
}

}  // namespace ywn

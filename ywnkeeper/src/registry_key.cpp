#include "registry_key.h"

namespace ywn {
namespace {

char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
  auto [it, inserted] = parent->children->try_emplace(FoldName(key->name), NameRun{key, 1});
  if (inserted) return;
  NameRun& run = it->second;
  ++run.count;
  // A key right after one of the same name (a new item of a list) is never the first.
  if (key->prev && SameName(key->prev->name, key->name)) return;
  if (ComesBefore(key, run.first)) run.first = key;
}

// Called while `key` is still linked, so that the next key of that name can be found.
void IndexRemove(Key* parent, Key* key) {
  if (key->name.empty() || !parent->children) return;
  auto it = parent->children->find(FoldName(key->name));
  if (it == parent->children->end()) return;
  NameRun& run = it->second;
  if (--run.count == 0) {
    parent->children->erase(it);
    return;
  }
  if (run.first != key) return;
  for (Key* k = key->next; k; k = k->next) {
    if (SameName(k->name, key->name)) {
      run.first = k;
      return;
    }
  }
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

Key* FindChild(const Key& parent, std::string_view name) {
  if (name.empty() || !parent.children) return nullptr;
  auto it = parent.children->find(FoldName(name));
  return it == parent.children->end() ? nullptr : it->second.first;
}

void LinkChild(Key* parent, Key* before, Key* key) {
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
  IndexAdd(parent, key);
}

void Unlink(Key* key) {
  Key* parent = key->parent;
  if (!parent) return;
  IndexRemove(parent, key);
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

void Rename(Key* key, std::string name) {
  if (key->parent) IndexRemove(key->parent, key);
  key->name = std::move(name);
  if (key->parent) IndexAdd(key->parent, key);
}

Key* ItemAt(Key* head, int32_t index) {
  if (index < 0 || index >= head->itemCount) return nullptr;
  Key* item = head;
  for (int32_t i = 0; i < index && item; ++i) item = item->next;
  return item;
}

void AppendItem(Key* head, Key* item) {
  LinkChild(head->parent, head->tail->next, item);
  item->head = head;
  head->tail = item;
  ++head->itemCount;
}

Key* CurrentItem(Key* head) { return ItemAt(head, head->position); }

Key* NextChildDomain(Key* child) {
  Key* last = LastItem(child->head);
  return last ? last->next : nullptr;
}

}  // namespace ywn

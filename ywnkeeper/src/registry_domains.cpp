// Opening, creating, closing, naming, renaming and removing keys; the
// first-error slot and the value-selection mode.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data_registry_impl.h"
#include "registry_log.h"

namespace ywn {
namespace {

// True when a key of the subtree of any item of the list headed by `head`
// (the items themselves excepted) is open.
bool OpenKeyBelow(Key* head) {
  Key* item = head;
  // Items of a list and siblings are chained by the same `next`, so the count is what stops the
  // scan before it runs on into the sibling after the last item.
  for (int32_t i = 0; i < head->itemCount && item; ++i, item = item->next) {
    bool open = false;
    // The visitor cannot stop a subtree walk, so the flag is accumulated; it ends the scan between
    // one child's subtree and the next.
    for (Key* child = item->firstChild; child && !open; child = child->next) {
      ForEachInSubtree(child, [&open](Key* key, int) { open = open || key->openCount > 0; });
    }
    if (open) return true;
  }
  return false;
}

}  // namespace

// Components are short: a plain scan beats a library search here.
std::string_view NextComponent(std::string_view& rest) {
  // Slashes in front are skipped, so repeated or trailing ones make no empty component. "a//b/"
  // gives "a", then "b", then an empty view, which tells callers that the path is used up. The
  // views point into the caller's text and last no longer than it does.
  const char* at = rest.data();
  const char* const end = at + rest.size();
  while (at != end && *at == '/') ++at;
  const char* stop = at;
  while (stop != end && *stop != '/') ++stop;
  rest = std::string_view(stop, static_cast<size_t>(end - stop));
  return std::string_view(at, static_cast<size_t>(stop - at));
}

// Slashes alone do not count: "//" holds no component and is treated like an empty path.
bool MoreComponents(std::string_view rest) {
  for (char c : rest) {
    if (c != '/') return true;
  }
  return false;
}

// Follows `path` from the handle's key without changing the tree. On YWN_OK `reached` is the key
// named; on YWN_KEY_MISSING it is the deepest key that exists and `missing` is the rest of the
// path, which KeysApart can build from. On other codes `reached` stays null. `target->handleKey`
// is filled in whenever the handle is good, so that callers can name it in their reports.
int32_t CDataRegistry::Walk(int32_t handle, const char* path, Target* target, Key** reached,
                            std::string_view* missing) {
  Tree* tree = CurrentTree();
  target->handleKey = tree ? tree->KeyOf(handle) : nullptr;
  target->key = nullptr;
  *reached = nullptr;
  *missing = std::string_view();
  if (!target->handleKey) return YWN_BAD_HANDLE;
  std::string_view rest = PathText(path);
  // An empty path stops at the handle's own key before its current item is asked for, so it
  // succeeds even when there is no such item. Callers that need the item check for it themselves.
  if (!MoreComponents(rest)) {
    *reached = target->handleKey;
    return YWN_OK;
  }
  // The descent starts from the current item of the handle's list, so the same path can lead to
  // different keys as that list's position moves.
  Key* key = CurrentItem(target->handleKey);
  if (!key) return YWN_BAD_INDEX;
  for (;;) {
    // Kept from before the split, so that the component not found is part of what is missing. With
    // "a/b/c" where only "a" exists, `reached` is "a" and `missing` is "/b/c".
    const std::string_view before = rest;
    const std::string_view part = NextComponent(rest);
    if (part.empty()) break;
    Key* child = FindChild(*key, part);
    if (!child) {
      *reached = key;
      *missing = before;
      return YWN_KEY_MISSING;
    }
    // A list may end a path but not be passed through, since the path does not say which item to
    // go on from. A trailing slash after the list is accepted.
    if (child->HeadsList() && MoreComponents(rest)) return YWN_THROUGH_LIST;
    key = child;
  }
  *reached = key;
  return YWN_OK;
}

// Only looks up: the effect on the key's list waits for Target::Open(). Operations with steps that
// may still fail use this rather than Locate, and call Open() once those steps are behind them.
int32_t CDataRegistry::Find(int32_t handle, const char* path, Target* target) {
  Key* reached = nullptr;
  std::string_view missing;
  const int32_t code = Walk(handle, path, target, &reached, &missing);
  if (code != YWN_OK) return code;
  target->key = reached;
  // Set only when the path led away from the handle's key. An empty path leaves it false, so
  // working through a handle does not disturb the position of its own list.
  target->resetPending = reached != target->handleKey;
  return YWN_OK;
}

int32_t CDataRegistry::Locate(int32_t handle, const char* path, Target* target) {
  const int32_t code = Find(handle, path, target);
  if (code == YWN_OK) target->Open();
  return code;
}

int32_t CDataRegistry::LocateLogged(const char* operation, int32_t handle, const char* path,
                                    Target* target) {
  const int32_t code = Locate(handle, path, target);
  return YWN_REPORT(code, operation, target->handleKey, PathText(path));
}

// Builds the missing components as a chain outside the tree: "x/y" gives a root "x" with "y" as
// its only child. Nothing shows in the tree until Place().
KeysApart::KeysApart(std::string_view missing) {
  try {
    Key* last = nullptr;
    for (std::string_view part = NextComponent(missing); !part.empty(); part = NextComponent(missing)) {
      // Room is made before the next key exists. Were it made afterwards, a failed allocation
      // would lose a key that nothing owns yet.
      if (last) ReserveChildren(last, 1);
      Key* made = MakeKey(std::string(part));
      if (last) {
        LinkChild(last, nullptr, made);  // room made: nothing allocated
      } else {
        root_ = made;
      }
      last = made;
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the part of the chain
    // already built is dropped here.
    if (root_) DestroySubtree(root_, [](Key*) {});
    throw;
  }
}

KeysApart::~KeysApart() {
  // `root_` is still set only when the keys were not placed, so any early return or exception
  // drops them.
  if (root_) DestroySubtree(root_, [](Key*) {});
}

// Each key of the chain has at most one child, so following `lastChild` ends at the key of the
// path's last component.
Key* KeysApart::Last() const {
  Key* key = root_;
  while (key && key->lastChild) key = key->lastChild;
  return key;
}

// Being noexcept, this relies on MakeRoomUnder() having been called first. The root is given up
// before linking, so that the destructor cannot destroy keys the tree now holds.
void KeysApart::Place() noexcept {
  Key* root = std::exchange(root_, nullptr);
  LinkChild(under_, nullptr, root);  // room made: nothing allocated
  ForEachInSubtree(root, [](Key* key, int) { Tree::LogNewKey(*key); });
}

// Prepares the new keys but leaves the tree alone: they stay in `made` until the caller calls
// Place(), and `target->key` points to the last of them meanwhile. A path that already exists is
// an error here, unlike in LocateOrCreate.
int32_t CDataRegistry::CreatePath(int32_t handle, const char* path, Target* target, std::optional<KeysApart>* made) {
  Key* reached = nullptr;
  std::string_view missing;
  int32_t code = Walk(handle, path, target, &reached, &missing);
  if (code == YWN_OK) {
    // An empty path names the handle's own key, which exists; so does a full path.
    if (!CurrentItem(target->handleKey)) return YWN_BAD_INDEX;
    return YWN_KEY_EXISTS;
  }
  if (code != YWN_KEY_MISSING) return code;
  made->emplace(missing);
  (*made)->MakeRoomUnder(reached);
  target->key = (*made)->Last();
  target->resetPending = false;
  return YWN_OK;
}

int32_t CDataRegistry::LocateOrCreate(const char* operation, int32_t handle, const char* path, Target* target,
                                      std::optional<KeysApart>* made) {
  Key* reached = nullptr;
  std::string_view missing;
  int32_t code = Walk(handle, path, target, &reached, &missing);
  if (code == YWN_OK) {
    target->key = reached;
    target->resetPending = reached != target->handleKey;
    return YWN_OK;
  }
  if (code == YWN_KEY_MISSING) {
    // Made before anything is logged: memory running out leaves no line.
    made->emplace(missing);
    (*made)->MakeRoomUnder(reached);
  }
  // The failed open is logged as such, without counting as the first error.
  const int32_t before = FirstError();
  YWN_REPORT(code, "OpenDomain", target->handleKey, PathText(path));
  SetFirstError(before);
  // A missing key ends as a success, its replacement waiting in `made` for the caller to place.
  // Any other code is reported a second time below, under the caller's own operation and without
  // putting the first-error slot back.
  if (code == YWN_KEY_MISSING) {
    target->key = (*made)->Last();
    target->resetPending = false;
    code = YWN_OK;
  }
  return YWN_REPORT(code, operation, target->handleKey, PathText(path));
}

int32_t CDataRegistry::HeadOf(const char* operation, int32_t handle, Key** head) {
  Tree* tree = CurrentTree();
  *head = tree ? tree->KeyOf(handle) : nullptr;
  if (*head) return YWN_OK;
  // There is no key to name in the report, so the handle itself is given as text.
  return YWN_REPORT(YWN_BAD_HANDLE, operation, nullptr, HandleText(handle));
}

int32_t CDataRegistry::CreateDomain(int32_t handle, const char* path, int32_t* newHandle) {
  return Answer("CreateDomain", [&]() -> int32_t {
    // Set before anything can fail, so that every error leaves the caller with -1 rather than an
    // old handle.
    if (newHandle) *newHandle = -1;
    Target target;
    std::optional<KeysApart> made;
    const int32_t code = CreatePath(handle, path, &target, &made);
    if (code != YWN_OK) return YWN_REPORT(code, "CreateDomain", target.handleKey, PathText(path));
    Tree* tree = CurrentTree();
    // The handle's room is reserved while the new keys are still apart. If it fails, `made` drops
    // them and the tree is unchanged.
    tree->ReserveHandles(1);
    made->Place();
    const int32_t opened = tree->Open(target.key);
    if (newHandle) *newHandle = opened;
    return YWN_OK;
  });
}

int32_t CDataRegistry::OpenDomain(int32_t handle, const char* path, int32_t* newHandle) {
  return Answer("OpenDomain", [&]() -> int32_t {
    if (newHandle) *newHandle = -1;
    Target target;
    const int32_t code = Find(handle, path, &target);
    if (code != YWN_OK) return YWN_REPORT(code, "OpenDomain", target.handleKey, PathText(path));
    Tree* tree = CurrentTree();
    // Reserved before Open(), so that running out of memory here does not move the key's list.
    tree->ReserveHandles(1);
    target.Open();
    const int32_t opened = tree->Open(target.key);
    if (newHandle) *newHandle = opened;
    return YWN_OK;
  });
}

int32_t CDataRegistry::CloseDomain(int32_t handle) {
  return Answer("CloseDomain", [&]() -> int32_t {
    Key* key = nullptr;
    const int32_t code = HeadOf("CloseDomain", handle, &key);
    if (code != YWN_OK) return code;
    CurrentTree()->Close(key);
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDomainName(int32_t handle, char* name) {
  return Answer("GetDomainName", [&]() -> int32_t {
    if (name) *name = '\0';
    Key* key = nullptr;
    const int32_t code = HeadOf("GetDomainName", handle, &key);
    if (code != YWN_OK || !name) return code;
    // Copies the terminator too. The buffer must hold at least the size GetDomainNameSize gives,
    // as this form has no capacity to check against.
    std::memcpy(name, key->name.c_str(), key->name.size() + 1);
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDomainName(int32_t handle, char* name, int32_t capacity) {
  return Answer("GetDomainName", [&]() -> int32_t {
    if (name && capacity > 0) *name = '\0';
    Key* key = nullptr;
    const int32_t code = HeadOf("GetDomainName", handle, &key);
    if (code != YWN_OK) return code;
    if (!name || capacity <= 0) return YWN_REPORT(YWN_FAILED, "GetDomainName", key, "");
    // The capacity is at least 1 here, so the subtraction cannot wrap. With "Paris" and a capacity
    // of 4, "Par" and the terminator are written and YWN_FAILED is returned; a capacity of 6 takes
    // the whole name.
    const size_t copied = std::min(key->name.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(name, key->name.data(), copied);
    name[copied] = '\0';
    if (copied < key->name.size()) return YWN_REPORT(YWN_FAILED, "GetDomainName", key, "");
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDomainNameSize(int32_t handle, int32_t* size) {
  return Answer("GetDomainNameSize", [&]() -> int32_t {
    if (size) *size = 0;
    Key* key = nullptr;
    const int32_t code = HeadOf("GetDomainNameSize", handle, &key);
    // Counts the terminator: 6 for "Paris", and 1 for a key without a name.
    if (code == YWN_OK && size) *size = static_cast<int32_t>(key->name.size() + 1);
    return code;
  });
}

int32_t CDataRegistry::ExistKey(int32_t handle, const char* path) {
  return Answer("ExistKey", [&]() -> int32_t {
    Target target;
    // A missing key is reported twice, as the failed open and then as ExistKey; the import logs
    // the same pair for the keys it makes. A key that exists is opened as by any Locate.
    const int32_t code = LocateLogged("OpenDomain", handle, path, &target);
    return YWN_REPORT(code, "ExistKey", target.handleKey, PathText(path));
  });
}

int32_t CDataRegistry::RenameKey(int32_t handle, const char* path, const char* newName) {
  return Answer("RenameKey", [&]() -> int32_t {
    Target target;
    const int32_t code = Find(handle, path, &target);
    if (code != YWN_OK) return YWN_REPORT(code, "RenameKey", target.handleKey, PathText(path));
    // Without a new name the call amounts to opening the path: it succeeds and no key is renamed.
    if (!newName) {
      target.Open();
      return YWN_OK;
    }
    Key* head = target.key->head;
    // Keys of one name under one key are the items of one list, and keys
    // without a name are keys of their own: a list keeps a name, and no key
    // takes the name of a sibling outside its list (its own in another case
    // it may). So the text export always has one list or key per name to
    // write, and its import reads back the same keys.
    const std::string_view name(newName);
    if (name.empty() && head->itemCount > 1) {
      return YWN_REPORT(YWN_FAILED, "RenameKey", target.key, PathText(path));
    }
    // The name cannot clash when it is empty or when the key has no parent. A match within the
    // key's own list is let through below.
    const Key* named = head->parent && !name.empty() ? FindChild(*head->parent, name) : nullptr;
    if (named && named->head != head) return YWN_REPORT(YWN_KEY_EXISTS, "RenameKey", target.key, PathText(path));
    // Every item's name made, and room for the new name in the parent's
    // index, before the first item is renamed.
    std::vector<std::string> names(static_cast<size_t>(head->itemCount), std::string(name));
    if (head->parent && !name.empty()) ReserveChildren(head->parent, 1);
    target.Open();
    Key* item = head;
    // The whole list is renamed, whichever item the path reached, since its items must share one
    // name.
    for (int32_t i = 0; i < head->itemCount && item; ++i, item = item->next) {
      Rename(item, std::move(names[static_cast<size_t>(i)]));
    }
    return YWN_OK;
  });
}

int32_t CDataRegistry::RemoveKey(int32_t handle, const char* path) {
  return Answer("RemoveKey", [&]() -> int32_t {
    Target target;
    const int32_t code = Locate(handle, path, &target);
    if (code != YWN_OK) return YWN_REPORT(code, "RemoveKey", nullptr, PathText(path));
    Key* key = target.key;
    // Both checks come before the first removal, so a refusal leaves the whole list in place.
    if (key->openCount > 0) return YWN_REPORT(YWN_KEY_OPEN, "RemoveKey", key, PathText(path));
    if (OpenKeyBelow(key->head)) return YWN_REPORT(YWN_SUBKEY_OPEN, "RemoveKey", key, PathText(path));
    Key* head = key->head;
    // The head is the first item removed, so the count is read beforehand; likewise each `next` is
    // read before its item goes.
    const int32_t count = head->itemCount;
    Key* item = head;
    for (int32_t i = 0; i < count && item; ++i) {
      Key* following = item->next;
      CurrentTree()->Remove(item);
      item = following;
    }
    return YWN_OK;
  });
}

int32_t CDataRegistry::OpenChildDomainAt(int32_t handle, const char* path, int32_t index,
                                         int32_t* newHandle) {
  return Answer("OpenChildDomainAt", [&]() -> int32_t {
    if (newHandle) *newHandle = -1;
    if (index < 0) return YWN_REPORT(YWN_BAD_INDEX, "OpenChildDomainAt", nullptr, PathText(path));
    // The path is opened first (it gets a handle when it has none), then the
    // child, and the path's handle is closed again.
    Target target;
    const int32_t code = Find(handle, path, &target);
    if (code != YWN_OK) return YWN_REPORT(code, "OpenChildDomainAt", target.handleKey, PathText(path));
    // What may fail first: the child looked up, room for two handle numbers.
    Key* parent = target.Item();
    Key* child = parent ? ChildDomainAt(parent, index) : nullptr;
    Tree* tree = CurrentTree();
    tree->ReserveHandles(2);
    target.Open();
    tree->Open(target.key);
    // The path is opened and closed even when the index finds no child, just as it is on success.
    if (!child) {
      YWN_REPORT(YWN_BAD_INDEX, "OpenChildDomainAt", target.key, PathText(path));
      tree->Close(target.key);
      return YWN_BAD_INDEX;
    }
    // The child is opened before the path's handle is closed, using the second of the two numbers
    // reserved.
    const int32_t opened = OpenChild(child);
    if (newHandle) *newHandle = opened;
    tree->Close(target.key);
    return YWN_OK;
  });
}

int32_t CDataRegistry::OpenChild(Key* child) {
  // A child's list starts again from its first item each time it is opened this way.
  child->position = 0;
  return CurrentTree()->Open(child);
}

int32_t CDataRegistry::GetNbChildDomains(int32_t handle, const char* path, int32_t* count) {
  return Answer("GetNbChildDomains", [&]() -> int32_t {
    if (count) *count = 0;
    Target target;
    const int32_t code = LocateLogged("GetNbChildDomains", handle, path, &target);
    if (code != YWN_OK) return code;
    Key* parent = target.Item();
    int32_t children = 0;
    // A path whose list has no current item counts as having no children, and the call still
    // succeeds.
    for (Key* child = parent ? parent->firstChild : nullptr; child; child = NextChildDomain(child)) ++children;
    if (count) *count = children;
    return YWN_OK;
  });
}

// Takes nothing but the operation's name, for failures where no key or path is at hand.
int32_t ReportFailure(const char* operation) noexcept {
  return ReportError(YWN_FAILED, operation, nullptr, std::string_view(), LOG4CXX_LOCATION);
}

int32_t CDataRegistry::ResetFirstError() {
  SetFirstError(YWN_OK);
  return YWN_OK;
}

int32_t CDataRegistry::GetFirstError() { return FirstError(); }

// The selection is a mode that outlasts the call. A successful import sets it back to the value,
// as SelectValue does.
int32_t CDataRegistry::SelectDefaultValue() {
  SelectValueSlot(false);
  return YWN_OK;
}

int32_t CDataRegistry::SelectValue() {
  SelectValueSlot(true);
  return YWN_OK;
}

int32_t CDataRegistry::IsValueSelected(bool* valueSelected) {
  // A null pointer is ignored and the call still answers YWN_OK.
  if (valueSelected) *valueSelected = ValueSelected();
  return YWN_OK;
}

}  // namespace ywn

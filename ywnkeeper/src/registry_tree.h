// The process-wide tree: its root, the four domains and the handle list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>
#include <string>

#include "registry_key.h"

namespace ywn {

class Tree {
 public:
  // Builds the root "ROOT_ELEMENT" (handle 0) and the domains DN_APPLICATION,
  // DN_USER, DN_DATA and DN_SETUP (handles 1 to 4), all left open.
  Tree();
  // Closes the domains and the root and destroys every key.
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  // The key holding an open handle, or null.
  Key* KeyOf(int32_t handle) const {
    return handle >= 0 && static_cast<size_t>(handle) < handles_.size() ? handles_[static_cast<size_t>(handle)] : nullptr;
  }
  // One more open of `key`: it gets the lowest free handle number when it
  // has none. Allocates nothing within handles reserved.
  int32_t Open(Key* key);
  // Makes room for `more` new handle numbers. Throws std::bad_alloc.
  void ReserveHandles(size_t more) {
    if (handles_.capacity() - handles_.size() < more) {
      handles_.reserve(std::max(handles_.size() + more, 2 * handles_.capacity()));
    }
  }
  // One open less; the handle is released when no open remains.
  void Close(Key* key);
  // Hands the handle and open count of the head `from` over to `to`, its
  // successor at the head of its list.
  void MoveHandle(Key* from, Key* to);

  // A new unlinked key (logs its creation).
  static Key* NewKey(std::string name);
  // Logs the creation of a key made unlogged (a line that cannot be made is dropped).
  static void LogNewKey(const Key& key) noexcept;
  // Unlinks `key` and destroys it with its subtree (logs each key, releases their handles).
  void Remove(Key* key);

 private:
  void Destroy(Key* key);

  void Release(int32_t handle);

  Key* root_ = nullptr;
  std::vector<Key*> handles_;  // by handle number; null for a free number
  size_t firstFree_ = 0;       // every number below it is taken
};

// The tree built by CreateYwnstore, or null.
Tree* CurrentTree();
void SetCurrentTree(Tree* tree);

// The process-wide value-selection mode: true while "Valeur" is selected.
bool ValueSelected();
void SelectValueSlot(bool value);

}  // namespace ywn

// A copy in memory of keys of the data registry with everything below them:
// what the registry's text export of a key carries, kept so that a run can
// tell what it changed in a tree since it read it, and written back into the
// registry. The copy is flat (one line per key, in the export's order), so
// that a tree of any depth is read, compared, written and freed without a
// call per level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ywnkeeper/data_registry.h"

namespace vrd::detail {

struct KeyLine {
  // Below the first key copied (0); a key's children follow it at the next
  // depth, in sibling order; the items of an item list are consecutive
  // keys of one name at one depth.
  int32_t depth = 0;
  std::string name;
  int32_t type = DR_NONE;
  bool modifiable = true;
  // The bytes of the value in "Valeur" and, for a modifiable key with a
  // value, in "ValeurDefaut": the number as the registry holds it, the
  // text, the block, the pointer.
  std::string value;
  std::string default_value;

  bool operator==(const KeyLine& other) const;
  bool operator!=(const KeyLine& other) const { return !(*this == other); }
};

// Keys with their subtrees, one line per key in the export's order.
using TreeCopy = std::vector<KeyLine>;

// A key's name as the registry matches it: ASCII letters in one case (two
// siblings whose names differ only so are the items of one list).
std::string FoldedName(const std::string& name);

// The key at `path` under `handle` (its current item when it heads a list)
// with its subtree; none when there is no such key or it cannot be read
// whole. The registry's value-selection mode is left as it was.
std::optional<TreeCopy> CopyKey(IDataRegistry& store, int32_t handle, const char* path);

// Makes the keys of `keys` (the lines at depth 0, with what follows each)
// new children of the key of `parent`, which has none of their names. False
// when the registry refused a step. The value-selection mode is left as it
// was.
bool WriteKeys(IDataRegistry& store, int32_t parent, const TreeCopy& keys);

}  // namespace vrd::detail

// Typed values in the "Valeur" and "ValeurDefaut" slots, the modifiable flag
// and the reset of a key.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "data_registry_impl.h"
#include "registry_log.h"

namespace ywn {
namespace {

// The size counts the terminating NUL: "Dupont" gives 7, and a null or empty text gives 1.
void WriteText(Value& slot, const char* text) {
  slot.text = text ? text : "";
  slot.size = static_cast<int32_t>(slot.text.size() + 1);
}

// Null data or a size of zero or less is stored as an empty block of size 0. Otherwise the length
// is explicit, so NUL bytes inside the block are kept.
void WriteBlock(Value& slot, const void* data, int32_t size) {
  if (!data || size <= 0) {
    slot.text.clear();
    slot.size = 0;
    return;
  }
  slot.text.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  slot.size = size;
}

// Writers and readers shared by the types stored alike.
auto StoreWhole(int32_t value) {
  // The number is captured by copy, so the writer stays usable after this function returns. It
  // leaves the key's type to SetTyped.
  return [value](Value& slot) {
    slot.integer = value;
    slot.size = sizeof(int32_t);
  };
}

auto StoreReal(double value) {
  return [value](Value& slot) {
    slot.real = value;
    slot.size = sizeof(double);
  };
}

auto LoadWhole(int32_t* out) {
  return [out](const Value& slot) {
    // With a null out the read still answers YWN_OK, which makes the call a check that the key
    // exists with the right type.
    if (out) *out = slot.integer;
    return YWN_OK;
  };
}

auto LoadReal(double* out) {
  return [out](const Value& slot) {
    if (out) *out = slot.real;
    return YWN_OK;
  };
}

}  // namespace

// A key that is not modifiable has no default, since ChangeModifiable clears it, so its value is
// read whichever slot is selected.
const Value& ReadSlot(const Key& key) {
  return (ValueSelected() || !key.modifiable) ? key.value : key.defaultValue;
}

void ClearValue(Value& slot) { slot = Value(); }

// Back to the untyped state, in which SetTyped accepts any type again. The name, the children, the
// handle and the list position are left alone.
void ResetValues(Key& key) {
  key.type = DR_NONE;
  ClearValue(key.value);
  ClearValue(key.defaultValue);
  key.modifiable = true;
}

// Typed setter: `write(slot)` stores the value and its size in one slot.
// What may fail comes first: the keys the path lacks made apart, the value
// written into slots of its own; then they take their places.
template <typename Write>
int32_t CDataRegistry::SetTyped(const char* operation, int32_t type, int32_t handle, const char* path,
                                Write write) {
  Target target;
  std::optional<KeysApart> made;
  // Keys made for the missing part of the path stay out of the tree until Place, so every refusal
  // below returns without having added them.
  const int32_t code = LocateOrCreate(operation, handle, path, &target, &made);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, operation, target.key, PathText(path));
  // The first write fixes the type. A key holding DR_INTEGER then refuses DR_DATE, although both
  // are kept in slot.integer, until RemoveData makes it untyped again.
  if (key->type != DR_NONE && key->type != type) {
    return YWN_REPORT(YWN_WRONG_TYPE_WRITE, operation, key, PathText(path));
  }
  // Only rewriting is barred: an untyped key already marked not modifiable still takes its first
  // value, and is locked from then on.
  if (key->type != DR_NONE && !key->modifiable) {
    return YWN_REPORT(YWN_NOT_MODIFIABLE, operation, key, PathText(path));
  }
  Value written;
  write(written);
  // The first write to a modifiable key fills both slots, whichever is selected. Writing 3 gives
  // value 3 and default 3; writing 5 next with "Valeur" selected gives value 5 and leaves the
  // default at 3.
  const bool both = key->type == DR_NONE && key->modifiable;
  // Copying a text can run out of memory, so the second copy is made here, before the tree
  // changes; the assignments after Place only move.
  Value defaultWritten = both ? written : Value();
  if (made) made->Place();
  target.Open();
  if (key->type == DR_NONE) {
    key->value = std::move(written);
    if (both) key->defaultValue = std::move(defaultWritten);
  } else {
    (ValueSelected() ? key->value : key->defaultValue) = std::move(written);
  }
  // Set last, because the test above relies on the old type to tell a first write from a later
  // one.
  key->type = type;
  return YWN_OK;
}

// Typed getter: `read(slot)` copies the value out of the slot chosen by the
// value-selection mode.
template <typename Read>
int32_t CDataRegistry::GetTyped(const char* operation, int32_t type, int32_t handle, const char* path,
                                Read read) {
  Target target;
  const int32_t code = LocateLogged(operation, handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, operation, target.key, PathText(path));
  // A key never written is refused here too: its type is DR_NONE, which no getter asks for.
  if (key->type != type) return YWN_REPORT(YWN_WRONG_TYPE_READ, operation, key, PathText(path));
  // The reader's own code becomes the answer, which is how a buffer too short for a string or
  // block comes back as YWN_FAILED.
  return YWN_REPORT(read(ReadSlot(*key)), operation, key, PathText(path));
}

int32_t CDataRegistry::SetDataInteger(int32_t handle, const char* path, int32_t value) {
  return Answer("SetDataInteger", [&]() -> int32_t {
    return SetTyped("SetDataInteger", DR_INTEGER, handle, path, StoreWhole(value));
  });
}

// Stored in the same field as an integer; the type alone keeps the two apart, so GetDataInteger
// refuses a date.
int32_t CDataRegistry::SetDataDate(int32_t handle, const char* path, int32_t value) {
  return Answer("SetDataDate", [&]() -> int32_t {
    return SetTyped("SetDataDate", DR_DATE, handle, path, StoreWhole(value));
  });
}

int32_t CDataRegistry::SetDataFloat(int32_t handle, const char* path, double value) {
  return Answer("SetDataFloat", [&]() -> int32_t {
    return SetTyped("SetDataFloat", DR_FLOAT, handle, path, StoreReal(value));
  });
}

// The amount is kept as a plain double, with no scaling or rounding; DR_FLOAT, DR_CURRENCY and
// DR_RATE differ by type only.
int32_t CDataRegistry::SetDataCurrency(int32_t handle, const char* path, double value) {
  return Answer("SetDataCurrency", [&]() -> int32_t {
    return SetTyped("SetDataCurrency", DR_CURRENCY, handle, path, StoreReal(value));
  });
}

int32_t CDataRegistry::SetDataRate(int32_t handle, const char* path, double value) {
  return Answer("SetDataRate", [&]() -> int32_t {
    return SetTyped("SetDataRate", DR_RATE, handle, path, StoreReal(value));
  });
}

int32_t CDataRegistry::SetDataBoolean(int32_t handle, const char* path, bool value) {
  return Answer("SetDataBoolean", [&]() -> int32_t {
    return SetTyped("SetDataBoolean", DR_BOOLEAN, handle, path, [value](Value& slot) {
      slot.boolean = value ? 1 : 0;
      slot.size = 1;
    });
  });
}

// A null value still counts as a write: the key becomes DR_STRING and holds an empty text.
int32_t CDataRegistry::SetDataString(int32_t handle, const char* path, const char* value) {
  return Answer("SetDataString", [&]() -> int32_t {
    return SetTyped("SetDataString", DR_STRING, handle, path, [value](Value& slot) { WriteText(slot, value); });
  });
}

// An empty block is a valid value: the key becomes DR_BINARY with size 0, and reading it answers
// YWN_OK with nothing copied.
int32_t CDataRegistry::SetDataBinary(int32_t handle, const char* path, const void* data, int32_t size) {
  return Answer("SetDataBinary", [&]() -> int32_t {
    return SetTyped("SetDataBinary", DR_BINARY, handle, path,
                    [data, size](Value& slot) { WriteBlock(slot, data, size); });
  });
}

int32_t CDataRegistry::SetDataPointer(int32_t handle, const char* path, void* value) {
  return Answer("SetDataPointer", [&]() -> int32_t {
    // Only the address is stored. What it points to is neither copied nor freed here, so its
    // lifetime stays the caller's concern.
    return SetTyped("SetDataPointer", DR_POINTER, handle, path, [value](Value& slot) {
      slot.pointer = value;
      slot.size = sizeof(void*);
    });
  });
}

int32_t CDataRegistry::GetDataInteger(int32_t handle, const char* path, int32_t* value) {
  return Answer("GetDataInteger", [&]() -> int32_t {
    return GetTyped("GetDataInteger", DR_INTEGER, handle, path, LoadWhole(value));
  });
}

int32_t CDataRegistry::GetDataDate(int32_t handle, const char* path, int32_t* value) {
  return Answer("GetDataDate", [&]() -> int32_t {
    return GetTyped("GetDataDate", DR_DATE, handle, path, LoadWhole(value));
  });
}

int32_t CDataRegistry::GetDataFloat(int32_t handle, const char* path, double* value) {
  return Answer("GetDataFloat", [&]() -> int32_t {
    return GetTyped("GetDataFloat", DR_FLOAT, handle, path, LoadReal(value));
  });
}

int32_t CDataRegistry::GetDataCurrency(int32_t handle, const char* path, double* value) {
  return Answer("GetDataCurrency", [&]() -> int32_t {
    return GetTyped("GetDataCurrency", DR_CURRENCY, handle, path, LoadReal(value));
  });
}

int32_t CDataRegistry::GetDataRate(int32_t handle, const char* path, double* value) {
  return Answer("GetDataRate", [&]() -> int32_t {
    return GetTyped("GetDataRate", DR_RATE, handle, path, LoadReal(value));
  });
}

int32_t CDataRegistry::GetDataBoolean(int32_t handle, const char* path, bool* value) {
  return Answer("GetDataBoolean", [&]() -> int32_t {
    return GetTyped("GetDataBoolean", DR_BOOLEAN, handle, path, [value](const Value& slot) {
      if (value) *value = slot.boolean != 0;
      return YWN_OK;
    });
  });
}

int32_t CDataRegistry::GetDataPointer(int32_t handle, const char* path, void** value) {
  return Answer("GetDataPointer", [&]() -> int32_t {
    // Cleared before the lookup, so a missing key or a wrong type leaves null instead of an old
    // address. The number getters leave their output as it was in those cases.
    if (value) *value = nullptr;
    return GetTyped("GetDataPointer", DR_POINTER, handle, path, [value](const Value& slot) {
      if (value) *value = slot.pointer;
      return YWN_OK;
    });
  });
}

// The buffer must have room for the whole text and its NUL, 7 bytes for "Dupont". GetSizeData
// gives that number, provided the same slot is selected for both calls.
int32_t CDataRegistry::GetDataString(int32_t handle, const char* path, char* buffer) {
  return Answer("GetDataString", [&]() -> int32_t {
    return GetTyped("GetDataString", DR_STRING, handle, path, [buffer](const Value& slot) {
      if (buffer) std::memcpy(buffer, slot.text.c_str(), slot.text.size() + 1);
      return YWN_OK;
    });
  });
}

int32_t CDataRegistry::GetDataString(int32_t handle, const char* path, char* buffer, int32_t capacity) {
  return Answer("GetDataString", [&]() -> int32_t {
    return GetTyped("GetDataString", DR_STRING, handle, path, [buffer, capacity](const Value& slot) {
      // Testing the capacity first also keeps the subtraction below from wrapping round to a huge
      // size when it is 0.
      if (!buffer || capacity <= 0) return YWN_FAILED;
      // One byte is kept for the NUL: with a capacity of 4, "Dupont" comes back as "Dup" with
      // YWN_FAILED; a capacity of 7 holds it whole.
      const size_t copied = std::min(slot.text.size(), static_cast<size_t>(capacity) - 1);
      std::memcpy(buffer, slot.text.data(), copied);
      buffer[copied] = '\0';
      return copied < slot.text.size() ? YWN_FAILED : YWN_OK;
    });
  });
}

// Copies the block whole and adds no terminator, so the buffer must hold at least as many bytes as
// GetSizeData reports for the selected slot.
int32_t CDataRegistry::GetDataBinary(int32_t handle, const char* path, void* buffer) {
  return Answer("GetDataBinary", [&]() -> int32_t {
    return GetTyped("GetDataBinary", DR_BINARY, handle, path, [buffer](const Value& slot) {
      if (buffer && !slot.text.empty()) std::memcpy(buffer, slot.text.data(), slot.text.size());
      return YWN_OK;
    });
  });
}

int32_t CDataRegistry::GetDataBinary(int32_t handle, const char* path, void* buffer, int32_t capacity) {
  return Answer("GetDataBinary", [&]() -> int32_t {
    return GetTyped("GetDataBinary", DR_BINARY, handle, path, [buffer, capacity](const Value& slot) {
      // Comes before the buffer test so that an empty block is read successfully even with a null
      // buffer or no capacity.
      if (slot.text.empty()) return YWN_OK;
      if (!buffer || capacity <= 0) return YWN_FAILED;
      // No byte is set aside for a terminator: a block of 10 bytes read with a capacity of 4
      // leaves its first 4 in the buffer and answers YWN_FAILED.
      const size_t copied = std::min(slot.text.size(), static_cast<size_t>(capacity));
      std::memcpy(buffer, slot.text.data(), copied);
      return copied < slot.text.size() ? YWN_FAILED : YWN_OK;
    });
  });
}

int32_t CDataRegistry::GetTypeData(int32_t handle, const char* path, int32_t* type) {
  return Answer("GetTypeData", [&]() -> int32_t {
    // DR_NONE comes back both for a failed lookup and for a key without a value; only the return
    // code tells them apart.
    if (type) *type = DR_NONE;
    Target target;
    const int32_t code = LocateLogged("GetTypeData", handle, path, &target);
    if (code != YWN_OK) return code;
    Key* key = target.Item();
    if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetTypeData", target.key, PathText(path));
    if (type) *type = key->type;
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetSizeData(int32_t handle, const char* path, int32_t* size) {
  return Answer("GetSizeData", [&]() -> int32_t {
    if (size) *size = 0;
    Target target;
    const int32_t code = LocateLogged("GetSizeData", handle, path, &target);
    if (code != YWN_OK) return code;
    Key* key = target.Item();
    if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetSizeData", target.key, PathText(path));
    // Follows the value-selection mode as the getters do: with "Dupont" as value and "Al" as
    // default, a modifiable key answers 7 or 3.
    if (size) *size = ReadSlot(*key).size;
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDataModify(int32_t handle, const char* path, bool* modifiable) {
  return Answer("GetDataModify", [&]() -> int32_t {
    Target target;
    const int32_t code = LocateLogged("GetDataModify", handle, path, &target);
    if (code != YWN_OK) return code;
    Key* key = target.Item();
    if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetDataModify", target.key, PathText(path));
    // Written only on success; unlike GetTypeData and GetSizeData, this call presets nothing.
    if (modifiable) *modifiable = key->modifiable;
    return YWN_OK;
  });
}

namespace {

// Whether making `key` modifiable gives it a default: a copy of its value.
bool TakesDefault(const Key& key, bool modifiable) {
  // Only a change from not modifiable to modifiable counts, so repeating the call keeps a default
  // already set. An untyped key needs none: its first write fills both slots.
  return modifiable && !key.modifiable && key.type != DR_NONE;
}

// Changes the modifiable flag of `key`; `madeDefault` is the copy of its
// value made beforehand when TakesDefault.
void ChangeModifiable(Key& key, bool modifiable, Value&& madeDefault) noexcept {
  // Must run before the flag is assigned, since TakesDefault compares the new flag with the old
  // one.
  if (TakesDefault(key, modifiable)) key.defaultValue = std::move(madeDefault);
  // The old default is lost for good: with value 5 and default 3, switching the flag off and on
  // again leaves a default of 5.
  if (!modifiable && key.modifiable) ClearValue(key.defaultValue);
  key.modifiable = modifiable;
}

// Kept apart from ChangeModifiable because this copy may throw, and an exception inside that
// noexcept function would end the process.
Value DefaultFor(const Key& key, bool modifiable) { return TakesDefault(key, modifiable) ? key.value : Value(); }

}  // namespace

int32_t CDataRegistry::SetDataModify(int32_t handle, const char* path, bool modifiable) {
  return Answer("SetDataModify", [&]() -> int32_t {
    Target target;
    std::optional<KeysApart> made;
    const int32_t code = LocateOrCreate("SetDataModify", handle, path, &target, &made);
    if (code != YWN_OK) return code;
    Key* key = target.Item();
    if (!key) return YWN_REPORT(YWN_BAD_INDEX, "SetDataModify", target.key, PathText(path));
    // Made before Place, so that a copy that fails leaves both the tree and the key as they were.
    Value madeDefault = DefaultFor(*key, modifiable);
    if (made) made->Place();
    target.Open();
    ChangeModifiable(*key, modifiable, std::move(madeDefault));
    return YWN_OK;
  });
}

// The key, then every key below it, depth first in child order, as a walk
// that opens each child with OpenChildDomainAt and selects each of its items
// in turn with SetPosition would change them: every list below is left on
// its last item. The defaults the keys take are made first, in the order of
// the walk, then given.
int32_t CDataRegistry::SetAllChildDataModify(int32_t handle, const char* path, bool modifiable) {
  return Answer("SetAllChildDataModify", [&]() -> int32_t {
    Target target;
    std::optional<KeysApart> made;
    const int32_t code = LocateOrCreate("SetAllChildDataModify", handle, path, &target, &made);
    if (code != YWN_OK) return code;
    Key* key = target.Item();
    if (!key) return YWN_REPORT(YWN_BAD_INDEX, "SetAllChildDataModify", target.key, PathText(path));
    std::vector<Value> defaults;
    // This walk only reads. The flags must stay untouched until the second walk, or TakesDefault
    // would pick other keys there and the copies would no longer line up.
    ForEachInSubtree(key, [&](Key* k, int) {
      if (TakesDefault(*k, modifiable)) defaults.push_back(k->value);
    });
    if (made) made->Place();
    target.Open();
    size_t next = 0;
    ForEachInSubtree(key, [&](Key* k, int depth) {
      const bool takes = TakesDefault(*k, modifiable);
      // next advances only for keys that take a default: of three locked keys whose second is
      // untyped, the first gets defaults[0] and the third defaults[1].
      ChangeModifiable(*k, modifiable, takes ? std::move(defaults[next++]) : Value());
      // Done once per list, at its head: a list of three items ends on position 2. The depth test
      // spares the starting key, whose own list keeps its current item.
      if (depth > 0 && k->head == k) k->position = k->itemCount - 1;
    });
    return YWN_OK;
  });
}

int32_t CDataRegistry::RemoveData(int32_t handle, const char* path) {
  return Answer("RemoveData", [&]() -> int32_t {
    Target target;
    const int32_t code = LocateLogged("RemoveData", handle, path, &target);
    if (code != YWN_OK) return code;
    // Starting from the head resets the whole list, whichever item is current. Keys marked not
    // modifiable are reset too and become modifiable; the keys themselves and their children stay.
    Key* head = target.key->head;
    Key* item = head;
    // The count ends the walk at the last item, because next can lead on to a sibling that is not
    // part of the list.
    for (int32_t i = 0; i < head->itemCount && item; ++i, item = item->next) ResetValues(*item);
    return YWN_OK;
  });
}

}  // namespace ywn

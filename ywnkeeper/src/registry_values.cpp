// Typed values in the "Valeur" and "ValeurDefaut" slots, the modifiable flag
// and the reset of a key.
#include <algorithm>
#include <cstring>

#include "data_registry_impl.h"
#include "registry_log.h"

namespace ywn {
namespace {

void WriteText(Value& slot, const char* text) {
  slot.text = text ? text : "";
  slot.size = static_cast<int32_t>(slot.text.size() + 1);
}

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

const Value& ReadSlot(const Key& key) {
  return (ValueSelected() || !key.modifiable) ? key.value : key.defaultValue;
}

void ClearValue(Value& slot) { slot = Value(); }

void ResetValues(Key& key) {
  key.type = DR_NONE;
  ClearValue(key.value);
  ClearValue(key.defaultValue);
  key.modifiable = true;
}

// Typed setter: `write(slot)` stores the value and its size in one slot.
template <typename Write>
int32_t CDataRegistry::SetTyped(const char* operation, int32_t type, int32_t handle, const char* path,
                                Write write) {
  Target target;
  const int32_t code = LocateOrCreate(operation, handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, operation, target.key, PathText(path));
  if (key->type != DR_NONE && key->type != type) {
    return YWN_REPORT(YWN_WRONG_TYPE_WRITE, operation, key, PathText(path));
  }
  if (key->type != DR_NONE && !key->modifiable) {
    return YWN_REPORT(YWN_NOT_MODIFIABLE, operation, key, PathText(path));
  }
  if (key->type == DR_NONE) {
    write(key->value);
    if (key->modifiable) key->defaultValue = key->value;
  } else {
    write(ValueSelected() ? key->value : key->defaultValue);
  }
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
  if (key->type != type) return YWN_REPORT(YWN_WRONG_TYPE_READ, operation, key, PathText(path));
  return YWN_REPORT(read(ReadSlot(*key)), operation, key, PathText(path));
}

int32_t CDataRegistry::SetDataInteger(int32_t handle, const char* path, int32_t value) {
  return SetTyped("SetDataInteger", DR_INTEGER, handle, path, StoreWhole(value));
}

int32_t CDataRegistry::SetDataDate(int32_t handle, const char* path, int32_t value) {
  return SetTyped("SetDataDate", DR_DATE, handle, path, StoreWhole(value));
}

int32_t CDataRegistry::SetDataFloat(int32_t handle, const char* path, double value) {
  return SetTyped("SetDataFloat", DR_FLOAT, handle, path, StoreReal(value));
}

int32_t CDataRegistry::SetDataCurrency(int32_t handle, const char* path, double value) {
  return SetTyped("SetDataCurrency", DR_CURRENCY, handle, path, StoreReal(value));
}

int32_t CDataRegistry::SetDataRate(int32_t handle, const char* path, double value) {
  return SetTyped("SetDataRate", DR_RATE, handle, path, StoreReal(value));
}

int32_t CDataRegistry::SetDataBoolean(int32_t handle, const char* path, bool value) {
  return SetTyped("SetDataBoolean", DR_BOOLEAN, handle, path, [value](Value& slot) {
    slot.boolean = value ? 1 : 0;
    slot.size = 1;
  });
}

int32_t CDataRegistry::SetDataString(int32_t handle, const char* path, const char* value) {
  return SetTyped("SetDataString", DR_STRING, handle, path, [value](Value& slot) { WriteText(slot, value); });
}

int32_t CDataRegistry::SetDataBinary(int32_t handle, const char* path, const void* data, int32_t size) {
  return SetTyped("SetDataBinary", DR_BINARY, handle, path,
                  [data, size](Value& slot) { WriteBlock(slot, data, size); });
}

int32_t CDataRegistry::SetDataPointer(int32_t handle, const char* path, void* value) {
  return SetTyped("SetDataPointer", DR_POINTER, handle, path, [value](Value& slot) {
    slot.pointer = value;
    slot.size = sizeof(void*);
  });
}

int32_t CDataRegistry::GetDataInteger(int32_t handle, const char* path, int32_t* value) {
  return GetTyped("GetDataInteger", DR_INTEGER, handle, path, LoadWhole(value));
}

int32_t CDataRegistry::GetDataDate(int32_t handle, const char* path, int32_t* value) {
  return GetTyped("GetDataDate", DR_DATE, handle, path, LoadWhole(value));
}

int32_t CDataRegistry::GetDataFloat(int32_t handle, const char* path, double* value) {
  return GetTyped("GetDataFloat", DR_FLOAT, handle, path, LoadReal(value));
}

int32_t CDataRegistry::GetDataCurrency(int32_t handle, const char* path, double* value) {
  return GetTyped("GetDataCurrency", DR_CURRENCY, handle, path, LoadReal(value));
}

int32_t CDataRegistry::GetDataRate(int32_t handle, const char* path, double* value) {
  return GetTyped("GetDataRate", DR_RATE, handle, path, LoadReal(value));
}

int32_t CDataRegistry::GetDataBoolean(int32_t handle, const char* path, bool* value) {
  return GetTyped("GetDataBoolean", DR_BOOLEAN, handle, path, [value](const Value& slot) {
    if (value) *value = slot.boolean != 0;
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDataPointer(int32_t handle, const char* path, void** value) {
  if (value) *value = nullptr;
  return GetTyped("GetDataPointer", DR_POINTER, handle, path, [value](const Value& slot) {
    if (value) *value = slot.pointer;
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDataString(int32_t handle, const char* path, char* buffer) {
  return GetTyped("GetDataString", DR_STRING, handle, path, [buffer](const Value& slot) {
    if (buffer) std::memcpy(buffer, slot.text.c_str(), slot.text.size() + 1);
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDataString(int32_t handle, const char* path, char* buffer, int32_t capacity) {
  return GetTyped("GetDataString", DR_STRING, handle, path, [buffer, capacity](const Value& slot) {
    if (!buffer || capacity <= 0) return YWN_FAILED;
    const size_t copied = std::min(slot.text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(buffer, slot.text.data(), copied);
    buffer[copied] = '\0';
    return copied < slot.text.size() ? YWN_FAILED : YWN_OK;
  });
}

int32_t CDataRegistry::GetDataBinary(int32_t handle, const char* path, void* buffer) {
  return GetTyped("GetDataBinary", DR_BINARY, handle, path, [buffer](const Value& slot) {
    if (buffer && !slot.text.empty()) std::memcpy(buffer, slot.text.data(), slot.text.size());
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetDataBinary(int32_t handle, const char* path, void* buffer, int32_t capacity) {
  return GetTyped("GetDataBinary", DR_BINARY, handle, path, [buffer, capacity](const Value& slot) {
    if (slot.text.empty()) return YWN_OK;
    if (!buffer || capacity <= 0) return YWN_FAILED;
    const size_t copied = std::min(slot.text.size(), static_cast<size_t>(capacity));
    std::memcpy(buffer, slot.text.data(), copied);
    return copied < slot.text.size() ? YWN_FAILED : YWN_OK;
  });
}

int32_t CDataRegistry::GetTypeData(int32_t handle, const char* path, int32_t* type) {
  if (type) *type = DR_NONE;
  Target target;
  const int32_t code = LocateLogged("GetTypeData", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetTypeData", target.key, PathText(path));
  if (type) *type = key->type;
  return YWN_OK;
}

int32_t CDataRegistry::GetSizeData(int32_t handle, const char* path, int32_t* size) {
  if (size) *size = 0;
  Target target;
  const int32_t code = LocateLogged("GetSizeData", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetSizeData", target.key, PathText(path));
  if (size) *size = ReadSlot(*key).size;
  return YWN_OK;
}

int32_t CDataRegistry::GetDataModify(int32_t handle, const char* path, bool* modifiable) {
  Target target;
  const int32_t code = LocateLogged("GetDataModify", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, "GetDataModify", target.key, PathText(path));
  if (modifiable) *modifiable = key->modifiable;
  return YWN_OK;
}

namespace {

void ChangeModifiable(Key& key, bool modifiable) {
  if (modifiable && !key.modifiable && key.type != DR_NONE) key.defaultValue = key.value;
  if (!modifiable && key.modifiable) ClearValue(key.defaultValue);
  key.modifiable = modifiable;
}

}  // namespace

int32_t CDataRegistry::SetDataModify(int32_t handle, const char* path, bool modifiable) {
  Target target;
  const int32_t code = LocateOrCreate("SetDataModify", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, "SetDataModify", target.key, PathText(path));
  ChangeModifiable(*key, modifiable);
  return YWN_OK;
}

int32_t CDataRegistry::SetAllChildDataModify(int32_t handle, const char* path, bool modifiable) {
  Target target;
  const int32_t code = LocateOrCreate("SetAllChildDataModify", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* key = target.Item();
  if (!key) return YWN_REPORT(YWN_BAD_INDEX, "SetAllChildDataModify", target.key, PathText(path));
  ChangeModifiable(*key, modifiable);
  // Below it, depth first in child order: each child opened with
  // OpenChildDomainAt, each of its items selected in turn with SetPosition,
  // changed and walked, and the child closed again, so that a list is left
  // on its last item. The walk keeps its open children on a stack of its own.
  struct Open {
    int32_t handle;
    int32_t items;     // items of the key of the handle
    int32_t item;      // the item being walked
    int32_t children;  // children of that item
    int32_t next;      // the child to open next
  };
  std::vector<Open> open{{CurrentTree()->Open(target.key), 1, 0, 0, 0}};
  GetNbChildDomains(open.back().handle, nullptr, &open.back().children);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next < top.children) {
      Open child{-1, 0, -1, 0, 0};
      OpenChildDomainAt(top.handle, nullptr, top.next++, &child.handle);
      GetNbItems(child.handle, &child.items);
      open.push_back(child);
    } else if (top.item + 1 < top.items) {
      SetPosition(top.handle, ++top.item);
      SetDataModify(top.handle, nullptr, modifiable);
      GetNbChildDomains(top.handle, nullptr, &top.children);
      top.next = 0;
    } else {
      CloseDomain(top.handle);
      open.pop_back();
    }
  }
  return YWN_OK;
}

int32_t CDataRegistry::RemoveData(int32_t handle, const char* path) {
  Target target;
  const int32_t code = LocateLogged("RemoveData", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* head = target.key->head;
  Key* item = head;
  for (int32_t i = 0; i < head->itemCount && item; ++i, item = item->next) ResetValues(*item);
  return YWN_OK;
}

}  // namespace ywn

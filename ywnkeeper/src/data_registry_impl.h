// The implementation of IDataRegistry over the process-wide tree. One
// object serves every caller; it holds no state of its own.
#pragma once

#include <string_view>
#include <vector>

#include "registry_key.h"
#include "registry_tree.h"
#include "ywnkeeper/data_registry.h"

namespace ywn {

// A path argument as text; null is the empty path.
inline std::string_view PathText(const char* path) { return path ? std::string_view(path) : std::string_view(); }

// The next component of a "/"-separated path, taken off `rest` (empty
// components are skipped; empty when none is left).
std::string_view NextComponent(std::string_view& rest);
// Whether a non-empty component is left.
bool MoreComponents(std::string_view rest);

class CDataRegistry final : public IDataRegistry {
 public:
  int32_t CreateDomain(int32_t handle, const char* path, int32_t* newHandle) override;
  int32_t OpenDomain(int32_t handle, const char* path, int32_t* newHandle) override;
  int32_t CloseDomain(int32_t handle) override;
  int32_t GetDomainName(int32_t handle, char* name) override;
  int32_t GetDomainNameSize(int32_t handle, int32_t* size) override;
  int32_t CopyDomain(int32_t sourceHandle, const char* sourcePath, int32_t targetHandle,
                     const char* targetPath) override;
  int32_t ExistKey(int32_t handle, const char* path) override;
  int32_t RenameKey(int32_t handle, const char* path, const char* newName) override;
  int32_t RemoveKey(int32_t handle, const char* path) override;
  int32_t RemoveData(int32_t handle, const char* path) override;

  int32_t SetDataInteger(int32_t handle, const char* path, int32_t value) override;
  int32_t SetDataFloat(int32_t handle, const char* path, double value) override;
  int32_t SetDataCurrency(int32_t handle, const char* path, double value) override;
  int32_t SetDataDate(int32_t handle, const char* path, int32_t value) override;
  int32_t SetDataBoolean(int32_t handle, const char* path, bool value) override;
  int32_t SetDataRate(int32_t handle, const char* path, double value) override;
  int32_t SetDataString(int32_t handle, const char* path, const char* value) override;
  int32_t SetDataBinary(int32_t handle, const char* path, const void* data, int32_t size) override;
  int32_t SetDataPointer(int32_t handle, const char* path, void* value) override;
  int32_t SetAllChildDataModify(int32_t handle, const char* path, bool modifiable) override;
  int32_t SetDataModify(int32_t handle, const char* path, bool modifiable) override;
  int32_t GetTypeData(int32_t handle, const char* path, int32_t* type) override;
  int32_t GetSizeData(int32_t handle, const char* path, int32_t* size) override;

  int32_t GetDataInteger(int32_t handle, const char* path, int32_t* value) override;
  int32_t GetDataFloat(int32_t handle, const char* path, double* value) override;
  int32_t GetDataCurrency(int32_t handle, const char* path, double* value) override;
  int32_t GetDataDate(int32_t handle, const char* path, int32_t* value) override;
  int32_t GetDataBoolean(int32_t handle, const char* path, bool* value) override;
  int32_t GetDataRate(int32_t handle, const char* path, double* value) override;
  int32_t GetDataString(int32_t handle, const char* path, char* buffer) override;
  int32_t GetDataBinary(int32_t handle, const char* path, void* buffer) override;
  int32_t GetDataPointer(int32_t handle, const char* path, void** value) override;
  int32_t GetDataModify(int32_t handle, const char* path, bool* modifiable) override;

  int32_t AddItem(int32_t handle, int32_t* index) override;
  int32_t InsertItem(int32_t handle, int32_t index) override;
  int32_t RemoveItem(int32_t handle, int32_t index) override;
  int32_t RemoveDataItem(int32_t handle, int32_t index) override;
  int32_t GetNbItems(int32_t handle, int32_t* count) override;
  int32_t SetPosition(int32_t handle, int32_t index) override;
  int32_t OpenChildDomainAt(int32_t handle, const char* path, int32_t index, int32_t* newHandle) override;
  int32_t GetNbChildDomains(int32_t handle, const char* path, int32_t* count) override;
  int32_t Export(int32_t handle, const char* path, const char* fileName, int32_t unused) override;
  int32_t Import(int32_t handle, const char* path, const char* fileName, int32_t unused) override;

  int32_t ResetFirstError() override;
  int32_t GetFirstError() override;
  int32_t SelectDefaultValue() override;
  int32_t SelectValue() override;
  int32_t IsValueSelected(bool* valueSelected) override;

  ~CDataRegistry() override = default;

  int32_t GetDomainName(int32_t handle, char* name, int32_t capacity) override;
  int32_t GetDataString(int32_t handle, const char* path, char* buffer, int32_t capacity) override;
  int32_t GetDataBinary(int32_t handle, const char* path, void* buffer, int32_t capacity) override;

 private:
  // A handle and path resolved as OpenDomain does it (a list reached by the
  // path gets its position reset), without giving out a handle.
  struct Target {
    Key* handleKey = nullptr;  // the key holding the handle; null for an unknown handle
    Key* key = nullptr;        // the key reached
    Key* Item() const { return key ? CurrentItem(key) : nullptr; }
  };
  // Follows the path from the handle's current item. On YWN_KEY_MISSING,
  // `reached` is the last key found and `missing` the rest of the path from
  // the first component not found; on success `reached` is the key named.
  static int32_t Walk(int32_t handle, const char* path, Target* target, Key** reached, std::string_view* missing);
  // Creates the components of `missing` below `under`; the last becomes the target's key.
  static void CreateRest(Key* under, std::string_view missing, Target* target);
  static int32_t Locate(int32_t handle, const char* path, Target* target);
  // Locate, logging a failure under `operation`.
  static int32_t LocateLogged(const char* operation, int32_t handle, const char* path, Target* target);
  // Creates the missing components of the path (CreateDomain without the open).
  static int32_t CreatePath(int32_t handle, const char* path, Target* target);
  // Locate, creating the path when it is missing, as the typed setters do.
  static int32_t LocateOrCreate(const char* operation, int32_t handle, const char* path, Target* target);

  template <typename Write>
  static int32_t SetTyped(const char* operation, int32_t type, int32_t handle, const char* path, Write write);
  template <typename Read>
  static int32_t GetTyped(const char* operation, int32_t type, int32_t handle, const char* path, Read read);
  // The open head of a handle for the item operations (logs 5 under `operation`).
  static int32_t HeadOf(const char* operation, int32_t handle, Key** head);
  // Opens a child domain on its first item, as OpenChildDomainAt does.
  static int32_t OpenChild(Key* child);
};

// The slot that the getters read for a key.
const Value& ReadSlot(const Key& key);
// Empties a slot (text and block freed).
void ClearValue(Value& slot);
// Resets a key to no value, modifiable.
void ResetValues(Key& key);

}  // namespace ywn

// The implementation of IDataRegistry over the process-wide tree. One
// object serves every caller; it holds no state of its own.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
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

// Keys a call makes apart from the tree (a key with its subtree, or the
// components a path lacks, each below the one before), kept out of the tree
// until nothing else the call does may fail: Place() links them under a key
// that has room made for them and logs their creation, and cannot fail.
// Keys never placed go with this object, unlogged.
class KeysApart {
 public:
  KeysApart() = default;
  // The components of `missing`, each below the one before. Throws
  // std::bad_alloc, with nothing made.
  explicit KeysApart(std::string_view missing);
  ~KeysApart();
  KeysApart(const KeysApart&) = delete;
  KeysApart& operator=(const KeysApart&) = delete;

  // Takes `root`, made apart with its subtree.
  void Adopt(Key* root) { root_ = root; }
  // Gives the keys up to the caller, who links them.
  Key* Release() { return std::exchange(root_, nullptr); }
  // The last component of a path made apart; the root otherwise.
  Key* Last() const;
  // Makes room under `parent` for the keys (in its name index), where
  // Place() links them. Throws std::bad_alloc, nothing else changed.
  void MakeRoomUnder(Key* parent) {
    ReserveChildren(parent, 1);
    under_ = parent;
  }
  // The key room was made under.
  Key* Under() const { return under_; }
  // Links the keys as the last child of the key room was made under, then
  // logs the creation of each, in pre-order.
  void Place() noexcept;

 private:
  Key* root_ = nullptr;
  Key* under_ = nullptr;
};

// YWN_FAILED, logged under `operation` and recorded as the first error.
int32_t ReportFailure(const char* operation) noexcept;

// Runs one operation of the interface: memory running out on the way (or
// anything else thrown, by the log's appenders or a lock) leaves the tree as
// it was and answers YWN_FAILED, logged under `operation` and recorded as
// the first error. Nothing is thrown.
template <typename Operation>
int32_t Answer(const char* operation, Operation run) noexcept {
  try {
    return run();
  } catch (...) {
    return ReportFailure(operation);
  }
}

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
    // Reaching a key by a path puts its list back on its first item; Find
    // leaves that to Open(), once the call cannot fail any more.
    bool resetPending = false;
    Key* Item() const { return !key ? nullptr : resetPending ? key : CurrentItem(key); }
    void Open() {
      if (resetPending) key->position = 0;
      resetPending = false;
    }
  };
  // Follows the path from the handle's current item. On YWN_KEY_MISSING,
  // `reached` is the last key found and `missing` the rest of the path from
  // the first component not found; on success `reached` is the key named.
  static int32_t Walk(int32_t handle, const char* path, Target* target, Key** reached, std::string_view* missing);
  // Resolves the path as OpenDomain does, the reset of the key's position
  // left pending (Target::Open).
  static int32_t Find(int32_t handle, const char* path, Target* target);
  // Find and Open.
  static int32_t Locate(int32_t handle, const char* path, Target* target);
  // Locate, logging a failure under `operation`.
  static int32_t LocateLogged(const char* operation, int32_t handle, const char* path, Target* target);
  // Resolves the path (Find), or makes the components it lacks apart in
  // `made`, the last one the target's key, for the caller to place once
  // nothing else may fail (CreateDomain without the open).
  static int32_t CreatePath(int32_t handle, const char* path, Target* target, std::optional<KeysApart>* made);
  // CreatePath as the typed setters do it: the failed open logged as such.
  static int32_t LocateOrCreate(const char* operation, int32_t handle, const char* path, Target* target,
                                std::optional<KeysApart>* made);

  template <typename Write>
  static int32_t SetTyped(const char* operation, int32_t type, int32_t handle, const char* path, Write write);
  template <typename Read>
  static int32_t GetTyped(const char* operation, int32_t type, int32_t handle, const char* path, Read read);
  // The open head of a handle for the item operations (logs 5 under `operation`).
  static int32_t HeadOf(const char* operation, int32_t handle, Key** head);
  // Opens a child domain on its first item, as OpenChildDomainAt does (a
  // handle number reserved).
  static int32_t OpenChild(Key* child);
};

// The slot that the getters read for a key.
const Value& ReadSlot(const Key& key);
// Empties a slot (text and block freed).
void ClearValue(Value& slot);
// Resets a key to no value, modifiable.
void ResetValues(Key& key);

}  // namespace ywn

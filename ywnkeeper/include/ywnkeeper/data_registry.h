// The process-wide data registry: a tree of named keys holding typed values,
// reached through integer handles and "/"-separated paths.
//
// The host builds the tree once with CreateYwnstore and tears it down with
// DestroyYwnstore; every other user borrows the interface with GetYwnstore
// (usually after loading the library by name) and works only through it.
// Every operation returns one of the codes of YwnError; nothing is thrown.
// An operation that runs out of memory leaves the tree as it was and
// returns YWN_FAILED.
#pragma once

#include <cstdint>

// Value types of a key (the result of GetTypeData).
enum YwnValueType : int32_t {
  DR_NONE = 0,
  DR_INTEGER = 1,
  DR_FLOAT = 2,
  DR_CURRENCY = 3,
  DR_DATE = 4,
  DR_BOOLEAN = 5,
  DR_RATE = 6,
  DR_STRING = 7,
  DR_BINARY = 8,
  DR_POINTER = 9,
};

// Result codes of every operation.
enum YwnError : int32_t {
  YWN_OK = 0,
  YWN_FAILED = 1,            // the operation failed (only item of a list, buffer too small, malformed import)
  YWN_KEY_MISSING = 2,       // a path component does not exist
  YWN_KEY_EXISTS = 3,        // the key already exists
  YWN_WRONG_TYPE_READ = 4,   // typed read of a key of another type or without value
  YWN_BAD_HANDLE = 5,        // the handle is not open
  YWN_WRONG_TYPE_WRITE = 6,  // typed write to a key of another type
  YWN_KEY_OPEN = 7,          // removal of a key that is still open
  YWN_SUBKEY_OPEN = 8,       // removal while a key below is open
  YWN_BAD_INDEX = 9,         // index out of range, or no current item
  YWN_RECURSIVE_COPY = 10,   // copy into the source's own subtree
  YWN_FILE_ERROR = 11,       // the export or import file cannot be opened
  YWN_THROUGH_LIST = 12,     // a path runs through an item list
  YWN_NOT_MODIFIABLE = 13,   // typed write to a typed key whose modifiable flag is false
};

// Handles opened by CreateYwnstore and kept open until DestroyYwnstore.
enum YwnDomain : int32_t {
  DN_ROOT_HANDLE = 0,
  DN_APPLICATION_HANDLE = 1,
  DN_USER_HANDLE = 2,
  DN_DATA_HANDLE = 3,
  DN_SETUP_HANDLE = 4,
};

// The registry interface. The object belongs to the library: callers borrow
// it and never delete it. A null or empty path designates the key of the
// handle itself (its current item when it heads an item list).
class IDataRegistry {
 public:
  virtual int32_t CreateDomain(int32_t handle, const char* path, int32_t* newHandle) = 0;
  virtual int32_t OpenDomain(int32_t handle, const char* path, int32_t* newHandle) = 0;
  virtual int32_t CloseDomain(int32_t handle) = 0;
  // Copies the name with its NUL; the caller sizes the buffer with GetDomainNameSize.
  virtual int32_t GetDomainName(int32_t handle, char* name) = 0;
  virtual int32_t GetDomainNameSize(int32_t handle, int32_t* size) = 0;
  virtual int32_t CopyDomain(int32_t sourceHandle, const char* sourcePath, int32_t targetHandle,
                             const char* targetPath) = 0;
  virtual int32_t ExistKey(int32_t handle, const char* path) = 0;
  // Renames the key and every item of its list. Keys of one name under one
  // key (ignoring case) are always the items of one list: a name a sibling
  // outside the list holds is refused (YWN_KEY_EXISTS), and so is leaving a
  // list of several items without a name (YWN_FAILED); the tree is then
  // unchanged. A key without a name is a key of its own, matched by no path:
  // AddItem and InsertItem refuse it (YWN_FAILED).
  virtual int32_t RenameKey(int32_t handle, const char* path, const char* newName) = 0;
  virtual int32_t RemoveKey(int32_t handle, const char* path) = 0;
  virtual int32_t RemoveData(int32_t handle, const char* path) = 0;

  virtual int32_t SetDataInteger(int32_t handle, const char* path, int32_t value) = 0;
  virtual int32_t SetDataFloat(int32_t handle, const char* path, double value) = 0;
  virtual int32_t SetDataCurrency(int32_t handle, const char* path, double value) = 0;
  virtual int32_t SetDataDate(int32_t handle, const char* path, int32_t value) = 0;
  virtual int32_t SetDataBoolean(int32_t handle, const char* path, bool value) = 0;
  virtual int32_t SetDataRate(int32_t handle, const char* path, double value) = 0;
  virtual int32_t SetDataString(int32_t handle, const char* path, const char* value) = 0;
  virtual int32_t SetDataBinary(int32_t handle, const char* path, const void* data, int32_t size) = 0;
  virtual int32_t SetDataPointer(int32_t handle, const char* path, void* value) = 0;
  virtual int32_t SetAllChildDataModify(int32_t handle, const char* path, bool modifiable) = 0;
  virtual int32_t SetDataModify(int32_t handle, const char* path, bool modifiable) = 0;
  virtual int32_t GetTypeData(int32_t handle, const char* path, int32_t* type) = 0;
  // Size in bytes of the value read by the getters; for a pointer, sizeof(void*).
  virtual int32_t GetSizeData(int32_t handle, const char* path, int32_t* size) = 0;

  virtual int32_t GetDataInteger(int32_t handle, const char* path, int32_t* value) = 0;
  virtual int32_t GetDataFloat(int32_t handle, const char* path, double* value) = 0;
  virtual int32_t GetDataCurrency(int32_t handle, const char* path, double* value) = 0;
  virtual int32_t GetDataDate(int32_t handle, const char* path, int32_t* value) = 0;
  virtual int32_t GetDataBoolean(int32_t handle, const char* path, bool* value) = 0;
  virtual int32_t GetDataRate(int32_t handle, const char* path, double* value) = 0;
  // Copies the text with its NUL; the caller sizes the buffer with GetSizeData.
  virtual int32_t GetDataString(int32_t handle, const char* path, char* buffer) = 0;
  // Copies the block; the caller sizes the buffer with GetSizeData.
  virtual int32_t GetDataBinary(int32_t handle, const char* path, void* buffer) = 0;
  virtual int32_t GetDataPointer(int32_t handle, const char* path, void** value) = 0;
  virtual int32_t GetDataModify(int32_t handle, const char* path, bool* modifiable) = 0;

  virtual int32_t AddItem(int32_t handle, int32_t* index) = 0;
  virtual int32_t InsertItem(int32_t handle, int32_t index) = 0;
  virtual int32_t RemoveItem(int32_t handle, int32_t index) = 0;
  virtual int32_t RemoveDataItem(int32_t handle, int32_t index) = 0;
  virtual int32_t GetNbItems(int32_t handle, int32_t* count) = 0;
  virtual int32_t SetPosition(int32_t handle, int32_t index) = 0;
  virtual int32_t OpenChildDomainAt(int32_t handle, const char* path, int32_t index, int32_t* newHandle) = 0;
  virtual int32_t GetNbChildDomains(int32_t handle, const char* path, int32_t* count) = 0;
  // Writes the key's current item and its subtree as text, 3 blanks of
  // indentation per level down to depth 32 (deeper lines keep 96 blanks);
  // Import reads such a text whatever its indentation. Every name and text
  // comes back as it was: a name the plain line cannot carry (empty, or
  // holding a blank, "/" or "<", or a first child's name that would read as
  // the default line of the key above) is written as the attribute Nom of an
  // element Cle, with XML references, and a text holding "<" as CDATA
  // sections. Floats and rates keep two decimals; binary blocks, pointers
  // and currencies do not travel. Import adds nothing unless the whole file
  // reads well. The import makes one list of the siblings of one name
  // (ignoring case), as the tree holds them, and a key of its own of each
  // key without a name: whatever the tree holds reads back as it was.
  virtual int32_t Export(int32_t handle, const char* path, const char* fileName, int32_t unused) = 0;
  virtual int32_t Import(int32_t handle, const char* path, const char* fileName, int32_t unused) = 0;

  virtual int32_t ResetFirstError() = 0;
  virtual int32_t GetFirstError() = 0;
  virtual int32_t SelectDefaultValue() = 0;
  virtual int32_t SelectValue() = 0;
  virtual int32_t IsValueSelected(bool* valueSelected) = 0;

 protected:
  // The registry belongs to the library: nobody deletes it through this
  // interface. The destructor takes the table's slot after the 48
  // operations above (slot 48); the bounded copies follow it.
  virtual ~IDataRegistry() = default;

 public:
  // Bounded forms of the three copies into a caller's buffer, after the
  // destructor: at most `capacity` bytes are written (a text always ends
  // with its NUL). When the value does not fit, what fits is copied and
  // YWN_FAILED is returned.
  virtual int32_t GetDomainName(int32_t handle, char* name, int32_t capacity) = 0;
  virtual int32_t GetDataString(int32_t handle, const char* path, char* buffer, int32_t capacity) = 0;
  virtual int32_t GetDataBinary(int32_t handle, const char* path, void* buffer, int32_t capacity) = 0;
};

extern "C" {
// Builds the tree; a second call while a tree exists keeps that tree. True
// unless there is no memory for the tree (none is then made).
bool CreateYwnstore();
// Tears the tree down; the interface pointer handed out earlier then answers
// every handle operation with YWN_BAD_HANDLE.
void DestroyYwnstore();
// Stores the interface (null when no tree exists) and tells whether it is not null.
bool GetYwnstore(IDataRegistry** registry);
}

using GetYwnstoreFunction = bool (*)(IDataRegistry**);

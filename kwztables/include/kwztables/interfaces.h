// The data-server and command interfaces. Every operation returns 0; the
// outcome of a data-server operation is kept as the server's last error.
//
// The tables of the interfaces hold their operations only, in the order they
// are declared here (IUnknown's three first); each class adds its virtual
// destructor after them. An object is never deleted through an interface: it
// destroys itself when its last reference is released, so the interfaces'
// destructors are protected and not virtual.
#pragma once

#include <cstdint>

#include "kwztables/guid.h"
#include "kwztables/valeur.h"

namespace kwz {
// Last errors of the data servers.
constexpr int32_t kOk = 0;
constexpr int32_t kErrExists = 1;       // key already there; insertion through no nested server
constexpr int32_t kErrNotFound = 2;     // key not found; compound key leads nowhere
constexpr int32_t kErrOutOfRange = 3;   // index out of range
constexpr int32_t kErrAccess = 4;       // access level too low
// Not done, the server as it was: memory ran out, or a server of the
// caller's own that the call went through threw. No operation throws.
constexpr int32_t kErrFailed = 5;

// Access levels.
constexpr int32_t kLevelReadOnly = 0;
constexpr int32_t kLevelModify = 1;
constexpr int32_t kLevelFull = 2;
}  // namespace kwz

class IUnknown {
 public:
  virtual int32_t QueryInterface(const GUID& identifier, void** out) = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IMultiCommand;

class IReadOnlyDataServer : public IUnknown {
 public:
  virtual int32_t GetClassID(GUID* out) = 0;
  virtual int32_t GetInterfaceID(GUID* out) = 0;
  virtual int32_t GetLastError(int32_t* out) = 0;
  virtual int32_t GetCount(int32_t* out) = 0;
  virtual int32_t Exists(const TCle& key, bool* out) = 0;
  virtual int32_t SetName(const char* name) = 0;
  virtual int32_t GetName(char* buffer, int32_t size) = 0;
  virtual int32_t GetValue(const TCle& key, TValeur* out) = 0;
  virtual int32_t GetValueRef(const TCle& key, const TValeur** out) = 0;
  virtual int32_t GetFirstPos(int32_t* out) = 0;
  virtual int32_t GetEndPos(int32_t* out) = 0;
  virtual int32_t NextPos(int32_t* position) = 0;
  virtual int32_t GetAt(int32_t* position, TCle* key, TValeur* value) = 0;

 protected:
  ~IReadOnlyDataServer() = default;
};

class IModifyDataServer : public IReadOnlyDataServer {
 public:
  virtual int32_t CollectLevelCommands(IMultiCommand* commands, int32_t level, bool recursive) = 0;
  virtual int32_t SetValue(const TCle& key, const TValeur& value) = 0;

 protected:
  ~IModifyDataServer() = default;
};

class IFullDataServer : public IModifyDataServer {
 public:
  virtual int32_t Clear() = 0;
  virtual int32_t Remove(const TCle& key) = 0;
  virtual int32_t Add(const TCle& key, const TValeur& value) = 0;

 protected:
  ~IFullDataServer() = default;
};

class IArrayDataServer : public IFullDataServer {
 public:
  virtual int32_t PushBack(const TCle& key, const TValeur& value) = 0;
  virtual int32_t PushFront(const TCle& key, const TValeur& value) = 0;
  virtual int32_t InsertAfter(const TCle& index, const TValeur& value) = 0;
  virtual int32_t InsertBefore(const TCle& index, const TValeur& value) = 0;

 protected:
  ~IArrayDataServer() = default;
};

class ICommand : public IUnknown {
 public:
  virtual bool CanUndo() = 0;
  virtual void Execute() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;

 protected:
  ~ICommand() = default;
};

class IMultiCommand : public ICommand {
 public:
  virtual void Add(ICommand* command) = 0;

 protected:
  ~IMultiCommand() = default;
};

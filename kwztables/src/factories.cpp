/*
 * Turns class and interface identifiers into new objects, handed out through C entry points. The
 * level functions decide which interfaces a server class is made under and with what access; the
 * make functions and the binary format's writer both ask them, so a nested server is written only
 * if it can be made again. Every creation call returns 0, so success shows only in the pointer
 * handed out.
 */
#include <new>

#include "factory_levels.h"
#include "kwztables/kwztables.h"
#include "servers.h"

using namespace kwz;

namespace {

// Hands the object `make()` makes to `out`; null when there is no memory for it.
template <typename Make>
int32_t hand(Make make, void** out) {
  // Stored as an IUnknown pointer because callers cast the void pointer back to that type. The new
  // object's single reference passes to the caller.
  try {
    *out = static_cast<IUnknown*>(make());
  } catch (const std::bad_alloc&) {
    *out = nullptr;
  }
  return 0;
}

}  // namespace

namespace kwz {

int32_t ArrayLevelMadeFor(const GUID& interfaceId) {
  if (interfaceId == IID_IReadOnlyDataServer) return kLevelReadOnly;
  if (interfaceId == IID_IModifyDataServer) return kLevelModify;
  if (interfaceId == IID_IArrayDataServer) return kLevelFull;
  return kNoServer;
}

int32_t MapLevelMadeFor(const GUID& interfaceId) {
  const bool served = interfaceId == IID_IReadOnlyDataServer || interfaceId == IID_IModifyDataServer ||
                      interfaceId == IID_IFullDataServer;
  // Even a map asked for as read-only gets the full level, so a reader can still add entries to
  // it; an array made read-only takes none.
  return served ? kLevelFull : kNoServer;
}

// Must agree with WyqCreateObject on both server classes, or the writer would accept blocks that
// cannot be read back.
int32_t ServerLevelMadeFor(const GUID& classId, const GUID& interfaceId) {
  if (classId == CLSID_TArrayDataServerSTL) return ArrayLevelMadeFor(interfaceId);
  if (classId == CLSID_TFullDataServerSTL) return MapLevelMadeFor(interfaceId);
  return kNoServer;
}

}  // namespace kwz

extern "C" {

GUID* Get_IID_TArrayDataServerSTL(GUID* out) {
  if (out != nullptr) *out = CLSID_TArrayDataServerSTL;
  return out;
}

GUID* Get_IID_TFullDataServerSTL(GUID* out) {
  if (out != nullptr) *out = CLSID_TFullDataServerSTL;
  return out;
}

GUID* Get_IID_TMultiCommand(GUID* out) {
  if (out != nullptr) *out = CLSID_TMultiCommand;
  return out;
}

int32_t make_NewArrayDataServer(GUID interfaceId, void** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  const int32_t level = ArrayLevelMadeFor(interfaceId);
  return level == kNoServer ? 0 : hand([level] { return new TArrayDataServerSTL(level); }, out);
}

int32_t make_NewFullDataServer(GUID interfaceId, void** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  const int32_t level = MapLevelMadeFor(interfaceId);
  return level == kNoServer ? 0 : hand([level] { return new TFullDataServerSTL(level); }, out);
}

int32_t make_NewMultiCommand(GUID interfaceId, void** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (interfaceId == IID_IMultiCommand) return hand([] { return new TMultiCommand(); }, out);
  return 0;
}

// The first argument is ignored. An unknown class leaves null in the result.
int32_t WyqCreateObject(void*, GUID classId, GUID interfaceId, void** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  if (classId == CLSID_TArrayDataServerSTL) return make_NewArrayDataServer(interfaceId, out);
  if (classId == CLSID_TFullDataServerSTL) return make_NewFullDataServer(interfaceId, out);
  if (classId == CLSID_TMultiCommand) return make_NewMultiCommand(interfaceId, out);
  return 0;
}

}  // extern "C"

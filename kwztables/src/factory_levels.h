// What the library's factories make of the identifiers they are given: the
// access level of the data server made, or kNoServer when they make none.
// The factories themselves and the writer of the binary format (which
// writes only nested servers its reader can make again) both go by these.
#pragma once

#include <cstdint>

#include "kwztables/guid.h"

namespace kwz {

constexpr int32_t kNoServer = -1;

// make_NewArrayDataServer: IReadOnlyDataServer -> 0, IModifyDataServer -> 1, IArrayDataServer -> 2.
int32_t ArrayLevelMadeFor(const GUID& interfaceId);
// make_NewFullDataServer: IReadOnlyDataServer, IModifyDataServer or IFullDataServer -> 2.
int32_t MapLevelMadeFor(const GUID& interfaceId);
// WyqCreateObject: the level of the server made of a class and an interface;
// kNoServer for another class, an interface its class is not made under, or
// the composite command's class.
int32_t ServerLevelMadeFor(const GUID& classId, const GUID& interfaceId);

}  // namespace kwz

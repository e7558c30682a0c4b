// The exports of the data-server library: identifiers, factories and the
// binary serialisation.
#pragma once

#include <cstdint>

#include "kwztables/guid.h"
#include "kwztables/interfaces.h"
#include "kwztables/valeur.h"

extern "C" {

GUID* Get_IID_TArrayDataServerSTL(GUID* out);
GUID* Get_IID_TFullDataServerSTL(GUID* out);
GUID* Get_IID_TMultiCommand(GUID* out);

// IReadOnlyDataServer -> level 0, IModifyDataServer -> 1, IArrayDataServer -> 2, other -> null.
int32_t make_NewArrayDataServer(GUID interfaceId, void** out);
// IReadOnlyDataServer, IModifyDataServer or IFullDataServer -> a map server of level 2, other -> null.
int32_t make_NewFullDataServer(GUID interfaceId, void** out);
// IMultiCommand -> a new composite command, other -> null.
int32_t make_NewMultiCommand(GUID interfaceId, void** out);
// Dispatches on the class identifier to the three factories; other classes give null.
// Every factory gives null too when there is no memory for the object.
int32_t WyqCreateObject(void* unused, GUID classId, GUID interfaceId, void** out);

}  // extern "C"

// Binary serialisation. The buffer is a 16-byte tag followed by the server's
// block; nested servers are written in place and recreated by class.

// The size of the buffer to give SerializeKwzbase for the server: one byte
// more than it writes (16 + the server's block + 1; that last byte is left
// as it was); 0 when the server cannot be written: it holds a text or block
// too long for the format (more than 32767 bytes), servers nested more than
// 262 144 levels below it (a server of the caller's own that makes a new one
// at every level) or itself, a server whose walk gives other than its count,
// a nested server that UnserializeKwzbase could not make again with its
// entries (one whose class and interface identifiers are not a pair the
// library's WyqCreateObject makes a data server of, such as a server of the
// caller's own naming a class of its own; or one holding entries whose pair
// makes an array server below the full access level, which takes none), or
// more than a 32-bit size counts (the walk stops as soon as it passes that);
// 0 too when memory runs out while it is measured.
// Any nesting short of that is written. The identifiers of `server` itself
// are written as it gives them: the reader adds its entries to a target.
int32_t SerializeKwzbaseSize(IReadOnlyDataServer* server);
// Writes the buffer; returns the number of bytes written (the size above less
// one), -1 (nothing written) when the server cannot be written or memory
// runs out.
int32_t SerializeKwzbase(IReadOnlyDataServer* server, GUID tag, void* buffer);
// Adds the entries of the buffer's top block to `target` (a map under their
// keys, an array at its end, in order); returns how many top-level entries
// were read. The buffer is trusted to hold what its counts and lengths say.
// A buffer whose content is refused (a negative count or length, an unknown
// value code, nesting more than 262 144 levels below the top block, a nested
// server that cannot be made), or memory running out while it is read,
// gives -1 and adds nothing. None of the exports throws.
int32_t UnserializeKwzbase(IFullDataServer* target, void* buffer);

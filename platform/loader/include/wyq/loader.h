// Loading of the suite's libraries by name.
//
// A name such as "ywnkeeper.dll" or "WyqDotNet" maps to the file
// "libywnkeeper.so" / "libWyqDotNet.so", installed as "libywnkeeper.so.1"
// (the number is each deliverable's soname number, "libqmxbridge.so.2"):
// such a name is tried under its versioned file name first, then the plain
// one. A file name ("libvtqtaxlogic.so", as a library names its own file) is
// tried as it stands, then under its versioned name, all that a runtime
// installation holds; a file name with its number ("libvtqtransfer.so.2") is
// tried as it stands only. The file is looked up first in the folder of the
// library that asks for it, then through the usual search of the dynamic
// loader.
#pragma once

#include <string>

namespace wyq::loader {

using Handle = void*;

// "name.dll" -> "libname.so"; a file name ("libname.so", "libname.so.2") is kept.
std::string FileNameFor(const std::string& name);

// Loads the library; nullptr when it cannot be found or loaded (see LastError).
// `caller` is any address inside the asking library; by default the address
// of the call site is used.
Handle Load(const std::string& name, const void* caller = nullptr);

// The library of that name when it is already loaded, found as Load would
// find its file; nullptr otherwise (nothing is loaded). No reference is
// taken: the handle is valid while the library stays loaded, and is not
// released.
Handle Find(const std::string& name, const void* caller = nullptr);

// The address of an exported symbol, or nullptr; asked of a null library
// (one that did not load), LastError keeps the reason the load failed.
void* Symbol(Handle library, const char* symbol);

// Releases one reference taken by Load; a null handle is ignored.
void Release(Handle library);

// The reason of the last failure of Load, Find or Symbol on this thread; for
// Load and Find, with every file that was tried.
std::string LastError();

}  // namespace wyq::loader

// The bytes libxml2 (and libxslt, which allocates through it) is asked for,
// counted by allocation functions given to it (see suite/xml_work.h). They
// pass every call on to the C allocator, so that blocks libxml2 took before
// they were given stay valid; a test program installs them while its statics
// are made:
//   const bool kCounted = suite::test::LibxmlWork::Install();
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <libxml/xmlmemory.h>

#include "suite/xml_work.h"

namespace suite::test {

class LibxmlWork {
 public:
  static bool Install() { return xmlMemSetup(&Free, &Malloc, &Realloc, &Strdup) == 0; }
  // Bytes asked for since the functions were given.
  static std::size_t Bytes() { return Counter().load(std::memory_order_relaxed); }

 private:
  static std::atomic<std::size_t>& Counter() {
    static std::atomic<std::size_t> bytes{0};
    return bytes;
  }
  static void* Malloc(size_t size) {
    Counter().fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size);
  }
  static void* Realloc(void* block, size_t size) {
    Counter().fetch_add(size, std::memory_order_relaxed);
    return std::realloc(block, size);
  }
  static void Free(void* block) { std::free(block); }
  static char* Strdup(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(Malloc(size));
    if (copy != nullptr) {
      std::memcpy(copy, text, size);
    }
    return copy;
  }
};

}  // namespace suite::test

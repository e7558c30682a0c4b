// What every fuzz target provides: one run of the code under test on one
// input. The shared entry point (memory_guard.cpp) wraps it with the memory
// check; the replay main or AFL++'s driver feeds it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Runs the code under test on `data`. A fault is a crash, a sanitizer report,
// or an abort() by the target when an invariant breaks.
void RunOne(const uint8_t* data, size_t size);

// Allocation functions that count into the same tally as operator new, for
// C libraries that let their allocator be replaced (libxml2's xmlMemSetup).
void* CountedMalloc(size_t size);
void* CountedRealloc(void* pointer, size_t size);
void CountedFree(void* pointer);
char* CountedStrdup(const char* text);

// Aborts with a message naming the broken invariant.
[[noreturn]] void Fail(const char* what);

}  // namespace fuzz

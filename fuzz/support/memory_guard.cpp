// The entry point of every fuzz target, and its memory check: the bytes live
// through operator new (and the C allocators routed here) may not grow during
// one input beyond a fixed allowance plus a multiple of the input's size. An
// input that makes the code under test hold far more memory than it is large
// is a finding, reported by abort() like any other.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fuzz_target.h"

namespace {

constexpr long long kAllowance = 64LL << 20;  // fixed costs: parsers, caches, first loads
constexpr long long kPerInputByte = 1024;

// Signed: a block a C library took before its allocator was routed here may
// be given back through it.
std::atomic<long long> g_live{0};
std::atomic<long long> g_limit{0};  // 0 outside a run

long long Usable(void* p) { return static_cast<long long>(malloc_usable_size(p)); }

// The input being run, by its FNV-1a hash and size: a reason kept names it.
uint64_t g_input_hash = 0;
size_t g_input_size = 0;

uint64_t Hash(const uint8_t* data, size_t size) {
  uint64_t hash = 14695981039346656037ULL;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ULL;
  return hash;
}

// Where a run under the fuzzer, whose output nobody reads, keeps why an
// input stopped: one line appended to the file $FUZZ_REASONS, the input's
// hash and size first (scripts/fuzz sets it beside the findings).
void KeepReason(const char* what) {
  const char* file = std::getenv("FUZZ_REASONS");
  if (file == nullptr || *file == '\0') return;
  char line[1024];
  const int length = std::snprintf(line, sizeof line, "%016llx %zu %s\n",
                                   static_cast<unsigned long long>(g_input_hash), g_input_size, what);
  if (length <= 0) return;
  if (FILE* out = std::fopen(file, "a")) {
    std::fwrite(line, 1, std::min(static_cast<size_t>(length), sizeof line - 1), out);
    std::fclose(out);
  }
}

void* Take(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return nullptr;
  const long long size_taken = Usable(p);
  const long long now = g_live.fetch_add(size_taken) + size_taken;
  const long long limit = g_limit.load(std::memory_order_relaxed);
  if (limit != 0 && now > limit) {
    std::fprintf(stderr, "fuzz: %lld bytes live, more than the %lld allowed for this input\n", now, limit);
    KeepReason("more bytes live than allowed for this input");
    std::abort();
  }
  return p;
}

void Give(void* p) {
  if (p == nullptr) return;
  g_live.fetch_sub(Usable(p));
  std::free(p);
}

}  // namespace

namespace fuzz {

void* CountedMalloc(size_t size) { return Take(size); }

void* CountedRealloc(void* pointer, size_t size) {
  if (pointer == nullptr) return Take(size);
  const size_t before = malloc_usable_size(pointer);
  void* grown = Take(size);
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, pointer, before < size ? before : size);
  Give(pointer);
  return grown;
}

void CountedFree(void* pointer) { Give(pointer); }

char* CountedStrdup(const char* text) {
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(Take(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  KeepReason(what);
  std::abort();
}

}  // namespace fuzz

void* operator new(size_t size) {
  if (void* p = Take(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const long long start = g_live.load();
  g_limit.store(start + kAllowance + kPerInputByte * static_cast<long long>(size));
  g_input_hash = Hash(data, size);
  g_input_size = size;
  if (std::getenv("FUZZ_TRACE") != nullptr)
    std::fprintf(stderr, "input %016llx %zu\n", static_cast<unsigned long long>(g_input_hash), size);
  fuzz::RunOne(data, size);
  g_limit.store(0);
  return 0;
}

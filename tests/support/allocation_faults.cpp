// The operator new and delete of a test program that makes memory run out
// (suite/allocation_faults.h). They allocate with malloc, so that
// AddressSanitizer still sees every block and reports the leaks at exit.
#include "suite/allocation_faults.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long t_countdown = 0;  // allocations left up to the one that fails; 0: none fails
thread_local bool t_failed = false;

// Whether this allocation is the one planned to fail.
bool Planned() {
  if (t_countdown <= 0 || --t_countdown != 0) return false;
  t_failed = true;
  return true;
}

void* Allocate(std::size_t size) noexcept {
  if (Planned()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace suite::test::allocations {

void FailAt(long n) {
  t_failed = false;
  t_countdown = n;
}

bool Disarm() {
  t_countdown = 0;
  return t_failed;
}

}  // namespace suite::test::allocations

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

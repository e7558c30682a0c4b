#include "QMX_mapping/CValidator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace QMX_mapping {
namespace {

// The instance lives in this storage from the first GetInstance until the
// library's exit routine destroys it. g_generation counts the makings and
// destructions (odd while the instance is there); both happen under the lock.
alignas(CValidator) unsigned char g_storage[sizeof(CValidator)];
std::atomic<std::uint64_t> g_generation{0};
std::mutex g_lifetime;

// The generation this thread last found under the lock (0 before its first
// call). A thread reads the instance without the lock only while the
// generation is still that one: it took the lock after the instance was
// made, so it reads nothing another thread wrote without ordering it first.
thread_local std::uint64_t t_seen = 0;

CValidator* Stored() { return std::launder(reinterpret_cast<CValidator*>(g_storage)); }

// Run when the library is unloaded (or the process ends): destroys the
// instance and marks it gone, so that a later GetInstance makes a new one.
void DestroyInstance() {
    std::lock_guard<std::mutex> lock(g_lifetime);
    const std::uint64_t generation = g_generation.load(std::memory_order_relaxed);
    if (generation % 2 == 1) {
        Stored()->~CValidator();
        g_generation.store(generation + 1, std::memory_order_release);
    }
}

}  // namespace

CValidator* CValidator::GetInstance() {
    if (t_seen != 0 && g_generation.load(std::memory_order_acquire) == t_seen) {
        return Stored();
    }
    std::lock_guard<std::mutex> lock(g_lifetime);
    std::uint64_t generation = g_generation.load(std::memory_order_relaxed);
    if (generation % 2 == 0) {
        ::new (static_cast<void*>(g_storage)) CValidator();
        std::atexit(&DestroyInstance);
        g_generation.store(++generation, std::memory_order_release);
    }
    t_seen = generation;
    return Stored();
}

}  // namespace QMX_mapping

#include "QMX_mapping/CValidator.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace QMX_mapping {
namespace {

// The instance lives in this storage from the first GetInstance until the
// library's exit routine destroys it; g_live says whether it is there. The
// lock only guards making and destroying it.
alignas(CValidator) unsigned char g_storage[sizeof(CValidator)];
std::atomic<bool> g_live{false};
std::mutex g_lifetime;

CValidator* Stored() { return std::launder(reinterpret_cast<CValidator*>(g_storage)); }

// Run when the library is unloaded (or the process ends): destroys the
// instance and marks it gone, so that a later GetInstance makes a new one.
void DestroyInstance() {
    std::lock_guard<std::mutex> lock(g_lifetime);
    if (g_live.load(std::memory_order_relaxed)) {
        Stored()->~CValidator();
        g_live.store(false, std::memory_order_release);
    }
}

}  // namespace

CValidator* CValidator::GetInstance() {
    if (!g_live.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_lifetime);
        if (!g_live.load(std::memory_order_relaxed)) {
            ::new (static_cast<void*>(g_storage)) CValidator();
            std::atexit(&DestroyInstance);
            g_live.store(true, std::memory_order_release);
        }
    }
    return Stored();
}

}  // namespace QMX_mapping

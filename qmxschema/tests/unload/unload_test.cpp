// The binding and its kit leave the process when the last library that uses
// them is unloaded: nothing of theirs holds them in memory (no unique symbol,
// no pending destructor of a thread), and their exit routines run then, so a
// plug-in loaded again starts from a switch made anew, and what they set up
// in the process (for every thread that used them) is given back.
#include <dlfcn.h>
#include <malloc.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator, which takes malloc's place (GCC installs no
// header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <gtest/gtest.h>

namespace {

// Whether a library of that file name is loaded in the process now.
bool Loaded(const char* name) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

template <class F>
F Symbol(void* library, const char* name) {
    void* found = dlsym(library, name);
    EXPECT_NE(found, nullptr) << name << ": " << dlerror();
    return reinterpret_cast<F>(found);
}

// The bytes the process has allocated and not freed.
std::size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A thread of the host that stays alive while plug-ins come and go, running
// what it is given one call at a time.
class HostThread {
public:
    HostThread() : m_thread([this] { Loop(); }) {}
    ~HostThread() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    void Run(std::function<void()> task) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_task = std::move(task);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_task; });
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [this] { return m_stop || m_task; });
            if (m_stop) {
                return;
            }
            m_task();
            m_task = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_task;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace

TEST(Unload, BindingAndKitGoWithTheLastLibraryThatUsesThem) {
    ASSERT_FALSE(Loaded(QMX_LIBRARY));
    ASSERT_FALSE(Loaded(KIT_LIBRARY));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        void* plugin = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin, nullptr) << dlerror();
        EXPECT_TRUE(Loaded(QMX_LIBRARY));
        EXPECT_TRUE(Loaded(KIT_LIBRARY));
        // A switch made anew at each load: on, whatever the last one was set to.
        EXPECT_TRUE(Symbol<bool (*)()>(plugin, "ProbeSwitch")());
        EXPECT_TRUE(Symbol<bool (*)()>(plugin, "ProbeRoundTrip")());
        Symbol<void (*)(bool)>(plugin, "ProbeSetSwitch")(false);
        EXPECT_FALSE(Symbol<bool (*)()>(plugin, "ProbeSwitch")());
        ASSERT_EQ(dlclose(plugin), 0) << dlerror();
        EXPECT_FALSE(Loaded(QMX_LIBRARY));
        EXPECT_FALSE(Loaded(KIT_LIBRARY));
    }
}

// Load, use on this thread and on another that stays alive, unload: after a
// few cycles, more cycles hold no more memory than the libraries that stay
// loaded keep for each load (log4cxx registers its classes again, about
// 1.3 kB). Each cycle once left about 400 kB behind: the other thread's
// scratch document, the kit's registry, and Xerces-C, never shut down.
TEST(Unload, CyclesWithAnotherThreadAliveHoldNoMoreMemory) {
    HostThread other;
    auto cycle = [&other] {
        void* plugin = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin, nullptr) << dlerror();
        auto roundTrip = Symbol<bool (*)()>(plugin, "ProbeRoundTrip");
        bool there = false;
        other.Run([&] { there = roundTrip(); });
        EXPECT_TRUE(there);
        EXPECT_TRUE(roundTrip());
        ASSERT_EQ(dlclose(plugin), 0) << dlerror();
        EXPECT_FALSE(Loaded(KIT_LIBRARY));
    };
    for (int round = 0; round < 2; ++round) {
        cycle();
    }
    constexpr int kCycles = 5;
    const std::size_t before = AllocatedBytes();
    for (int round = 0; round < kCycles; ++round) {
        cycle();
    }
    const std::size_t after = AllocatedBytes();
    EXPECT_LT(after, before + kCycles * 4096) << "grew by " << (after - before) / kCycles << " bytes a cycle";
}

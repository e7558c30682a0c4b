// The binding and its kit leave the process when the last library that uses
// them is unloaded: nothing of theirs holds them in memory (no unique symbol,
// no pending destructor of a thread), and their exit routines run then, so a
// plug-in loaded again starts from a switch made anew.
#include <dlfcn.h>

#include <string>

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

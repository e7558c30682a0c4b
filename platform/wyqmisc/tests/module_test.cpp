// A library loaded by file name for the life of a module, its entry points
// bound by name.
#include "wyqmisc/module.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "wyq/loader.h"

namespace {

TEST(NamedModuleTest, BindsEntryPointsWhileLoadedAndUnloadsAtTheEnd) {
  // The library must not be loaded yet, or the null that Find gives after the scope would not show
  // that the module's end unloaded it.
  ASSERT_EQ(wyq::loader::Find("loader_probe.dll"), nullptr);
  {
    wyq::Module module("loader_probe.dll", false);
    ASSERT_TRUE(module.IsLoaded()) << wyq::loader::LastError();
    EXPECT_EQ(module.FileName(), "loader_probe.dll");
    wyq::ModuleFunction<int()> answer(module, "loader_probe_answer");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer(), 42);
    // A missing name gives an empty function object and no exception, even from a loaded module.
    EXPECT_FALSE(wyq::ModuleFunction<int()>(module, "no_such_entry"));
    EXPECT_NE(wyq::loader::Find("loader_probe.dll"), nullptr);
  }
  EXPECT_EQ(wyq::loader::Find("loader_probe.dll"), nullptr);
}

TEST(NamedModuleTest, AMissingLibraryLeavesAModuleWithoutEntriesOrThrows) {
  wyq::Module module("no_such_library.dll", false);
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(wyq::ModuleFunction<int()>(module, "loader_probe_answer"));
  try {
    wyq::Module("no_such_library.dll", true);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    // rfind from position 0 can only match at the start, so this checks a prefix and whatever
    // follows "not found" is left free.
    EXPECT_EQ(std::string(e.what()).rfind("libno_such_library.so cannot be loaded: not found", 0), 0u) << e.what();
  }
}

}  // namespace

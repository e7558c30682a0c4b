#include "wyq/module.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleTest, MissingLibraryGivesAnInvalidModuleAndRestoresTheErrorMode) {
  wyq::SetErrorMode(0x0004);
  {
    TWyqModule module("no_such_library.dll", true);
    EXPECT_FALSE(module.IsValid());
    EXPECT_EQ(TWyqModule::Bind(module.GetHandle(), "anything"), nullptr);
    TWyqFunction<int()> f(module, "anything");
    EXPECT_FALSE(f.IsBound());
  }
  EXPECT_EQ(wyq::SetErrorMode(0), 0x0004u);
}

TEST(ModuleTest, BindsFunctionsOfALoadedLibrary) {
  TWyqModule module("loader_probe.dll", false);
  ASSERT_TRUE(module.IsValid());
  TWyqFunction<int()> answer(module, "loader_probe_answer");
  ASSERT_TRUE(answer.IsBound());
  EXPECT_EQ(answer.Get()(), 42);
  EXPECT_EQ(TWyqModule::Bind(module.GetHandle(), "missing_function"), nullptr);
}

TEST(ModuleTest, ErrorModeGuardNests) {
  wyq::SetErrorMode(1);
  {
    CWyqErrorMode outer(2);
    {
      CWyqErrorMode inner(3);
      EXPECT_EQ(wyq::SetErrorMode(3), 3u);
    }
    EXPECT_EQ(wyq::SetErrorMode(2), 2u);
  }
  EXPECT_EQ(wyq::SetErrorMode(0), 1u);
}

}  // namespace

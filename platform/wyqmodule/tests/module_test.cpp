/*
 * Exercises loading, binding, default arguments and the error mode guard, mostly against a small
 * probe library. The error mode outlives a test, so those that change it set a known value first
 * and leave 0 behind.
 */
#include "wyq/module.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleTest, MissingLibraryGivesAnInvalidModuleAndRestoresTheErrorMode) {
  // Differs from the 0x8001 set during a load, so a mode left unrestored would show in the last
  // check.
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

// The variant with defaults: numbers left out at the end of a call go as 0;
// unbound, it calls nothing and the caller's out value stays as it was.
TEST(ModuleTest, FunctionWithDefaultsPassesZeroForNumbersLeftOut) {
  TWyqModule module("loader_probe.dll", false);
  TWyqFunctionWithDefaults<int32_t(int32_t, int32_t, int32_t, int32_t)> digits(module, "loader_probe_digits");
  ASSERT_TRUE(digits.IsBound());
  EXPECT_EQ(digits(1, 2, 3, 4), 1234);
  // The fourth place gets its default 0, hence 5670 and not 567.
  EXPECT_EQ(digits(5, 6, 7), 5670);
  EXPECT_EQ(digits(9), 9000);
  // Unbound would also give 0; the IsBound check above rules that out.
  EXPECT_EQ(digits(), 0);

  TWyqFunctionWithDefaults<int32_t(int32_t*, int32_t)> missing(module, "missing_function");
  EXPECT_FALSE(missing.IsBound());
  int32_t out = 5;
  EXPECT_EQ(missing(&out), 0);
  EXPECT_EQ(out, 5);
}

TEST(ModuleTest, ErrorModeGuardNests) {
  wyq::SetErrorMode(1);
  {
    CWyqErrorMode outer(2);
    {
      CWyqErrorMode inner(3);
      // Reads the mode by storing the value already expected, which leaves the guards' state
      // unchanged.
      EXPECT_EQ(wyq::SetErrorMode(3), 3u);
    }
    EXPECT_EQ(wyq::SetErrorMode(2), 2u);
  }
  EXPECT_EQ(wyq::SetErrorMode(0), 1u);
}

}  // namespace

#include "wyq/loader.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* given;
  const char* file;
};

TEST(LoaderTest, MapsNamesToSharedObjectFiles) {
  const NameCase cases[] = {
      {"ywnkeeper.dll", "libywnkeeper.so"},
      {"ywnkeeper.DLL", "libywnkeeper.so"},
      {"WyqDotNet", "libWyqDotNet.so"},
      {"kwztables", "libkwztables.so"},
      {"C:\\suite\\vtqconvxml2011_1.dll", "libvtqconvxml2011_1.so"},
      {"libfoo.so", "libfoo.so"},
  };
  for (const auto& c : cases) EXPECT_EQ(wyq::loader::FileNameFor(c.given), c.file) << c.given;
}

TEST(LoaderTest, LoadsNextToTheAskingLibraryAndBindsSymbols) {
  wyq::loader::Handle h = wyq::loader::Load("loader_probe.dll");
  ASSERT_NE(h, nullptr) << wyq::loader::LastError();
  auto answer = reinterpret_cast<int (*)()>(wyq::loader::Symbol(h, "loader_probe_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(wyq::loader::Symbol(h, "no_such_symbol"), nullptr);
  EXPECT_FALSE(wyq::loader::LastError().empty());
  wyq::loader::Release(h);
}

TEST(LoaderTest, MissingLibraryAndHiddenItemsFailCleanly) {
  EXPECT_EQ(wyq::loader::Load("no_such_library_anywhere"), nullptr);
  // The reason names the files tried: the versioned and plain names, next to
  // the suite's libraries and through the usual search.
  const std::string why = wyq::loader::LastError();
  EXPECT_EQ(why.rfind("libno_such_library_anywhere.so cannot be loaded: not found (tried ", 0), 0u) << why;
  EXPECT_NE(why.find("/libno_such_library_anywhere.so.1, "), std::string::npos) << why;
  EXPECT_NE(why.find("libno_such_library_anywhere.so (library search path)"), std::string::npos) << why;
  // Binding a symbol of the library that did not load keeps that reason.
  EXPECT_EQ(wyq::loader::Symbol(nullptr, "entry"), nullptr);
  EXPECT_EQ(wyq::loader::LastError(), why);

  wyq::loader::HideLibraryForTests("loader_probe");
  EXPECT_EQ(wyq::loader::Load("loader_probe.dll"), nullptr);
  wyq::loader::ClearHiddenForTests();

  wyq::loader::HideSymbolForTests("loader_probe_answer");
  wyq::loader::Handle h = wyq::loader::Load("loader_probe");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  wyq::loader::ClearHiddenForTests();
  EXPECT_NE(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  wyq::loader::Release(h);
  wyq::loader::Release(nullptr);
}

}  // namespace

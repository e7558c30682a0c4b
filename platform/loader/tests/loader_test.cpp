#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

#include <gtest/gtest.h>

#include "suite/locales.h"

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
      // A file name with its number, as the soname names a library.
      {"libvtqtransfer.so.2", "libvtqtransfer.so.2"},
      {"/usr/lib/x86_64-linux-gnu/libvtqtransfer.so.1", "libvtqtransfer.so.1"},
      {"libfoo.so.2.1.0", "libfoo.so.2.1.0"},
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

// A library named by its file ("libx.so", as a library names its own file)
// whose plain file is absent, as in a runtime installation: its versioned file
// is loaded, and found once loaded, under either name.
TEST(LoaderTest, AFileNameFallsBackOnTheVersionedFile) {
  const std::string file = "libloader_probe_versioned.so";
  EXPECT_EQ(wyq::loader::Find(file), nullptr);  // there, but not loaded
  EXPECT_NE(wyq::loader::LastError().find("is not loaded"), std::string::npos) << wyq::loader::LastError();
  wyq::loader::Handle h = wyq::loader::Load(file);
  ASSERT_NE(h, nullptr) << wyq::loader::LastError();
  EXPECT_NE(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  EXPECT_EQ(wyq::loader::Find(file), h);
  EXPECT_EQ(wyq::loader::Find("loader_probe_versioned.dll"), h);
  wyq::loader::Release(h);
  // Finding took no reference: the release unloaded it.
  EXPECT_EQ(wyq::loader::Find(file), nullptr);
}

// A file name with its number is loaded as it stands, and found once loaded
// under it and under the library's other names; hidden under each.
TEST(LoaderTest, AFileNameWithItsNumberLoadsAsItStands) {
  const std::string file = "libloader_probe_versioned.so.1";
  wyq::loader::Handle h = wyq::loader::Load(file);
  ASSERT_NE(h, nullptr) << wyq::loader::LastError();
  EXPECT_NE(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  EXPECT_EQ(wyq::loader::Find(file), h);
  EXPECT_EQ(wyq::loader::Find("loader_probe_versioned"), h);
  wyq::loader::HideLibraryForTests("loader_probe_versioned.dll");
  EXPECT_EQ(wyq::loader::Find(file), nullptr);
  EXPECT_EQ(wyq::loader::Load(file), nullptr);
  wyq::loader::ClearHiddenForTests();
  wyq::loader::Release(h);

  // Only that file is tried: not its plain name, nor another number.
  EXPECT_EQ(wyq::loader::Load("libloader_probe.so.7"), nullptr);
  const std::string why = wyq::loader::LastError();
  EXPECT_EQ(why.rfind("libloader_probe.so.7 cannot be loaded: not found (tried ", 0), 0u) << why;
  EXPECT_EQ(why.find("libloader_probe.so,"), std::string::npos) << why;
  EXPECT_EQ(why.find(".so.7.so"), std::string::npos) << why;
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

  wyq::loader::Handle loaded = wyq::loader::Load("loader_probe");
  ASSERT_NE(loaded, nullptr);
  wyq::loader::HideLibraryForTests("loader_probe");
  EXPECT_EQ(wyq::loader::Load("loader_probe.dll"), nullptr);
  EXPECT_EQ(wyq::loader::Find("loader_probe.dll"), nullptr);  // loaded, yet hidden
  wyq::loader::ClearHiddenForTests();
  EXPECT_EQ(wyq::loader::Find("loader_probe.dll"), loaded);
  wyq::loader::Release(loaded);

  wyq::loader::HideSymbolForTests("loader_probe_answer");
  wyq::loader::Handle h = wyq::loader::Load("loader_probe");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  wyq::loader::ClearHiddenForTests();
  EXPECT_NE(wyq::loader::Symbol(h, "loader_probe_answer"), nullptr);
  wyq::loader::Release(h);
  wyq::loader::Release(nullptr);
}

// The reasons a host reads are the same in the French locale it runs in:
// the system's texts in the C locale, never translated bytes of another
// encoding in the suite's Windows-1252 messages.
TEST(LoaderTest, ReasonsDoNotFollowTheProcessLocale) {
  const suite::test::LocaleScope french("fr_FR.UTF-8");
  ASSERT_TRUE(french.Set()) << "the fr_FR.UTF-8 locale is missing (scripts/setup generates it)";
  EXPECT_EQ(wyq::loader::Load("no_such_library_anywhere"), nullptr);
  const std::string why = wyq::loader::LastError();
  EXPECT_EQ(why.rfind("libno_such_library_anywhere.so cannot be loaded: not found (tried ", 0), 0u) << why;
  wyq::loader::Handle h = wyq::loader::Load("loader_probe");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(wyq::loader::Symbol(h, "loader_probe_absent"), nullptr);
  const std::string symbol = wyq::loader::LastError();
  EXPECT_NE(symbol.find("undefined symbol: loader_probe_absent"), std::string::npos) << symbol;
  for (const char c : why + symbol) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << why << symbol;
  wyq::loader::Release(h);
}

// Loading a library again, under any of its names or for another caller,
// gives the same handle; it stays loaded until every load is released, and
// what it exports is found again once it is loaded anew.
TEST(LoaderTest, EachLoadHoldsTheLibraryUntilReleased) {
  const void* otherCaller = reinterpret_cast<const void*>(&wyq::loader::FileNameFor);
  const wyq::loader::Handle handles[] = {wyq::loader::Load("loader_probe"), wyq::loader::Load("loader_probe.dll"),
                                         wyq::loader::Load("loader_probe"), wyq::loader::Load("loader_probe", otherCaller)};
  ASSERT_NE(handles[0], nullptr) << wyq::loader::LastError();
  for (wyq::loader::Handle h : handles) EXPECT_EQ(h, handles[0]);
  for (int round = 0; round < 2; ++round) {
    auto answer = reinterpret_cast<int (*)()>(wyq::loader::Symbol(handles[0], "loader_probe_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
  }
  for (wyq::loader::Handle h : handles) {
    EXPECT_EQ(wyq::loader::Find("loader_probe"), handles[0]);
    wyq::loader::Release(h);
  }
  EXPECT_EQ(wyq::loader::Find("loader_probe"), nullptr);

  wyq::loader::Handle again = wyq::loader::Load("loader_probe");
  ASSERT_NE(again, nullptr);
  auto answer = reinterpret_cast<int (*)()>(wyq::loader::Symbol(again, "loader_probe_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  wyq::loader::Release(again);
  EXPECT_EQ(wyq::loader::Find("loader_probe"), nullptr);
}

}  // namespace

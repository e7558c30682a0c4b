// The system's texts in a French locale: what the suite's messages take of
// them is the same as in the C locale.
#include "wyq/system_text.h"

#include "suite/locales.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

bool Ascii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

TEST(SystemText, TheSystemsTextsAreTheCLocalesWhateverTheProcessLocale) {
  const std::string reasonInC = wyq::system::Reason(EACCES);
  std::string loadInC;
  {
    wyq::system::InCLocale c;
    ::dlopen("/aucun/dossier/libabsente.so", RTLD_NOW);
    loadInC = ::dlerror();
  }
  const suite::test::LocaleScope french("fr_FR.UTF-8");
  ASSERT_TRUE(french.Set()) << "the fr_FR.UTF-8 locale is missing (scripts/setup generates it)";
  // The process's own texts are French here ...
  EXPECT_NE(std::string(std::strerror(EACCES)), reasonInC);
  // ... the suite's stay those of the C locale.
  EXPECT_EQ(wyq::system::Reason(EACCES), reasonInC);
  EXPECT_EQ(reasonInC, "Permission denied");
  ::dlopen("/aucun/dossier/libabsente.so", RTLD_NOW);
  std::string load;
  {
    wyq::system::InCLocale c;
    load = ::dlerror();
  }
  EXPECT_EQ(load, loadInC);
  EXPECT_TRUE(Ascii(load)) << load;
  EXPECT_NE(load.find("cannot open shared object file"), std::string::npos) << load;
}

}  // namespace

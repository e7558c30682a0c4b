// A load that runs out of memory. This program replaces operator new: once
// armed, the n-th allocation fails with std::bad_alloc, and the program notes
// whether the parser (Xerces-C, which turns it into its own out-of-memory
// exception) or other code asked for it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "suite/files.h"
#include "test_qmx.h"

// Xerces-C leaves a parser's memory behind by design once it has run out
// (it skips its clean-up after its out-of-memory exception): leaks cannot be
// checked in a program that makes it run out.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

long g_countdown = 0;  // allocations left before the one that fails; 0: none fails
bool g_failed = false;
bool g_failedInParser = false;

bool InParser(void* caller) {
  Dl_info info{};
  return dladdr(caller, &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "libxerces-c") != nullptr;
}

void* Allocate(std::size_t size, void* caller) {
  if (g_countdown > 0 && --g_countdown == 0) {
    g_failed = true;
    g_failedInParser = InParser(caller);
    throw std::bad_alloc();
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Each allocation of a load fails in turn. Wherever it fails, the load
// answers false and the failure is reported, never thrown (the default
// exception mode): "Pas assez de mémoire." when the parser asked for the
// memory, "Erreur indéterminée." for any other std::bad_alloc, in the last
// error and in the response the Save gives; where no strategy could be made
// to hold a response, in the last error alone.
TEST(LoadMemory, TheParserRunningOutIsToldApartFromOtherFailures) {
  // A first run sets up what a process sets up once (the parser, loggers).
  qmxtest::Adaptateur(qmxtest::kRequete24).Execute();
  int parserReports = 0;
  int otherReports = 0;
  bool completed = false;
  for (long n = 1; !completed && n < 100000; ++n) {
    qmxtest::Adaptateur adapter("");
    bool loaded = false;
    bool escaped = false;
    g_failed = false;
    g_countdown = n;
    try {
      loaded = adapter.Load(qmxtest::kRequete24);
    } catch (const std::bad_alloc&) {
      escaped = true;
    }
    g_countdown = 0;
    const std::string erreur = adapter.GetDerniereErreur();
    const std::string text = adapter.Save();
    if (!g_failed) {
      completed = true;
      EXPECT_TRUE(loaded);
      EXPECT_EQ(qmxtest::StatutDe(text).code, "");
      break;
    }
    SCOPED_TRACE("allocation " + std::to_string(n));
    EXPECT_FALSE(escaped);
    EXPECT_FALSE(loaded);
    const std::string expected = g_failedInParser ? "Pas assez de mémoire." : "Erreur indéterminée.";
    EXPECT_EQ(erreur.rfind(expected.substr(0, expected.size() - 1), 0), 0u) << erreur;
    if (escaped || text.empty()) continue;
    const qmxtest::Statut statut = qmxtest::StatutDe(text);
    ASSERT_EQ(statut.messages.size(), 1u);
    EXPECT_EQ(statut.messages[0].texte, expected);
    ++(g_failedInParser ? parserReports : otherReports);
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(parserReports, 0);
  EXPECT_GT(otherReports, 0);
}

// Each allocation of a run in file mode fails in turn (the adapter itself
// allocates nothing). The run never throws std::bad_alloc: either the
// response replaced the request and nothing is reported, or the request file
// is as it was, and the failure is in the last error and thrown as the
// exception mode's bit 4 throws what the response cannot carry.
TEST(RunMemory, AFileModeRunSavesItsResponseWholeOrKeepsTheRequestAndSaysWhy) {
  const std::string path = suite::test::TempFile("qmxbridge", "requete.xml");
  suite::test::WriteWholeFile(path, qmxtest::kRequete24);
  {
    qmxtest::Adaptateur warm(path);
    warm.SetModeString(false);
    warm.Execute();
  }
  int kept = 0;
  bool completed = false;
  for (long n = 1; !completed && n < 100000; ++n) {
    suite::test::WriteWholeFile(path, qmxtest::kRequete24);
    qmxtest::Adaptateur adapter(path);
    adapter.SetModeString(false);
    bool escaped = false;
    std::string thrown;
    g_failed = false;
    g_countdown = n;
    try {
      adapter.Execute();
    } catch (const std::bad_alloc&) {
      escaped = true;
    } catch (const std::runtime_error& e) {
      thrown = e.what();
    }
    g_countdown = 0;
    completed = !g_failed;
    SCOPED_TRACE("allocation " + std::to_string(n));
    EXPECT_FALSE(escaped);
    const std::string content = suite::test::ReadWholeFile(path);
    if (content == qmxtest::kRequete24) {
      ++kept;
      EXPECT_FALSE(completed);
      EXPECT_NE(adapter.GetDerniereErreur(), "");
      EXPECT_NE(thrown, "");
      EXPECT_EQ(adapter.GetDerniereErreur().rfind(thrown.substr(0, thrown.size() - 1), 0), 0u)
          << adapter.GetDerniereErreur() << " / " << thrown;
    } else {
      EXPECT_EQ(adapter.appels, 1);
      EXPECT_EQ(adapter.GetDerniereErreur(), "");
      EXPECT_EQ(thrown, "");
      EXPECT_EQ(content.find("<qmx version=\"2.4\""), content.find("<qmx")) << content;
      EXPECT_EQ(qmxtest::StatutDe(content).service, "S1");
    }
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(kept, 0);
  ::unlink(path.c_str());
}

}  // namespace

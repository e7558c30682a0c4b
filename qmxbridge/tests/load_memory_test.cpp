// A load that runs out of memory. This program replaces operator new: once
// armed, the n-th allocation fails with std::bad_alloc, and the program notes
// whether the parser (Xerces-C, which turns it into its own out-of-memory
// exception) or other code asked for it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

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

// Each allocation of a load fails in turn. A failure while the request is
// parsed is reported in the response: "Pas assez de mémoire." when the
// parser asked for the memory, "Erreur indéterminée." for any other
// std::bad_alloc. Before the parse the exception reaches the caller.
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
    const std::string text = adapter.Save();
    if (!g_failed) {
      completed = true;
      EXPECT_TRUE(loaded);
      EXPECT_EQ(qmxtest::StatutDe(text).code, "");
      break;
    }
    if (escaped) continue;
    SCOPED_TRACE("allocation " + std::to_string(n));
    EXPECT_FALSE(loaded);
    const qmxtest::Statut statut = qmxtest::StatutDe(text);
    ASSERT_EQ(statut.messages.size(), 1u);
    const std::string expected = g_failedInParser ? "Pas assez de mémoire." : "Erreur indéterminée.";
    EXPECT_EQ(statut.messages[0].texte, expected);
    ++(g_failedInParser ? parserReports : otherReports);
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(parserReports, 0);
  EXPECT_GT(otherReports, 0);
}

}  // namespace

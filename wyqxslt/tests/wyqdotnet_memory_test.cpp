// The transformer's C entry point while memory runs out: run with its first
// allocation failing, then its second, and so on until it runs whole, it
// answers null with a reason in C_LastError, or the whole result. Nothing is
// thrown, even where memory runs out inside libxml2's and libxslt's
// callbacks (the stylesheet reads a document of its folder).
#include <gtest/gtest.h>

#include <string>

#include "WyqDotNet.h"
#include "suite/allocation_faults.h"

namespace {

namespace allocations = suite::test::allocations;

const std::string kSheet = std::string(WYQXSLT_FIXTURES) + "/unsafe/read_sibling.xsl";
const char* const kInput = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx>Noël</qmx>";

// The result as a text, "<null: reason>" for none.
std::string Transform() {
  char* out = C_XSLTransform(kInput, kSheet.c_str());
  if (out == nullptr) return std::string("<null: ") + C_LastError() + ">";
  std::string text = out;
  C_FreeBuffer(out);
  return text;
}

TEST(WyqDotNetMemory, MemoryRunningOutGivesNoResultAndSaysWhy) {
  const std::string whole = Transform();
  ASSERT_NE(whole.find("<lu>voisin</lu>"), std::string::npos) << whole;
  long failures = 0;
  for (long n = 1;; ++n) {
    allocations::FailAt(n);
    char* out = C_XSLTransform(kInput, kSheet.c_str());
    const bool failed = allocations::Disarm();
    if (out == nullptr) {
      ++failures;
      EXPECT_STRNE(C_LastError(), "") << "allocation " << n;
    } else {
      EXPECT_EQ(out, whole) << "allocation " << n;
      C_FreeBuffer(out);
    }
    if (!failed || HasFailure()) break;
  }
  EXPECT_GT(failures, 5);
  EXPECT_EQ(Transform(), whole);
}

}  // namespace

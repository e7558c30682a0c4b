// The transformer's input: the input is a document migrated from schema 2.2
// to 2.4 through the shipped stylesheets, by the version migration and the
// XSL transformer it loads. libxml2's allocations count in the memory check.
#include <libxml/globals.h>
#include <libxml/xmlmemory.h>

#include <string>

#include "support/fuzz_target.h"
#include "wyqxslt/XMLTransform.h"

namespace {

const bool kCounted = [] {
  xmlMemSetup(fuzz::CountedFree, fuzz::CountedMalloc, fuzz::CountedRealloc, fuzz::CountedStrdup);
  return true;
}();

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  (void)kCounted;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string output = "unchanged";
  if (!XMLTransform(input, "2.2", output, "2.4", FUZZ_XSLT_DIR)) {
    if (output != "unchanged") Fail("a failed migration changed its output");
  } else if (output.empty()) {
    Fail("a migration answered true with no text");
  }
}

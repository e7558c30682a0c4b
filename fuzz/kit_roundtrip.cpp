// Values and documents of the data-binding kit, against a model kept beside
// them.
//
// The input is lines. A first line "v" makes the others values: each is read
// by the kit and by the target's own reader of its form, and both must agree
// on the value or on the refusal; written texts read back the same way, also
// through a saved document (kit_roundtrip/values.h). A first line "d" makes
// the others edits of a document: each edit is made on the kit and on a
// model tree, and the trees, the objects held on them and the members edited
// must agree after each; saves must read back as the model, and be refused
// exactly when the model refuses them (kit_roundtrip/documents.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "kit_roundtrip/documents.h"
#include "kit_roundtrip/values.h"
#include "support/fuzz_target.h"

namespace {

std::vector<std::string> Lines(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(std::string(reinterpret_cast<const char*>(data), size));
  if (lines[0] == "v") {
    kitfuzz::RunValues(lines);
  } else if (lines[0] == "d") {
    kitfuzz::RunDocuments(lines);
  }
}

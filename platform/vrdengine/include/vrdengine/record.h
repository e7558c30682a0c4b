// What the engine's stand-ins record of the calls they are given, for the
// tests that read it: the latest entries only, in the order they came, so
// that a process making calls for ever keeps no more than kKept of them
// (once kKept are kept, the older half goes).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace vrdengine {

class Record : public std::vector<std::string> {
 public:
  static constexpr size_t kKept = 512;
  // Appends an entry; once kKept are kept, the older half goes first.
  void push_back(std::string entry) {
    if (size() >= kKept) erase(begin(), begin() + static_cast<std::ptrdiff_t>(kKept / 2));
    std::vector<std::string>::push_back(std::move(entry));
  }
};

}  // namespace vrdengine

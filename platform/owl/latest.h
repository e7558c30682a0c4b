// What the class library records for the tests that read it (the cursors
// made current, the messages posted) keeps the latest entries only, so that
// a process running for ever holds no more than kLatestKept of each (once
// they are kept, the older half goes). Internal to the class library.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace OWL {

constexpr std::size_t kLatestKept = 512;

template <class T>
void KeepLatest(std::vector<T>& record, T entry) {
  if (record.size() >= kLatestKept)
    record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(kLatestKept / 2));
  record.push_back(std::move(entry));
}

}  // namespace OWL

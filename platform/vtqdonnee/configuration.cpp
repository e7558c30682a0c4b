/*
 * Keeps texts by item number in one map shared by the whole process, which the three functions
 * below read, fill and empty.
 */
#include "vtqdonnee/configuration.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {
std::map<int32_t, std::string>& chaines() {
  static std::map<int32_t, std::string> c;
  return c;
}
}  // namespace

int32_t GetChaineDansVestraREF(int32_t item, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const auto found = chaines().find(item);
  if (found == chaines().end()) return 0;
  // One byte is kept for the terminator: "abcdef" with a size of 4 gives "abc", and the call still
  // returns 1.
  const size_t length = std::min(found->second.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, found->second.data(), length);
  buffer[length] = '\0';
  return 1;
}

void SetChaineDansVestraREF(int32_t item, const std::string& text) { chaines()[item] = text; }
void EffaceChainesVestraREF() { chaines().clear(); }

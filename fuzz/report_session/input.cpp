#include "report_session/input.h"

#include <cstdlib>
#include <cstring>

namespace fuzz::session {

Input::Input(const uint8_t* data, size_t size)
    : _data(data), _size(size), _trace(std::getenv("FUZZ_TRACE") != nullptr) {}

int Input::Step(const char* letters, size_t others) {
  if (!More()) return -1;
  ++_steps;
  const uint8_t byte = _data[_pos++];
  const size_t count = others != 0 ? others : std::strlen(letters);
  if (const char* found = byte != 0 ? std::strchr(letters, byte) : nullptr) return static_cast<int>(found - letters);
  return static_cast<int>(byte % count);
}

namespace {

// A byte as a number: '0'..'9' give 0..9, 'a'..'z' 10..35, other bytes
// themselves.
int Value(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'z') return 10 + byte - 'a';
  return byte;
}

}  // namespace

int Input::Number(int count) {
  if (_pos >= _size || count <= 0) return 0;
  int value = Value(_data[_pos++]);
  // Past 256 (a line of a long list) a second byte follows: the first counts
  // hundreds.
  if (count > 256 && _pos < _size) value = value * 100 + Value(_data[_pos++]);
  return value % count;
}

void Input::Trace(const std::string& line) const {
  if (_trace) std::fprintf(stderr, "%*s%s\n", 2 * depth, "", line.c_str());
}

}  // namespace fuzz::session

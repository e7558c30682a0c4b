// The input of the session fuzz target, read as the steps run: a step's
// letter, then its numbers. Letters and digits make seeds readable ("z0100"
// is a zoomed preview on session 0); any other byte still means a step or a
// number, so that every input runs. FUZZ_TRACE=1 in the environment prints
// each step as it is taken, which is how a finding is read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz::session {

class Input {
 public:
  Input(const uint8_t* data, size_t size);

  // Whether a step may still be taken: input left and fewer steps than the
  // cap taken so far.
  bool More() const { return _pos < _size && _steps < kMaxSteps; }
  // The next step among the letters of `letters` (its index): a byte that is
  // one of them gives it, any other byte is taken modulo their number, or
  // modulo `others` when given (letters added after the first `others` are
  // reached by their own byte only, so that older inputs read as before).
  // Counts against the cap; -1 when no step is left.
  int Step(const char* letters, size_t others = 0);
  // A number below `count`: '0'..'9' give 0..9, 'a'..'z' 10..35, other
  // bytes themselves, modulo `count`; 0 once the input is exhausted. Above
  // 256 it takes two bytes, hundreds then units ("k5" is 2005).
  int Number(int count);
  bool Flag() { return Number(2) == 1; }

  // Nesting of windows and host steps opened from inside them.
  int depth = 0;
  static constexpr int kMaxDepth = 3;

  // Prints one line of the trace, indented by the depth, when asked for.
  void Trace(const std::string& line) const;
  bool Tracing() const { return _trace; }

 private:
  static constexpr int kMaxSteps = 120;
  const uint8_t* _data;
  size_t _size;
  size_t _pos = 0;
  int _steps = 0;
  bool _trace;
};

}  // namespace fuzz::session

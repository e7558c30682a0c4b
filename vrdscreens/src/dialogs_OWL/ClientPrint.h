// The part of the print client window that the print-out reads: the print
// options handed to document modules through the parameter block.
#pragma once

class TClientPrint {
 public:
  // The three print flags the engine's pages see while the window lives.
  struct PrintOptions {
    bool flags[3] = {false, false, false};
  };
  const PrintOptions* print_options() const { return &_options; }
  PrintOptions& options() { return _options; }

 private:
  PrintOptions _options;
};

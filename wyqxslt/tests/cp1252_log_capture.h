// A log capture that compares Windows-1252 texts. The libraries hand log4cxx
// UTF-8 texts; the shared capture returns them in the character set of the
// locale, so the capture runs under a UTF-8 character type and the expected
// texts are converted the same way.
#pragma once

#include <clocale>
#include <string>

#include "suite/log_capture.h"
#include "wyqxslt/TransformLog.h"

namespace suite::test {

class Cp1252LogCapture {
 public:
  Cp1252LogCapture() : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Cp1252LogCapture() { std::setlocale(LC_CTYPE, previous_.c_str()); }
  Cp1252LogCapture(const Cp1252LogCapture&) = delete;
  Cp1252LogCapture& operator=(const Cp1252LogCapture&) = delete;

  bool Contains(const std::string& logger, const std::string& level, const std::string& text) const {
    return capture_.Contains(logger, level, wyqxslt::Cp1252ToUtf8(text));
  }
  std::vector<LogLine> Lines(const std::string& logger, const std::string& level = "") const {
    return capture_.Lines(logger, level);
  }
  void Clear() { capture_.Clear(); }

 private:
  std::string previous_;
  LogCapture capture_;
};

}  // namespace suite::test

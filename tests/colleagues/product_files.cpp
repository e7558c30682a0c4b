/*
 * Gives the product tests their access to the process's registry, a capture of ERROR log lines and
 * zero-padded numbers.
 */
#include "product_files.h"

#include "suite/log_capture.h"
#include "ywnkeeper/data_registry.h"

namespace colleagues {

IDataRegistry* ProcessRegistry() {
  IDataRegistry* registry = nullptr;
  return CreateYwnstore() && GetYwnstore(&registry) ? registry : nullptr;
}

std::string ErrorLinesOf(const std::function<void()>& read) {
  const suite::test::LogCapture capture;
  read();
  std::string lines;
  for (const suite::test::LogLine& line : capture.Lines()) {
    if (line.level == "ERROR") lines += (lines.empty() ? "" : " | ") + line.logger + ": " + line.text;
  }
  return lines;
}

std::string Numbered(int number, int width) {
  std::string digits = std::to_string(number);
  // Numbered(42) gives "0042"; a number longer than the width stays whole, and the size check
  // keeps the unsigned subtraction from wrapping.
  return std::string(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, '0') + digits;
}

}  // namespace colleagues

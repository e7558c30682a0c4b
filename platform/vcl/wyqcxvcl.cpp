/*
 * Keeps two process-wide texts in function-local statics, each made at its first use, so a setter
 * called during static initialisation still finds its string.
 */
#include "vcl/wyqcxvcl.h"

namespace {
std::string& helpFile() {
  static std::string f;
  return f;
}
std::string& applicationName() {
  static std::string n;
  return n;
}
}  // namespace

std::string TWyqCxVclConfig::getHelpFile() { return helpFile(); }
void TWyqCxVclConfig::setHelpFile(const std::string& file) { helpFile() = file; }
std::string TWyqCxVclConfig::getApplicationName() { return applicationName(); }
void TWyqCxVclConfig::setApplicationName(const std::string& name) { applicationName() = name; }

// The user's settings file of a test ($XDG_CONFIG_HOME/tessaly/vrd_config.ini,
// the test program's own folder), and the configuration as a process started
// afresh over it has it: the test writes what the file holds, or removes
// it, and the configuration reads it again.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "suite/files.h"
#include "vrdpagefmt/global_config.h"

namespace vrd::test {

inline std::string SettingsFile() {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  return std::string(home ? home : "") + "/tessaly/vrd_config.ini";
}

// The settings file holding `content` (no file when none), and every
// setting what it gives (the defaults for no file).
inline void SettingsAfresh(const std::optional<std::string>& content = std::nullopt) {
  const std::string file = SettingsFile();
  GlobalConfig& config = GlobalConfig::GetInstance();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  config.refresh();  // nothing saved: what the process holds of the file goes
  config.reset();
  if (!content) return;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  suite::test::WriteWholeFile(file, *content);
  config.refresh();
}

}  // namespace vrd::test

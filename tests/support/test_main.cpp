// The one place where log4cxx is configured for the test programs: nothing is
// printed unless a test captures it, and numbers never follow the locale of
// the machine unless a test sets one. The user's settings files go to a
// folder of the test program's own, removed when it ends, never to the home
// folder of whoever runs the tests.
#include <gtest/gtest.h>
#include <log4cxx/basicconfigurator.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "wyqfile/atomic_file.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());
  // A folder of its own (mode 0700) as $XDG_CONFIG_HOME while the program runs.
  std::optional<wyq::file::TempFolder> config_home;
  try {
    config_home.emplace("suite_config");
  } catch (const wyq::file::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  setenv("XDG_CONFIG_HOME", config_home->path().c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

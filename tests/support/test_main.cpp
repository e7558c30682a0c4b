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
#include <filesystem>
#include <string>

namespace {

// A folder of its own (mkdtemp, mode 0700) as $XDG_CONFIG_HOME while the
// program runs.
class ConfigHome {
 public:
  ConfigHome() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/suite_config_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    _folder = pattern;
    setenv("XDG_CONFIG_HOME", _folder.c_str(), 1);
  }
  ~ConfigHome() {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

 private:
  std::string _folder;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());
  const ConfigHome config_home;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

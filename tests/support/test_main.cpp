// The one place where log4cxx is configured for the test programs: nothing is
// printed unless a test captures it, and numbers never follow the locale of
// the machine unless a test sets one.
#include <gtest/gtest.h>
#include <log4cxx/basicconfigurator.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getOff());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

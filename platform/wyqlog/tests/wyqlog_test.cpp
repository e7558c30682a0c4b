#include <gtest/gtest.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/spi/loggingevent.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <regex>

#include "suite/log_capture.h"
#include "wyq/cp1252.h"
#include "wyq/log.h"

namespace {

TEST(Cp1252Test, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(wyq::cp1252::FromUtf8(wyq::cp1252::ToUtf8(all)), all);
  EXPECT_EQ(wyq::cp1252::ToUtf8("€"), "\xE2\x82\xAC");
  EXPECT_EQ(wyq::cp1252::ToUtf8("é"), "\xC3\xA9");
}

TEST(Cp1252Test, WhatWindows1252LacksBecomesAQuestionMark) {
  EXPECT_EQ(wyq::cp1252::FromUtf8("\xE2\x88\x9E"), "?");      // infinity sign
  EXPECT_EQ(wyq::cp1252::FromUtf8("a\xC3"), "a?");             // cut short
  EXPECT_EQ(wyq::cp1252::FromUtf8("\xFF" "b"), "?b");          // not UTF-8
  EXPECT_EQ(wyq::cp1252::FromUtf8("\xF0\x9F\x98\x80"), "?");  // outside the basic plane
}

// Every capital of the code page has its small letter, by the code page's
// own table; every other byte, the small letters and the signs among them
// (×, ÷, ß, µ, ª), stays as it is.
TEST(Cp1252Test, CapitalsAndTheirSmallLetters) {
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞŠŒŽŸ";
  const std::string small = "abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþšœžÿ";
  ASSERT_EQ(capitals.size(), small.size());
  for (int b = 0; b < 256; ++b) {
    const size_t at = capitals.find(static_cast<char>(b));
    const unsigned char expected =
        static_cast<unsigned char>(at == std::string::npos ? static_cast<char>(b) : small[at]);
    EXPECT_EQ(wyq::cp1252::ToLower(static_cast<unsigned char>(b)), expected) << "byte " << b;
  }
  EXPECT_TRUE(wyq::cp1252::EqualIgnoringCase(capitals, small));
  EXPECT_TRUE(wyq::cp1252::EqualIgnoringCase("Œuvres d'ÉTÉ", "œUVRES D'été"));
  EXPECT_FALSE(wyq::cp1252::EqualIgnoringCase("Étude", "Etude"));
  EXPECT_FALSE(wyq::cp1252::EqualIgnoringCase("×", "÷"));
  EXPECT_FALSE(wyq::cp1252::EqualIgnoringCase("ab", "abc"));
  EXPECT_TRUE(wyq::cp1252::StartsIgnoringCase("ÉTAT CIVIL", "état"));
  EXPECT_TRUE(wyq::cp1252::StartsIgnoringCase("État", ""));
  EXPECT_FALSE(wyq::cp1252::StartsIgnoringCase("Ét", "État"));
}

TEST(LogTest, TextsReachTheLoggerAndComeBackAsTheyWereWritten) {
  suite::test::LogCapture capture;
  auto logger = log4cxx::Logger::getLogger("tessaly.test");
  WYQ_LOG(logger, log4cxx::Level::getInfo(), "Le fichier n'a pas pu être ouvert : 10 €");
  EXPECT_TRUE(capture.Contains("tessaly.test", "INFO", "Le fichier n'a pas pu être ouvert : 10 €"));
  logger->setLevel(log4cxx::Level::getWarn());
  WYQ_LOG(logger, log4cxx::Level::getInfo(), "filtré");
  EXPECT_EQ(capture.Lines("tessaly.test").size(), 1u);
  logger->setLevel(nullptr);
}

// What a layout of `pattern` writes of a line written from `where`.
std::string Layout(const log4cxx::spi::LocationInfo& where, const log4cxx::LogString& pattern) {
  const log4cxx::PatternLayout layout(pattern);
  const auto event = std::make_shared<log4cxx::spi::LoggingEvent>(LOG4CXX_STR("tessaly.test"),
                                                                  log4cxx::Level::getInfo(), LOG4CXX_STR("m"), where);
  log4cxx::LogString out;
  log4cxx::helpers::Pool pool;
  layout.format(out, event, pool);
  std::string text;
  log4cxx::helpers::Transcoder::encode(out, text);
  return text;
}

// A line from a named source (a unit, a library's name) shows the source as
// its file, the part after its last separator as its short name, and no
// function: the function a layout shows is log4cxx's own for an unknown one.
TEST(LogTest, ALineFromANamedSourceShowsItAsItsFileAndNoFunction) {
  const std::string noFunction = Layout(log4cxx::spi::LocationInfo::getLocationUnavailable(), LOG4CXX_STR("%M"));
  const struct {
    const char* source;
    const char* shortName;
  } cases[] = {
      {"wyqxslt", "wyqxslt"},
      {"src/vrd/vrd", "vrd"},
      {"appl\\src\\modele\\BaremeIR\\tmdBaremeIR", "tmdBaremeIR"},
      {"src/dialogs_OWL/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Layout(wyq::log::From(c.source, 42), LOG4CXX_STR("%f|%F|%M|%L")),
              std::string(c.shortName) + "|" + c.source + "|" + noFunction + "|42")
        << c.source;
  }
  // With a function, the layout shows it.
  EXPECT_EQ(Layout(wyq::log::From("src/vrd/vrd", 7, "set_etat"), LOG4CXX_STR("%f|%F|%M|%L")),
            "vrd|src/vrd/vrd|set_etat|7");
}

TEST(ConsoleTest, LinesGoToStderrReadablyInTheTerminalsCharacterSet) {
  auto root = log4cxx::Logger::getRootLogger();
  const auto before = root->getAllAppenders();
  setenv("LC_ALL", "C.UTF-8", 1);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  wyq::log::ConfigureConsole(log4cxx::Level::getWarn());
  WYQ_LOG(log4cxx::Logger::getLogger("tessaly.test"), log4cxx::Level::getWarn(), "entrée de 10 €");
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Time, level, logger and message; no empty context, no thread address.
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} WARN  tessaly\.test - )"
                        "entr\xC3\xA9" "e de 10 \xE2\x82\xAC\n");
  EXPECT_TRUE(std::regex_match(shown, line)) << shown;
  EXPECT_EQ(wyq::cp1252::ToTerminal("Né le 1er"), "N\xC3\xA9 le 1er");

  // A terminal without accents gets a question mark for each.
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(wyq::cp1252::ToTerminal("Né à 10 €"), "N? ? 10 ?");

  unsetenv("LC_ALL");
  for (const auto& appender : root->getAllAppenders()) {
    if (std::find(before.begin(), before.end(), appender) == before.end()) root->removeAppender(appender);
  }
  root->setLevel(log4cxx::Level::getOff());
}

// A library that logs in a process where nobody configured log4cxx: log4cxx
// would warn on stderr that no appender was found. Its logger stays quiet,
// and a host configuring log4cxx afterwards still gets the lines.
TEST(LibraryLoggerTest, QuietUntilTheHostConfiguresThenHeard) {
  auto root = log4cxx::Logger::getRootLogger();
  ASSERT_TRUE(root->getAllAppenders().empty());
  root->setLevel(log4cxx::Level::getDebug());
  testing::internal::CaptureStderr();
  const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.test.unconfigured");
  WYQ_LOG(logger, log4cxx::Level::getError(), "première ligne");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  {
    suite::test::LogCapture host;
    WYQ_LOG(logger, log4cxx::Level::getError(), "seconde ligne");
    EXPECT_TRUE(host.Contains("tessaly.test.unconfigured", "ERROR", "seconde ligne"));
  }
  // A host that configured log4cxx first keeps its configuration as it is.
  {
    suite::test::LogCapture host;
    const log4cxx::LoggerPtr configured = wyq::log::LibraryLogger("tessaly.test.configured");
    EXPECT_TRUE(configured->getAllAppenders().empty());
    WYQ_LOG(configured, log4cxx::Level::getInfo(), "ligne");
    EXPECT_TRUE(host.Contains("tessaly.test.configured", "INFO", "ligne"));
  }
  root->setLevel(log4cxx::Level::getOff());
}

}  // namespace

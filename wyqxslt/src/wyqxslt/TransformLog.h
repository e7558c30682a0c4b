// Logging of Windows-1252 texts through log4cxx, and the logger of the
// migration, "tessaly.qmx.transform".
#pragma once

#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include <string>

namespace wyqxslt {

// log4cxx holds its texts in UTF-8; the system's texts are Windows-1252.
std::string Cp1252ToUtf8(const std::string& text);

// Writes one Windows-1252 text at that level.
void LogText(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level, const std::string& text,
             const log4cxx::spi::LocationInfo& where);

const log4cxx::LoggerPtr& TransformLog();

}  // namespace wyqxslt

// WYQ_LOG(logger, Debug|Info|Warn|Error, text): the text is only built when
// the level is enabled.
#define WYQ_LOG(logger, level, text)                                                          \
  do {                                                                                        \
    if ((logger)->isEnabledFor(::log4cxx::Level::get##level())) {                             \
      ::wyqxslt::LogText((logger), ::log4cxx::Level::get##level(), (text), LOG4CXX_LOCATION); \
    }                                                                                         \
  } while (0)

// Writing the system's Windows-1252 texts on log4cxx loggers, which hold
// their texts in UTF-8.
#pragma once

#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include <string>

namespace wyq::log {

// Writes `text` when the logger is enabled for `level`.
void Write(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level, const std::string& text,
           const log4cxx::spi::LocationInfo& where);

// For programs of the suite run from a terminal (the examples): takes the
// character set from the environment (LC_CTYPE only, numbers keep the C
// locale) and writes log4cxx's output on the console at `level`, so that the
// console appender writes accented texts in the terminal's encoding.
void ConfigureConsole(const log4cxx::LevelPtr& level);

}  // namespace wyq::log

// WYQ_LOG(logger, log4cxx::Level::getInfo(), text): with the caller's source location.
#define WYQ_LOG(logger, level, text) ::wyq::log::Write((logger), (level), (text), LOG4CXX_LOCATION)

// Writing the system's Windows-1252 texts on log4cxx loggers, which hold
// their texts in UTF-8.
#pragma once

#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/location/locationinfo.h>

#include <string>

namespace wyq::log {

// The logger of that name, for a library of the suite. When nothing would
// receive its lines (no appender on it or on the loggers above it: the host
// has not configured log4cxx yet), it gets a quiet appender of its own that
// writes nothing, so that log4cxx prints no "No appender could be found"
// warning on stderr; a host that configures log4cxx later still receives
// every line through its own appenders, and a configuration naming this
// logger replaces the quiet appender.
log4cxx::LoggerPtr LibraryLogger(const std::string& name);

// Writes `text` when the logger is enabled for `level`. Never throws: a line
// that cannot be written (memory running out, an appender of the host that
// throws) is dropped, so that logging never turns a call's outcome into an
// exception, nor ends the process from a destructor.
void Write(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level, const std::string& text,
           const log4cxx::spi::LocationInfo& where) noexcept;

// The place a line says it is written from: `source` (a text that lasts as
// long as the process, such as a literal) in place of the file, with what
// follows its last "/" or "\" as the short file name (the whole source when
// it has neither: "wyqxslt"), at `line`, in `function` (__func__) or, by
// default, in no function.
log4cxx::spi::LocationInfo From(const char* source, int line,
                                const char* function = log4cxx::spi::LocationInfo::NA_METHOD);

// For programs of the suite run from a terminal (the examples): takes the
// character set from the environment (LC_CTYPE only, numbers keep the C
// locale) and writes log4cxx's output on stderr at `level`, one line each:
// time, level, logger and message ("2024-03-15 10:42:07,123 ERROR
// tessaly.qmx.mapping - Le flux est vide."), in the terminal's encoding.
void ConfigureConsole(const log4cxx::LevelPtr& level);

}  // namespace wyq::log

// WYQ_LOG(logger, log4cxx::Level::getInfo(), text): with the caller's source location.
#define WYQ_LOG(logger, level, text) ::wyq::log::Write((logger), (level), (text), LOG4CXX_LOCATION)

// WYQ_LOG_FROM(logger, level, "source", text): with a source of its own in
// place of the caller's file and function (a string literal), and the
// caller's line.
#define WYQ_LOG_FROM(logger, level, source, text) \
  ::wyq::log::Write((logger), (level), (text), ::wyq::log::From((source), __LINE__))

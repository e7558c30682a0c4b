// The report component's logger, shared by the report screens and the core.
#pragma once

#include <log4cxx/logger.h>

#include <string>

namespace vrd {

// The logger "tessaly.vrd".
const log4cxx::LoggerPtr& logger();

// An ERROR line on that logger; `text` is a Windows-1252 byte string.
void log_error(const std::string& text);
// The same, followed by the last system error (its number and its text).
void log_last_error(const std::string& text);

}  // namespace vrd

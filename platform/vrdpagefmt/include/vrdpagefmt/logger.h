// The report component's logger, shared by the report screens and the core.
#pragma once

#include <log4cxx/logger.h>
#include <log4cxx/spi/location/locationinfo.h>

#include <string>

#include "wyq/log.h"

namespace vrd {

// The logger "tessaly.vrd".
const log4cxx::LoggerPtr& logger();

// An ERROR line on that logger, written from `where` (VRD_WHERE); `text` is
// a Windows-1252 byte string.
void log_error(const std::string& text, const log4cxx::spi::LocationInfo& where);
// The same, followed by the last system error (its number and its text, in
// the C locale whatever the process locale).
void log_last_error(const std::string& text, const log4cxx::spi::LocationInfo& where);

}  // namespace vrd

// The place a line is written from: the source unit as the system names it
// ("src/dialogs_OWL/pdfprinter", a text that outlives the line), the calling
// function and the line.
#define VRD_WHERE(unit) ::wyq::log::From((unit), __LINE__, __func__)

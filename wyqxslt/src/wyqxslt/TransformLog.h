// The logger of the migration, "tessaly.qmx.transform", and its lines, which
// name the library as their source.
#pragma once

#include <log4cxx/logger.h>

#include "wyq/log.h"

namespace wyqxslt {

const log4cxx::LoggerPtr& TransformLog();

}  // namespace wyqxslt

// XSLT_LOG(log4cxx::Level::getInfo(), text): a line of the migration.
#define XSLT_LOG(level, text) WYQ_LOG_FROM(::wyqxslt::TransformLog(), (level), "wyqxslt", (text))

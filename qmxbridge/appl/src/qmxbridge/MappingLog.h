// The logger of the mapping manager, "tessaly.qmx.mapping".
#pragma once

#include <log4cxx/logger.h>

#include "wyq/log.h"

namespace qmxbridge {

const log4cxx::LoggerPtr& MappingLog();

}  // namespace qmxbridge

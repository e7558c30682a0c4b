// The logger of the study mapping link, "tessaly.mappingxml".
#pragma once

#include <log4cxx/logger.h>

#include "wyq/log.h"

namespace mappingqmx {

const log4cxx::LoggerPtr& LogMapping();

}  // namespace mappingqmx

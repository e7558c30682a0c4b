// The logger of the migration, "tessaly.qmx.transform".
#pragma once

#include <log4cxx/logger.h>

#include "wyq/log.h"

namespace wyqxslt {

const log4cxx::LoggerPtr& TransformLog();

}  // namespace wyqxslt

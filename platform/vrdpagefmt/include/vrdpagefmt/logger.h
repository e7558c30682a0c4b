// The report component's logger, shared by the report screens and the core.
#pragma once

#include <log4cxx/logger.h>

namespace vrd {

// The logger "tessaly.vrd".
const log4cxx::LoggerPtr& logger();

}  // namespace vrd

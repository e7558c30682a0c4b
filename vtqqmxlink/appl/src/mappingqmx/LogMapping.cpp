/*
 * Looks the logger up once, on first call, and keeps it.
 */
#include "mappingqmx/LogMapping.h"

namespace mappingqmx {

const log4cxx::LoggerPtr& LogMapping() {
  static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.mappingxml");
  return logger;
}

}  // namespace mappingqmx

#include "mappingqmx/LogMapping.h"

namespace mappingqmx {

const log4cxx::LoggerPtr& LogMapping() {
  static const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("tessaly.mappingxml");
  return logger;
}

}  // namespace mappingqmx

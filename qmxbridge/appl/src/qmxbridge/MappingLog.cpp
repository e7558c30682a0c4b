/*
 * Makes the logger on the first call and returns that same one afterwards.
 */
#include "qmxbridge/MappingLog.h"

namespace qmxbridge {

const log4cxx::LoggerPtr& MappingLog() {
  static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.qmx.mapping");
  return logger;
}

}  // namespace qmxbridge

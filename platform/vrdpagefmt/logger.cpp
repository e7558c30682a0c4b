#include "vrdpagefmt/logger.h"

namespace vrd {

const log4cxx::LoggerPtr& logger() {
  static const log4cxx::LoggerPtr instance = log4cxx::Logger::getLogger("tessaly.vrd");
  return instance;
}

}  // namespace vrd

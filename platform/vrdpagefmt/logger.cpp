#include "vrdpagefmt/logger.h"

#include "wyq/log.h"

namespace vrd {

const log4cxx::LoggerPtr& logger() {
  static const log4cxx::LoggerPtr instance = wyq::log::LibraryLogger("tessaly.vrd");
  return instance;
}

}  // namespace vrd

#include "wyqxslt/TransformLog.h"

namespace wyqxslt {

const log4cxx::LoggerPtr& TransformLog() {
  static const log4cxx::LoggerPtr logger = wyq::log::LibraryLogger("tessaly.qmx.transform");
  return logger;
}

namespace {
// Created when the library is loaded.
const log4cxx::LoggerPtr& kAtLoad = TransformLog();
}  // namespace

}  // namespace wyqxslt

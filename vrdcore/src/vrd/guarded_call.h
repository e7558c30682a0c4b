// Runs an operation of the report component that must not let an exception
// out: a failure is logged at ERROR level on the component's logger as
// "<where> : <text>", or "<where> : Exception inconnue".
#pragma once

#include <exception>
#include <string>

#include "vrdpagefmt/logger.h"
#include "wyq/log.h"

namespace vrd::detail {

template <class Operation>
bool guarded_call(const std::string& where, Operation&& operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& e) {
    WYQ_LOG(logger(), log4cxx::Level::getError(), where + " : " + e.what());
  } catch (...) {
    WYQ_LOG(logger(), log4cxx::Level::getError(), where + " : Exception inconnue");
  }
  return false;
}

}  // namespace vrd::detail

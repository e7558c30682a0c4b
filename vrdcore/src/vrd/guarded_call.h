// Runs an operation of the report component that must not let an exception
// out: a failure is logged at ERROR level on the component's logger as
// "<name> : <text>" (a standard exception's text, or the message of the
// class library's exception), or "<name> : Exception inconnue", written from
// the operation's own unit (VRD_WHERE at the call).
#pragma once

#include <string>

#include "owl/exception.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"

namespace vrd::detail {

// Logs the exception being handled as the failure of `name`; a line there is
// no memory for goes unsaid.
void log_failure(const log4cxx::spi::LocationInfo& where, const char* name) noexcept;

template <class Operation>
bool guarded_call(const log4cxx::spi::LocationInfo& where, const char* name, Operation&& operation) {
  try {
    operation();
    return true;
  } catch (...) {
    log_failure(where, name);
  }
  return false;
}

// A numbered value the operation `name` does not know: logged at ERROR level
// as "<name> : Element inconnu : <value>", then the operation fails with
// "Element inconnu".
[[noreturn]] void element_inconnu(const log4cxx::spi::LocationInfo& where, const std::string& name, long value);

}  // namespace vrd::detail

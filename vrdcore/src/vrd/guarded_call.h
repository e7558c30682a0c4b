// Runs an operation of the report component that must not let an exception
// out: a failure is logged at ERROR level on the component's logger as
// "<name> : <text>" (a standard exception's text, or the message of the
// class library's exception), or "<name> : Exception inconnue", written from
// the operation's own unit (VRD_WHERE at the call).
#pragma once

#include <exception>
#include <string>

#include "owl/exception.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"

namespace vrd::detail {

template <class Operation>
bool guarded_call(const log4cxx::spi::LocationInfo& where, const std::string& name, Operation&& operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& e) {
    log_error(name + " : " + e.what(), where);
  } catch (const OWL::Exception& e) {
    log_error(name + " : " + e.Message, where);
  } catch (...) {
    log_error(name + " : Exception inconnue", where);
  }
  return false;
}

// A numbered value the operation `name` does not know: logged at ERROR level
// as "<name> : Element inconnu : <value>", then the operation fails with
// "Element inconnu".
[[noreturn]] void element_inconnu(const log4cxx::spi::LocationInfo& where, const std::string& name, long value);

}  // namespace vrd::detail

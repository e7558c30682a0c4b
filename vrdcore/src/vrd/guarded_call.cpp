/*
 * Turns the failures of guarded operations into log lines, and lets an operation refuse a number
 * it does not know.
 */
#include "guarded_call.h"

#include <exception>
#include <stdexcept>

namespace vrd::detail {

void log_failure(const log4cxx::spi::LocationInfo& where, const char* name) noexcept {
  try {
    try {
      // Rethrows the exception the caller is handling so that the clauses below can sort it by
      // type; called outside a handler, this would end the process.
      throw;
    } catch (const std::exception& e) {
      log_error(std::string(name) + " : " + e.what(), where);
    } catch (const OWL::Exception& e) {
      log_error(std::string(name) + " : " + e.Message, where);
    } catch (...) {
      log_error(std::string(name) + " : Exception inconnue", where);
    }
  } catch (...) {
    // no memory for the line: the operation answers its failure all the same
  }
}

void element_inconnu(const log4cxx::spi::LocationInfo& where, const std::string& name, long value) {
  // The value is logged here because the exception does not carry it: under guarded_call a second
  // line follows with the text "Element inconnu" alone.
  log_error(name + " : Element inconnu : " + std::to_string(value), where);
  throw std::runtime_error("Element inconnu");
}

}  // namespace vrd::detail

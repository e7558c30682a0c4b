#include "guarded_call.h"

#include <stdexcept>

namespace vrd::detail {

void element_inconnu(const log4cxx::spi::LocationInfo& where, const std::string& name, long value) {
  log_error(name + " : Element inconnu : " + std::to_string(value), where);
  throw std::runtime_error("Element inconnu");
}

}  // namespace vrd::detail

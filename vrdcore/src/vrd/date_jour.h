// Today's date as the edition texts show it.
#pragma once

#include <string>

namespace vrd::detail {

struct DateJour {
  std::string courte;  // "13/12/2026"
  std::string longue;  // "13 décembre 2026"
};

// Today, read once from the local clock.
DateJour date_du_jour();

}  // namespace vrd::detail

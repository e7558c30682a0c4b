#include "ywnstore.h"

#include "wyqmisc/profile_reg.h"

namespace vrd::detail {

void LoadYwnstore(IDataRegistry** registry) { *registry = TWqrProfileReg::Registry(); }

}  // namespace vrd::detail

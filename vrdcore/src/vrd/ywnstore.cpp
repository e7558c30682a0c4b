#include "ywnstore.h"

#include "wyq/loader.h"

namespace vrd::detail {

void LoadYwnstore(IDataRegistry** registry) {
  *registry = nullptr;
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  if (library == nullptr) return;
  auto get_ywnstore = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  if (get_ywnstore == nullptr) return;
  get_ywnstore(registry);
}

}  // namespace vrd::detail

#include "ywnstore.h"

#include "wyq/loader.h"

namespace vrd::detail {

void LoadYwnstore(IDataRegistry** registry) {
  *registry = nullptr;
  // Loaded again at each call and never released: the registry stays while
  // the process lives.
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  if (library == nullptr) return;
  auto get = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  if (get == nullptr) return;
  get(registry);
}

}  // namespace vrd::detail

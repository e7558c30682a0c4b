// The library's entry points: building, tearing down and lending the registry.
#include "data_registry_impl.h"

namespace {

// The interface outlives the tree: a caller that kept it gets YWN_BAD_HANDLE
// after DestroyYwnstore instead of touching freed memory.
ywn::CDataRegistry g_registry;

}  // namespace

extern "C" {

bool CreateYwnstore() {
  if (ywn::CurrentTree()) return true;
  try {
    ywn::SetCurrentTree(new ywn::Tree());
  } catch (...) {
    return false;  // no memory for the tree: none is made
  }
  return true;
}

void DestroyYwnstore() {
  ywn::Tree* tree = ywn::CurrentTree();
  ywn::SetCurrentTree(nullptr);
  delete tree;
}

bool GetYwnstore(IDataRegistry** registry) {
  IDataRegistry* lent = ywn::CurrentTree() ? &g_registry : nullptr;
  if (registry) *registry = lent;
  return lent != nullptr;
}

}  // extern "C"

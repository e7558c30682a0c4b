/*
 * Clears three capability bits from the calling thread's effective set and restores the set on
 * destruction.
 */
#include "suite/permissions_bind.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

namespace suite::test {
namespace {

constexpr uint32_t kPassOver =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
  // Pid 0 means the calling thread, so the object must be made and destroyed on the same thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

PermissionsBind::PermissionsBind() {
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false) || (data[0].effective & kPassOver) == 0) return;
  _effective[0] = data[0].effective;
  _effective[1] = data[1].effective;
  // The permitted set keeps the bits, which is what lets the destructor raise them again. All
  // three capability numbers are below 32, so only the first word changes.
  data[0].effective &= ~kPassOver;
  if (!Capabilities(data, true)) std::abort();
  _dropped = true;
}

PermissionsBind::~PermissionsBind() {
  if (!_dropped) return;
  __user_cap_data_struct data[2] = {};
  if (!Capabilities(data, false)) std::abort();
  data[0].effective = _effective[0];
  data[1].effective = _effective[1];
  if (!Capabilities(data, true)) std::abort();
}

}  // namespace suite::test

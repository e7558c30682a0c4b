// File permissions that bind a test run as root as they bind any user: while
// a PermissionsBind lives, the calling thread works without the capabilities
// that let root pass over them (reading, writing and searching any file,
// acting as any file's owner), which it takes back afterwards. Run by another
// user, it changes nothing.
#pragma once

#include <cstdint>

namespace suite::test {

class PermissionsBind {
 public:
  PermissionsBind();
  ~PermissionsBind();
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;

 private:
  bool _dropped = false;
  uint32_t _effective[2] = {0, 0};
};

}  // namespace suite::test

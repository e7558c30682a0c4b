// A disk that fills up, for the length of a scope: writes to files past a
// number of bytes fail with EFBIG (RLIMIT_FSIZE, with SIGXFSZ ignored so that
// the write reports it instead of ending the process). Header only: the fuzz
// targets use it as well as the tests.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace suite::test {

class FileSizeLimit {
 public:
  // `active` false leaves everything as it is.
  explicit FileSizeLimit(rlim_t bytes, bool active = true) : active_(active) {
    if (!active_) return;
    ::getrlimit(RLIMIT_FSIZE, &before_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    if (!active_) return;
    ::setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  bool active_;
  rlimit before_{};
  void (*handler_)(int) = nullptr;
};

}  // namespace suite::test

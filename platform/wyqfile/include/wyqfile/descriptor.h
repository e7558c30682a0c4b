// A file descriptor closed on every path out of the scope that owns it.
#pragma once

#include <unistd.h>

#include <utility>

namespace wyq::file {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const noexcept { return fd_; }
  // The descriptor, no longer closed by this object.
  int release() noexcept { return std::exchange(fd_, -1); }
  // Closes the descriptor held, and holds `fd` instead.
  void reset(int fd = -1) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

}  // namespace wyq::file

#include "dialogs_OWL/mail_handoff.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace vrd::mail {
namespace {

std::mutex& handOffLock() {
  static std::mutex lock;
  return lock;
}

// A new object under the name. One left over by a hand-off that did not end
// (its process died) is removed first, so its size never constrains ours.
int createSharedMemory() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = shm_open(kSharedMemoryName, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
    shm_unlink(kSharedMemoryName);
  }
  return -1;
}

bool copyToSharedMemory(int fd, const unsigned char* block, std::size_t size) {
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) return false;
  std::memcpy(view, block, size);
  munmap(view, size);
  return true;
}

void reapInBackground(pid_t pid) {
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Starts the program and waits until it has read the block.
void startMailProgram() {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return;
  // The write end is moved above descriptor 3 so that placing it there always
  // makes a descriptor the program inherits.
  const int writeEnd = fcntl(ready[1], F_DUPFD_CLOEXEC, kReadyDescriptor + 1);
  close(ready[1]);
  if (writeEnd < 0) {
    close(ready[0]);
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kReadyDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, kReadyDescriptor + 1);
  char program[sizeof kMailProgram];
  std::memcpy(program, kMailProgram, sizeof kMailProgram);
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, kMailProgram, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(writeEnd);

  if (started == 0) {
    char byte = 0;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    reapInBackground(pid);
  }
  close(ready[0]);
}

}  // namespace

bool HandOffMailBlock(const unsigned char* block, std::size_t size) {
  if (block == nullptr || size == 0) return false;
  std::lock_guard<std::mutex> guard(handOffLock());
  const int fd = createSharedMemory();
  if (fd < 0) return false;
  const bool copied = copyToSharedMemory(fd, block, size);
  close(fd);
  if (copied) startMailProgram();
  shm_unlink(kSharedMemoryName);
  return true;
}

}  // namespace vrd::mail

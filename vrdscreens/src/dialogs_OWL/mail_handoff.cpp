#include "dialogs_OWL/mail_handoff.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "dialogs_OWL/hand_off_descriptors.h"
#include "dialogs_OWL/hand_off_lock.h"
#include "dialogs_OWL/start_program.h"
#include "vrdpagefmt/logger.h"
#include "wyq/system_text.h"
#include "wyqfile/file_lock.h"

extern char** environ;

namespace vrd::mail {
namespace {

constexpr const char* kUnitMailHandoff = "src/dialogs_OWL/mail_handoff";
constexpr int kLockDescriptor = kReadyDescriptor + 1;

// ---------------------------------------------------------------------------
// The program.

bool isProgram(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string folderOfThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&FindMailProgram), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string file = info.dli_fname;
  const auto cut = file.find_last_of('/');
  return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// ---------------------------------------------------------------------------
// The shared memory.

// Removes an object found under the name while the lock is held: no live
// hand-off holds it. One of another user is not this hand-off's to remove
// (nor to write into): false, with an ERROR line.
bool removeLeftOver() {
  int fd = -1;
  int error = 0;
  {
    HandOffDescriptors record;
    fd = record.Made(shm_open(kSharedMemoryName, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
    error = errno;
  }
  if (fd < 0 && error == ENOENT) return true;
  const std::string leftOver = "La mémoire partagée WYQ_EMAIL_DATA laissée par un envoi interrompu ";
  if (fd < 0) {
    vrd::log_error(
        leftOver + "ne peut être ouverte : " + wyq::system::Reason(error) + " ; le message n'est pas transmis",
        VRD_WHERE(kUnitMailHandoff));
    return false;
  }
  struct stat info {};
  const bool own = fstat(fd, &info) == 0 && info.st_uid == geteuid();
  HandOffDescriptors().Close(fd);
  if (!own) {
    vrd::log_error(leftOver + "appartient à un autre utilisateur : le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
    return false;
  }
  if (shm_unlink(kSharedMemoryName) != 0 && errno != ENOENT) {
    vrd::log_error(leftOver + "ne peut être supprimée : " + wyq::system::Reason(errno) + " ; le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
    return false;
  }
  return true;
}

// A new object under the name, private to this user, made while the lock is
// held; one left over is removed first, so its size never constrains ours.
int createSharedMemory() {
  constexpr int kCreate = O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC;
  const auto create = [](int& error) {
    HandOffDescriptors record;
    const int made = record.Made(shm_open(kSharedMemoryName, kCreate, 0600));
    error = errno;
    return made;
  };
  int error = 0;
  int fd = create(error);
  if (fd < 0 && error == EEXIST) {
    if (!removeLeftOver()) return -1;
    fd = create(error);
  }
  if (fd < 0) {
    vrd::log_error("La mémoire partagée WYQ_EMAIL_DATA ne peut être créée : " + wyq::system::Reason(error) +
                       " ; le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
  }
  return fd;
}

// The memory is reserved before it is written: a full memory file system is
// an error here, not a fault in the middle of the copy.
bool copyToSharedMemory(int fd, const unsigned char* block, std::size_t size) {
  int error = posix_fallocate(fd, 0, static_cast<off_t>(size));
  void* view = MAP_FAILED;
  if (error == 0) {
    view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) error = errno;
  }
  if (error != 0) {
    vrd::log_error("La mémoire partagée WYQ_EMAIL_DATA ne peut recevoir le message (" + std::to_string(size) +
                       " octets) : " + wyq::system::Reason(error) + " ; le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
    return false;
  }
  std::memcpy(view, block, size);
  munmap(view, size);
  return true;
}

// Waits for the end of a program that gave no sign of reading: only an end
// with status 0 says it took the mail.
HandOff awaitEnd(pid_t pid, const std::string& program) {
  int status = 0;
  pid_t ended = -1;
  while ((ended = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return HandOff::Read;
  std::string how = "fin inconnue";
  if (ended == pid && WIFEXITED(status)) how = "code de sortie " + std::to_string(WEXITSTATUS(status));
  if (ended == pid && WIFSIGNALED(status)) how = "arrêté par le signal " + std::to_string(WTERMSIG(status));
  vrd::log_error(program + " s'est terminé sans lire le message (" + how + ")", VRD_WHERE(kUnitMailHandoff));
  return HandOff::NotRead;
}

// Starts the program, lending it the hand-off's lock, and waits until it has
// read the mail, or has ended.
HandOff startMailProgram(const std::string& program, int lock) {
  int ready[2] = {-1, -1};
  int writeEnd = -1;
  int lent = -1;
  int error = 0;
  {
    // The write end and the lock are moved above the descriptors they take
    // in the program, so that placing them there always makes descriptors
    // the program inherits.
    HandOffDescriptors record;
    if (pipe2(ready, O_CLOEXEC) != 0) {
      error = errno;
    } else {
      record.Made(ready[0]);
      record.Made(ready[1]);
      writeEnd = record.Made(fcntl(ready[1], F_DUPFD_CLOEXEC, kReadyDescriptor + 1));
      error = errno;
      lent = writeEnd < 0 ? -1 : record.Made(fcntl(lock, F_DUPFD_CLOEXEC, kLockDescriptor + 1));
      if (lent < 0 && writeEnd >= 0) error = errno;
      record.Close(ready[1]);
    }
    if (writeEnd < 0 || lent < 0) {
      record.Close(ready[0]);
      record.Close(writeEnd);
      record.Close(lent);
    }
  }
  if (writeEnd < 0 || lent < 0) {
    vrd::log_error("Le programme d'envoi ne peut être lancé : " + wyq::system::Reason(error),
                   VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoProgram;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kReadyDescriptor);
  posix_spawn_file_actions_adddup2(&actions, lent, kLockDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, kLockDescriptor + 1);
  char name[sizeof kMailProgram];
  std::memcpy(name, kMailProgram, sizeof kMailProgram);
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  {
    HandOffDescriptors record;
    record.Close(writeEnd);
    record.Close(lent);
    if (started != 0) record.Close(ready[0]);
  }
  if (started != 0) {
    vrd::log_error(program + " : " + wyq::system::Reason(started), VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoProgram;
  }

  char byte = 0;
  ssize_t got = 0;
  while ((got = read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  HandOffDescriptors().Close(ready[0]);
  if (got == 1) {
    vrdscreens::ReapInBackground(pid);
    return HandOff::Read;
  }
  return awaitEnd(pid, program);
}

}  // namespace

std::string FindMailProgram() {
  // Where this library finds the suite's other libraries: its own folder,
  // and the installed stand-ins' private folder beside it.
  const std::string beside = folderOfThisLibrary();
  if (!beside.empty()) {
    for (const std::string& folder : {beside, beside + "tessaly/"})
      if (isProgram(folder + kMailProgram)) return folder + kMailProgram;
  }
  // An empty entry of PATH would mean the current folder: it is skipped.
  const char* path = std::getenv("PATH");
  std::string entries = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= entries.size()) {
    const size_t end = std::min(entries.find(':', start), entries.size());
    std::string folder = entries.substr(start, end - start);
    if (!folder.empty() && folder[0] == '/') {
      if (folder.back() != '/') folder += '/';
      if (isProgram(folder + kMailProgram)) return folder + kMailProgram;
    }
    start = end + 1;
  }
  return {};
}

HandOff HandOffMailBlock(const unsigned char* block, std::size_t size) {
  if (block == nullptr || size == 0) {
    vrd::log_error("Le bloc du message n'a pu être constitué : le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoSharedMemory;
  }
  const std::string program = FindMailProgram();
  if (program.empty()) {
    vrd::log_error(std::string("Programme d'envoi introuvable : ") + kMailProgram, VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoProgram;
  }
  HandOffLock lock;
  switch (lock.Take(wyq::file::kLockGuard)) {
    case HandOffLock::Taken::Yes:
      break;
    case HandOffLock::Taken::Busy:
      return HandOff::Busy;
    case HandOffLock::Taken::Unavailable:
      return HandOff::NoSharedMemory;
  }
  const int fd = createSharedMemory();
  if (fd < 0) return HandOff::NoSharedMemory;
  const bool copied = copyToSharedMemory(fd, block, size);
  HandOffDescriptors().Close(fd);
  HandOff outcome = HandOff::NoSharedMemory;
  if (copied) outcome = startMailProgram(program, lock.Descriptor());
  // The name goes while the lock is still held: the next hand-off starts from
  // a new object.
  shm_unlink(kSharedMemoryName);
  return outcome;
}

}  // namespace vrd::mail

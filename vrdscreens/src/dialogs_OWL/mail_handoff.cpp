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
#include <mutex>
#include <set>

#include "dialogs_OWL/hand_off_lock.h"
#include "dialogs_OWL/start_program.h"
#include "vrdpagefmt/logger.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"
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
  const int fd = shm_open(kSharedMemoryName, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0 && errno == ENOENT) return true;
  const std::string leftOver = "La mémoire partagée WYQ_EMAIL_DATA laissée par un envoi interrompu ";
  if (fd < 0) {
    vrd::log_error(leftOver + "ne peut être ouverte : " + wyq::system::Reason(errno) + " ; le message n'est pas transmis",
                   VRD_WHERE(kUnitMailHandoff));
    return false;
  }
  struct stat info {};
  const bool own = fstat(fd, &info) == 0 && info.st_uid == geteuid();
  close(fd);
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
  int fd = shm_open(kSharedMemoryName, kCreate, 0600);
  if (fd < 0 && errno == EEXIST) {
    if (!removeLeftOver()) return -1;
    fd = shm_open(kSharedMemoryName, kCreate, 0600);
  }
  if (fd < 0) {
    vrd::log_error("La mémoire partagée WYQ_EMAIL_DATA ne peut être créée : " + wyq::system::Reason(errno) +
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
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    vrd::log_error("Le programme d'envoi ne peut être lancé : " + wyq::system::Reason(errno), VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoProgram;
  }
  // The write end and the lock are moved above the descriptors they take in
  // the program, so that placing them there always makes descriptors the
  // program inherits.
  const int writeEnd = fcntl(ready[1], F_DUPFD_CLOEXEC, kReadyDescriptor + 1);
  int error = errno;
  const int lent = writeEnd < 0 ? -1 : fcntl(lock, F_DUPFD_CLOEXEC, kLockDescriptor + 1);
  if (lent < 0 && writeEnd >= 0) error = errno;
  close(ready[1]);
  if (writeEnd < 0 || lent < 0) {
    vrd::log_error("Le programme d'envoi ne peut être lancé : " + wyq::system::Reason(error), VRD_WHERE(kUnitMailHandoff));
    close(ready[0]);
    if (writeEnd >= 0) close(writeEnd);
    if (lent >= 0) close(lent);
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
  close(writeEnd);
  close(lent);
  if (started != 0) {
    close(ready[0]);
    vrd::log_error(program + " : " + wyq::system::Reason(started), VRD_WHERE(kUnitMailHandoff));
    return HandOff::NoProgram;
  }

  char byte = 0;
  ssize_t got = 0;
  while ((got = read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  close(ready[0]);
  if (got == 1) {
    vrdscreens::ReapInBackground(pid);
    return HandOff::Read;
  }
  return awaitEnd(pid, program);
}

// ---------------------------------------------------------------------------
// The mail folders.

struct MailFolders {
  std::mutex lock;
  std::set<std::string> folders;  // without a final '/'
};

// Never destroyed: a session a host's facade keeps open until the program's
// exit is closed after the statics made while the program ran. The folders
// still there when the statics go are removed then.
MailFolders& mailFolders() {
  static MailFolders* const registry = new MailFolders;
  static const struct AtExit {
    ~AtExit() { RemoveMailFolders(); }
  } at_exit;
  return *registry;
}

bool inside(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string filePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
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
  close(fd);
  HandOff outcome = HandOff::NoSharedMemory;
  if (copied) outcome = startMailProgram(program, lock.Descriptor());
  // The name goes while the lock is still held: the next hand-off starts from
  // a new object.
  shm_unlink(kSharedMemoryName);
  return outcome;
}

std::string NewMailFile(const std::string& fileName) {
  std::string folder;
  try {
    folder = wyq::file::MakeTemporaryFolder("wyqmail");
  } catch (const wyq::file::Error& e) {
    vrd::log_error(std::string("Impossible de créer le répertoire du document à envoyer : ") + e.what(),
                   VRD_WHERE(kUnitMailHandoff));
    return {};
  }
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.folders.insert(folder);
  return folder + "/" + filePart(fileName);
}

bool InMailFolder(const std::string& path) {
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const std::string& folder : registry.folders)
    if (inside(path, folder)) return true;
  return false;
}

void RemoveMailFoldersOf(const std::vector<std::string>& paths) {
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.folders.begin(); it != registry.folders.end();) {
    bool holds = false;
    for (const std::string& path : paths) holds = holds || inside(path, *it);
    if (holds && wyq::file::RemoveTree(*it)) {
      it = registry.folders.erase(it);
    } else {
      ++it;
    }
  }
}

void RemoveMailFolders() {
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.folders.begin(); it != registry.folders.end();) {
    if (wyq::file::RemoveTree(*it)) {
      it = registry.folders.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vrd::mail

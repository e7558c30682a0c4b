// The private folders of the documents made to be mailed, each with the
// process that made it.
//
// A child made by fork (without exec) inherits the list, not the folders: the
// documents in them are its parent's, which may be writing one, or waiting
// for its user to name a recipient before handing one off. Whatever removes
// folders (a mailer that has read them, the last session closing, the exit or
// the unloading of the library) removes only those of the process that runs
// it; a child removes the folders it made itself, and leaves its parent's.
#include <pthread.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "dialogs_OWL/mail_handoff.h"
#include "vrdpagefmt/logger.h"
#include "wyq/system_text.h"
#include "wyqfile/atomic_file.h"

namespace vrd::mail {
namespace {

constexpr const char* kUnitMailFolders = "src/dialogs_OWL/mail_folders";

struct MailFolders {
  std::mutex lock;
  std::map<std::string, pid_t> folders;  // folder (without a final '/') -> its maker
};

MailFolders* g_registry = nullptr;

// A fork while another thread holds the list's lock would leave the child's
// copy of the lock held for ever, and the child's exit stuck on it: the lock
// is taken around every fork of the process.
void LockFoldersBeforeFork() { g_registry->lock.lock(); }
void UnlockFoldersAfterFork() { g_registry->lock.unlock(); }

// Never destroyed: a session a host's facade keeps open until the program's
// exit is closed after the statics made while the program ran. The folders
// of this process still there when the statics go (at exit, or when the
// library is unloaded) are removed then.
MailFolders& mailFolders() {
  static MailFolders* const registry = [] {
    g_registry = new MailFolders;
    if (const int error = pthread_atfork(LockFoldersBeforeFork, UnlockFoldersAfterFork, UnlockFoldersAfterFork);
        error != 0) {
      vrd::log_error(
          "La liste des répertoires des documents à envoyer n'est pas gardée contre la duplication du processus : " +
              wyq::system::Reason(error),
          VRD_WHERE(kUnitMailFolders));
    }
    return g_registry;
  }();
  static const struct AtExit {
    ~AtExit() { RemoveMailFolders(); }
  } at_exit;
  return *registry;
}

bool liesIn(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string fileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Removes the folders of this process that `chosen` picks, and forgets them;
// those of another process (a parent this one was forked from) stay, on disk
// and in the list.
template <class Chosen>
void removeOwn(const Chosen& chosen) {
  MailFolders& registry = mailFolders();
  const pid_t self = getpid();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (auto it = registry.folders.begin(); it != registry.folders.end();) {
    if (it->second == self && chosen(it->first) && wyq::file::RemoveTree(it->first)) {
      it = registry.folders.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

std::string NewMailFile(const std::string& fileName) {
  std::string folder;
  try {
    folder = wyq::file::MakeTemporaryFolder("wyqmail");
  } catch (const wyq::file::Error& e) {
    vrd::log_error(std::string("Impossible de créer le répertoire du document à envoyer : ") + e.what(),
                   VRD_WHERE(kUnitMailFolders));
    return {};
  }
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.folders[folder] = getpid();
  return folder + "/" + fileNameOf(fileName);
}

bool InMailFolder(const std::string& path) {
  MailFolders& registry = mailFolders();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const auto& [folder, maker] : registry.folders)
    if (liesIn(path, folder)) return true;
  return false;
}

void RemoveMailFoldersOf(const std::vector<std::string>& paths) {
  removeOwn([&paths](const std::string& folder) {
    for (const std::string& path : paths)
      if (liesIn(path, folder)) return true;
    return false;
  });
}

void RemoveMailFolders() {
  removeOwn([](const std::string&) { return true; });
}

}  // namespace vrd::mail

#include "settings_file.h"

#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include "settings_disk.h"
#include "system_cause.h"
#include "vrdpagefmt/logger.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqmisc/wyqmisc.h"

namespace vrd::settings {
namespace {

using disk::Reading;
using disk::Stamp;
using wyq::file::FileLock;

struct Store {
  // The texts this process holds, and the ones the file held when this
  // process last read or wrote it: its own changes are where they differ.
  Texts saved;
  Texts base;
  // What the elements told when they saved: their defaults, and the names
  // of the values the component records by itself.
  std::map<std::string, std::string> defaults;
  std::set<std::string> recorded;
  // The file as this process last met it: where, and its bytes.
  bool met = false;
  std::string path;
  std::string content;
  // The file met is not settings: its bytes are the user's, never written
  // over (kept aside before a first write). Which file it is.
  bool unreadable = false;
  Stamp stamp;
  // What the user is to be told of the file met that is not settings, not
  // told yet (see settings_file.h), and the Holds this process has.
  std::string notice;
  int32_t holds = 0;
  Follower follower;
};

// One change of this process: a text saved, or one forgotten.
struct Change {
  bool erase = false;
  std::string text;
  bool setting = true;
};

// Where the saved texts differ from the file's. A text that is the
// element's default, where the file has none, is the same.
std::map<std::string, Change> Changes(const Store& s) {
  std::map<std::string, Change> changes;
  auto setting = [&s](const std::string& name) { return s.recorded.count(name) == 0; };
  for (const auto& [name, text] : s.saved) {
    const auto in_file = s.base.find(name);
    if (in_file != s.base.end() && in_file->second == text) continue;
    if (in_file == s.base.end()) {
      const auto defaut = s.defaults.find(name);
      if (defaut != s.defaults.end() && defaut->second == text) continue;
    }
    changes[name] = Change{false, text, setting(name)};
  }
  for (const auto& [name, text] : s.base)
    if (s.saved.count(name) == 0) changes[name] = Change{true, std::string(), setting(name)};
  return changes;
}

bool AnySetting(const std::map<std::string, Change>& changes) {
  for (const auto& [name, change] : changes)
    if (change.setting) return true;
  return false;
}

void Warn(const std::string& text) { WYQ_LOG(logger(), log4cxx::Level::getWarn(), text); }

// Tells the user what `s.notice` holds, once.
void Tell(Store& s) noexcept {
  if (s.notice.empty()) return;
  try {
    WYQ_STATEMENT(std::exchange(s.notice, std::string()), 1, "");
  } catch (...) {
    // No memory to show it, or a host's exception out of the box: the
    // WARN that named the file stays.
  }
}

// Takes what the file at `path` holds now: this process's changes go over
// it, and the follower is told what the saved texts became. A file that is
// not settings tells nothing (one WARN for each such file met). False, with
// nothing changed, when the reading failed: `why` the reason.
bool Take(Store& s, const std::string& path, Reading reading, std::string& why) {
  if (reading.state == Reading::State::failed) {
    why = reading.why;
    return false;
  }
  // The same bytes as last met there: nothing to take.
  if (s.met && !s.unreadable && s.path == path && reading.state != Reading::State::unreadable &&
      s.content == reading.content)
    return true;
  Texts in_file;
  if (reading.state == Reading::State::read && !Parse(reading.content, in_file, reading.why))
    reading.state = Reading::State::unreadable;
  if (reading.state == Reading::State::unreadable) {
    if (!(s.unreadable && s.path == path && s.stamp == reading.stamp)) {
      Warn(std::string("Configuration illisible, ") +
           (s.base.empty() ? "valeurs par défaut : " : "valeurs lues auparavant gardées : ") + path + " (" +
           reading.why + ")");
      s.notice =
          "Les réglages n'ont pas pu être lus dans le fichier " + path + " (" + reading.why + ") : " +
          (s.base.empty() ? "les réglages par défaut sont utilisés." : "les réglages lus auparavant sont gardés.") +
          "\nCe fichier sera conservé sous un autre nom au prochain réglage enregistré.";
    }
    s.met = s.unreadable = true;
    s.path = path;
    s.stamp = reading.stamp;
    s.content.clear();
    return true;
  }
  s.met = true;
  s.unreadable = false;
  s.path = path;
  s.content = std::move(reading.content);
  Texts after = in_file;
  for (const auto& [name, change] : Changes(s)) {
    if (change.erase) after.erase(name);
    else after[name] = change.text;
  }
  s.base = std::move(in_file);
  const Texts before = std::exchange(s.saved, std::move(after));
  if (s.follower && before != s.saved) s.follower(before, s.saved);
  return true;
}

// Reads the file at `path` and takes what it holds; a reading that failed
// is told in a WARN and changes nothing.
void Reread(Store& s, const std::string& path) {
  std::string why;
  if (!Take(s, path, disk::Read(path), why)) Warn("Configuration non relue : " + path + " (" + why + ")");
}

// The lock of the settings file. None where there is nothing to hold it
// on: no settings folder (the write makes it first), a file this user may
// not open (not read either: a change keeps it aside). `why` set when it
// could not be taken (another process holds it past the lock's guard, a
// descriptor short...).
std::unique_ptr<FileLock> Lock(const std::string& path, FileLock::Kind kind, std::string& why) {
  try {
    return std::make_unique<FileLock>(path, kind);
  } catch (const wyq::file::Error& e) {
    const int code = e.code();
    if (code != ENOENT && code != ENOTDIR && code != EACCES && code != EPERM) why = SystemCause(code);
    return nullptr;
  }
}

// Never destroyed, as the configuration that saves into it.
Store& TheStore() {
  static Store* const store = [] {
    auto* s = new Store;
    const std::string path = disk::FilePath();
    if (!path.empty()) Reread(*s, path);
    return s;
  }();
  return *store;
}

// The ERROR of a save that could not be written, and the reason as the user
// is told it.
std::string Failure(const std::string& path, const std::string& why) {
  log_error("Impossible d'enregistrer la configuration : " + path + " (" + why + ")", LOG4CXX_LOCATION);
  return path.empty() ? why : path + " (" + why + ")";
}

}  // namespace

const Texts& Saved() { return TheStore().saved; }

void Put(const std::string& name, std::string text, const std::string& defaut, bool setting) {
  Store& s = TheStore();
  s.defaults[name] = defaut;
  if (setting) s.recorded.erase(name);
  else s.recorded.insert(name);
  s.saved[name] = std::move(text);
}

void SetFollower(Follower follower) { TheStore().follower = std::move(follower); }

void Follow() {
  Store& s = TheStore();
  const std::string path = disk::FilePath();
  if (!path.empty()) Reread(s, path);
  // A file that is not settings, met now or when the store was made (where
  // nothing is told: host code the message lets run may ask for the
  // configuration being made), is told unless a Hold keeps it from the
  // other processes.
  if (s.holds == 0) Tell(s);
}

Hold::Hold() {
  Store& s = TheStore();
  const std::string path = disk::FilePath();
  if (!path.empty()) _lock = Lock(path, FileLock::Kind::Exclusive, _refused);
  ++s.holds;
}

Hold::~Hold() {
  _lock.reset();
  Store& s = TheStore();
  if (--s.holds == 0) Tell(s);
}

namespace {

// Write, under the file's lock (a Hold may hold it already); the user is
// told of a file that is not settings before anything replaces it.
bool WriteLocked(Store& s, const std::function<void()>& change, std::string& why, bool confirmed) {
  const std::string path = disk::FilePath();
  // Most saves change nothing of this process's own: seen first without the
  // file. (A change the user confirms was made on what the file held, read
  // under the lock a Hold took: one that gives a setting what the file holds
  // already changes nothing there.)
  Texts before = s.saved;
  if (change) change();
  if (Changes(s).empty()) return true;
  s.saved = std::move(before);
  std::string cause = "aucun dossier personnel";
  if (path.empty() || !disk::MakeFolders(disk::Folder(), cause)) {
    why = Failure(path, cause);
    return false;
  }
  disk::Aside aside;
  bool changed = false;
  // A second round reads the file again once the one that could not be
  // read is aside (another process may have written one meanwhile).
  for (int round = 0;; ++round) {
    cause.clear();
    const auto lock = Lock(path, FileLock::Kind::Exclusive, cause);
    if (!cause.empty()) break;
    // What the file holds now, by its bytes: what another process saved
    // meanwhile stays.
    if (!Take(s, path, disk::Read(path), cause)) break;
    // A file met now that is not settings is told before anything changes or
    // replaces it: host code that runs while the message shows finds the
    // settings as the file left them.
    Tell(s);
    before = s.saved;
    if (change) change();
    changed = true;
    const std::map<std::string, Change> changes = Changes(s);
    if (changes.empty()) return true;
    // What the component records by itself does not replace the user's bytes.
    if (s.unreadable && !confirmed && !AnySetting(changes)) return true;
    // A file the reader would not take is not written: the one in place,
    // and every setting it holds, stays readable.
    const std::string content = Compose(s.saved);
    if (content.size() > disk::kMaxSize) {
      cause = "fichier trop grand";
      break;
    }
    if (s.unreadable) {
      // The file the user could not read is kept aside; one another
      // process wrote meanwhile is read. Files that keep changing are left.
      if (round == 2 || !aside.kept.empty()) {
        cause = "fichier illisible remplacé pendant l'enregistrement";
        break;
      }
      if (!disk::KeepAside(path, s.stamp, aside, cause)) break;
      if (!aside.kept.empty() || disk::StampOf(path) != s.stamp) {
        // What the file held is not known: all this process holds is its own.
        if (!aside.kept.empty()) s.base.clear();
        s.saved = std::move(before);
        changed = false;
        continue;
      }
      // Nothing to move (a folder in its place): the write says why.
    }
    // What writes killed before their rename left beside the file: no live
    // writer has one while this one holds the lock.
    if (lock && lock->KeepsOthersOut()) disk::SweepLeftOvers(path);
    if (!disk::Write(path, content, aside, cause)) break;
    s.base = s.saved;
    s.content = content;
    s.met = true;
    s.unreadable = false;
    s.path = path;
    return true;
  }
  disk::PutBack(aside);
  if (changed) s.saved = std::move(before);
  why = Failure(path, cause);
  return false;
}

}  // namespace

bool Write(const std::function<void()>& change, std::string& why, bool confirmed) {
  Store& s = TheStore();
  const bool written = WriteLocked(s, change, why, confirmed);
  if (s.holds == 0) Tell(s);
  return written;
}

std::string Failed(const std::string& why) { return Failure(disk::FilePath(), why); }

std::string FilePath() { return disk::FilePath(); }

}  // namespace vrd::settings

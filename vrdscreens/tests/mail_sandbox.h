// The surroundings of a mail hand-off test: the `wyqmail02` stand-in first on
// PATH, what it reads written to a file of a fresh folder and the files it
// was given copied into the folder's "outbox", optionally the temporary
// folders made inside that folder (TMPDIR there, XDG_RUNTIME_DIR unset); and
// a file lock, since there is one shared-memory name for every process and
// CTest runs tests in parallel processes. Everything is put back, and the
// folder removed, on destruction.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MailSandbox {
 public:
  // `prefix` names the folder ("/tmp/<prefix>_XXXXXX"); `output` is the file
  // the stand-in writes what it read to, inside the folder.
  MailSandbox(const std::string& prefix, const std::string& output, bool ownTmpDir) {
    lock_ = open("/tmp/vrdscreens_mail_handoff.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) return;
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    output_ = folder_ + "/" + output;
    outbox_ = folder_ + "/outbox";
    mkdir(outbox_.c_str(), 0700);
    const char* path = std::getenv("PATH");
    Set("PATH", std::string(WYQMAIL02_DIR) + ":" + (path != nullptr ? path : ""));
    Set("WYQMAIL02_OUTPUT", output_);
    Set("WYQMAIL02_OUTBOX", outbox_);
    if (ownTmpDir) {
      Set("TMPDIR", folder_ + "/tmp");
      Set("XDG_RUNTIME_DIR", std::nullopt);
      mkdir((folder_ + "/tmp").c_str(), 0700);
    }
  }
  ~MailSandbox() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
    if (!folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(folder_, ignored);
    }
    if (lock_ >= 0) close(lock_);
  }
  MailSandbox(const MailSandbox&) = delete;
  MailSandbox& operator=(const MailSandbox&) = delete;

  bool Ready() const { return !folder_.empty(); }
  const std::string& Folder() const { return folder_; }
  const std::string& Output() const { return output_; }
  // Where the stand-in puts a copy of each file it was given.
  const std::string& Outbox() const { return outbox_; }

  // Sets (or, with no value, unsets) a variable until the sandbox goes.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  int lock_ = -1;
  std::string folder_, output_, outbox_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

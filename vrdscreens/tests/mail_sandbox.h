// The surroundings of a mail hand-off test: the `wyqmail02` stand-in first on
// PATH, what it reads written to a file of a fresh folder, optionally a
// TMPDIR inside that folder; and a file lock, since there is one
// shared-memory name for every process and CTest runs tests in parallel
// processes. Everything is put back, and the folder removed, on destruction.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (std::string(WYQMAIL02_DIR) + ":" + savedPath_).c_str(), 1);
    setenv("WYQMAIL02_OUTPUT", output_.c_str(), 1);
    if (ownTmpDir) {
      ownTmpDir_ = true;
      if (const char* tmp = std::getenv("TMPDIR")) savedTmp_ = tmp;
      setenv("TMPDIR", (folder_ + "/tmp").c_str(), 1);
      mkdir((folder_ + "/tmp").c_str(), 0700);
    }
  }
  ~MailSandbox() {
    if (!folder_.empty()) {
      setenv("PATH", savedPath_.c_str(), 1);
      unsetenv("WYQMAIL02_OUTPUT");
      if (ownTmpDir_) {
        if (savedTmp_) {
          setenv("TMPDIR", savedTmp_->c_str(), 1);
        } else {
          unsetenv("TMPDIR");
        }
      }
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

 private:
  int lock_ = -1;
  std::string folder_, output_, savedPath_;
  std::optional<std::string> savedTmp_;
  bool ownTmpDir_ = false;
};

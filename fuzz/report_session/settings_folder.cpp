/*
 * Makes one folder refuse new files and later undoes it, with two flags recording which way was
 * used: g_mounted for a read-only bind mount, g_mode for a changed mode. Toggling tries the mount
 * first, then the mode, and believes neither until a probe file fails to open. Restoring reads the
 * flags, so it leaves the folder alone when neither is set.
 */
#include "report_session/settings_folder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "report_session/own_shared_memory.h"

namespace fuzz::session {
namespace {

bool g_mounted = false;
bool g_mode = false;

std::string Folder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return config ? std::string(config) + "/tessaly" : std::string();
}

// Whether a file can still be made in the folder (the probe is removed).
bool Writable(const std::string& folder) {
  const std::string probe = folder + "/.essai";
  const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool MakeUnwritable(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  if (OwnsMounts() && ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0) {
    g_mounted = true;
    // The kernel ignores MS_RDONLY on the first bind call, so read-only takes a second, remounting
    // one. If that fails, restoring clears g_mounted and the mode is tried below.
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      RestoreSettingsFolder();
  }
  if (!g_mounted && ::chmod(folder.c_str(), 0555) == 0) g_mode = true;
  // A process with root's rights passes over mode 0555, so the probe decides.
  if (!Writable(folder)) return true;
  RestoreSettingsFolder();
  return false;
}

}  // namespace

bool SettingsUnwritable() { return g_mounted || g_mode; }

void RestoreSettingsFolder() {
  const std::string folder = Folder();
  if (g_mounted) ::umount2(folder.c_str(), MNT_DETACH);
  if (g_mode) ::chmod(folder.c_str(), 0700);
  g_mounted = g_mode = false;
}

void ToggleUnwritableSettings(Input& in) {
  const std::string folder = Folder();
  if (SettingsUnwritable()) {
    in.Trace("the settings folder is writable again");
    RestoreSettingsFolder();
    return;
  }
  if (folder.empty() || !MakeUnwritable(folder)) {
    in.Trace("the settings folder cannot be made unwritable here");
    return;
  }
  in.Trace("the settings folder cannot be written");
}

}  // namespace fuzz::session

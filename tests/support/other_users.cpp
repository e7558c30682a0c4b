/*
 * Runs work under another user id in a forked child, and reads or sets what a file grants. RunAs
 * joins StartAs and EndOf, and MayOpen asks its question through RunAs, so the parent keeps its
 * own ids and learns the result from the exit status alone. A folder or an ACL that cannot be set
 * up aborts the program, except for an ACL the file system does not support.
 */
#include "suite/other_users.h"

#include <acl/libacl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace suite::test {

bool MayBecomeOtherUsers() { return ::geteuid() == 0; }

pid_t StartAs(const TestUser& user, const std::function<int()>& work, const std::string& temporaryRoot) {
  // Output still buffered would be copied into the child and written twice, since the child
  // flushes too before _exit.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  std::vector<gid_t> groups = user.groups;
  groups.push_back(user.gid);
  // The user id goes last: once it is no longer root's, the process may not change its groups.
  // setgroups replaces the whole list, so none of root's other groups stay.
  if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
    ::_exit(126);
  }
  ::umask(022);
  if (!temporaryRoot.empty()) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temporaryRoot.c_str(), 1);
  }
  int answer = 125;
  try {
    answer = work();
  } catch (...) {
    answer = 125;
  }
  std::fflush(nullptr);
  ::_exit(answer < 0 || answer > 125 ? 125 : answer);
}

int EndOf(pid_t child) {
  int status = 0;
  // A pid of -1 must not reach waitpid, which would take it to mean any child.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return 127;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

int RunAs(const TestUser& user, const std::function<int()>& work, const std::string& temporaryRoot) {
  const int answer = EndOf(StartAs(user, work, temporaryRoot));
  // A child killed by signal 9 gives 137 in EndOf and 127 here.
  return answer > 127 ? 127 : answer;
}

std::string PrivateFolderOf(const TestUser& user, const std::string& name) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/" + name + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chown(pattern.c_str(), user.uid, user.gid) != 0) std::abort();
  return pattern;
}

bool MayOpen(const TestUser& user, const std::string& path, int flags) {
  return RunAs(user, [&] {
           const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
           if (fd < 0) return 1;
           ::close(fd);
           return 0;
         }) == 0;
}

std::ostream& operator<<(std::ostream& out, const Grants& grants) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(grants.mode));
  return out << "owner " << grants.owner << ", group " << grants.group << ", mode " << mode << ", ACL " << grants.acl;
}

Grants GrantsOf(const std::string& path) {
  Grants grants;
  struct stat info {};
  // A path that cannot be examined gives the default Grants, with an empty ACL.
  if (::lstat(path.c_str(), &info) != 0) return grants;
  grants.owner = info.st_uid;
  grants.group = info.st_gid;
  grants.mode = info.st_mode & 07777;
  if (acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
    // Numeric ids: the test users have no names.
    if (char* text = ::acl_to_any_text(acl, nullptr, '\n', TEXT_NUMERIC_IDS)) {
      grants.acl = text;
      ::acl_free(text);
    }
    ::acl_free(acl);
  }
  return grants;
}

bool SetAcl(const std::string& path, const std::string& text, bool folderDefault) {
  acl_t acl = ::acl_from_text(text.c_str());
  if (acl == nullptr) std::abort();
  const int rc = ::acl_set_file(path.c_str(), folderDefault ? ACL_TYPE_DEFAULT : ACL_TYPE_ACCESS, acl);
  // Saved first, as acl_free may change errno.
  const int code = errno;
  ::acl_free(acl);
  if (rc == 0) return true;
  if (code == ENOTSUP) return false;
  std::perror(path.c_str());
  std::abort();
}

}  // namespace suite::test

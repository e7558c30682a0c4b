/*
 * Runs test steps as different users in child processes and builds the folders those users share.
 * A step passes from As through Start to a child, which sets the user's umask before the work and
 * hands its result back as an exit code. Become instead changes the calling process itself, for
 * good.
 */
#include "colleagues.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "scratch.h"
#include "suite/file_faults.h"
#include "suite/files.h"

namespace colleagues {

const TestUser kT1{61004, 61004, {suite::test::kSharedGroup}};
const TestUser kT2{61005, 61005, {suite::test::kSharedGroup}};
const TestUser kT3{61006, 61006, {suite::test::kSharedGroup}};

namespace {

mode_t UmaskOf(const TestUser& user) { return user.uid == kT1.uid ? 077 : user.uid == kT2.uid ? 002 : 022; }

}  // namespace

std::string WhyNotHere() {
  if (!suite::test::MayBecomeOtherUsers()) return "only root may become the test users";
  if (!wyqfile_test::KeptFoldersOfItsOwn()) return "no mount namespace of the test's own";
  return "";
}

pid_t Start(const TestUser& user, const std::function<int()>& work) {
  return suite::test::StartAs(user, [&] {
    ::umask(UmaskOf(user));
    return work();
  });
}

int As(const TestUser& user, const std::function<int()>& work) { return suite::test::EndOf(Start(user, work)); }

bool Become(const TestUser& user) {
  std::vector<gid_t> groups = user.groups;
  groups.push_back(user.gid);
  // The uid goes last: once setuid has given up root, the process may no longer set its groups or
  // gid. A failure part-way leaves the earlier changes in place.
  if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
    return false;
  }
  ::umask(UmaskOf(user));
  return true;
}

void KillAfterFirstPart(const std::string& path) {
  // The writes of the file itself are counted: a write in place copies its
  // new content in parts of 64 KiB, one call each, the first at the file's
  // start; the second call would begin the second part.
  suite::test::faults::Plan plan;
  plan.under = path;
  plan.calls = suite::test::faults::kWrite;
  plan.fail_at = 2;
  plan.end_signal = SIGKILL;
  suite::test::faults::Set(plan);
}

int KilledAfterFirstPart(const TestUser& user, const std::string& path, const std::function<bool()>& write) {
  // Armed inside the child, so the signal ends that process and not the test: 128 + 9 = 137. An
  // answer of 0 or 1 means the write returned without being killed.
  return As(user, [&] {
    KillAfterFirstPart(path);
    return write() ? 0 : 1;
  });
}

std::vector<std::string> KeptLeft() { return wyqfile_test::KeptLeft(); }

Seen WaitingForALockOrEnded(pid_t pid) {
  const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
  for (int look = 0; look < 150000; ++look) {
    siginfo_t info{};
    // WNOWAIT leaves an ended child to be reaped later by EndOf; with WNOHANG, si_pid stays 0
    // while the child still runs.
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      return Seen::kEnded;
    }
    const std::string now = suite::test::ReadWholeFile(syscall);
    // The numbers are those of x86-64; the space after each keeps "35 " from matching a longer
    // number such as 350.
    if (now.rfind("230 ", 0) == 0 || now.rfind("35 ", 0) == 0) return Seen::kWaiting;  // clock_nanosleep, nanosleep
    ::usleep(200);
  }
  return Seen::kNeither;
}

Firm::Firm() : scratch_(std::make_unique<wyqfile_test::ScratchFolder>()) {
  for (const TestUser* user : {&kT1, &kT2, &kT3}) {
    const std::string own = Own(*user);
    if (::mkdir(own.c_str(), 0700) != 0 || ::chown(own.c_str(), user->uid, user->gid) != 0) std::abort();
  }
}

Firm::~Firm() {
  scratch_.reset();
  for (const std::string& left : KeptLeft()) wyq::file::RemoveTree(left);
}

std::string Firm::Own(const TestUser& user) const { return scratch_->path() + "/home" + std::to_string(user.uid); }

std::string Firm::Share(const std::string& name, mode_t mode) const {
  const std::string share = scratch_->path() + "/" + name;
  // chmod comes last because mkdir's mode is cut by the umask and, on Linux, does not carry the
  // set-group-ID bit.
  if (::mkdir(share.c_str(), 0700) != 0 || ::chown(share.c_str(), kT3.uid, suite::test::kSharedGroup) != 0 ||
      ::chmod(share.c_str(), mode) != 0) {
    std::abort();
  }
  return share;
}

}  // namespace colleagues

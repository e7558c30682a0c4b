// Colleagues of one firm sharing a folder on its server, for the tests of
// the products' readers: three users of one group whose processes run with
// umasks 077, 002 and 022, each with a folder of their own, and the group's
// folders, which belong to the files' owner. Run as root: each user's work
// runs in a child that became that user, on a machine of the test's own (a
// mount namespace where the folders that keep the old content of writes in
// place, and the firm's files, lie in memory).
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "suite/other_users.h"

namespace wyqfile_test {
class ScratchFolder;
}

namespace colleagues {

using suite::test::TestUser;

// The writer of others' files, a colleague who reads them, and their owner.
extern const TestUser kT1;
extern const TestUser kT2;
extern const TestUser kT3;

// Why the tests cannot run here (not root, no mount namespace of their
// own); empty when they can.
std::string WhyNotHere();

// Runs `work` as `user`, with that user's umask: what it returned (0 to
// 125), 126 when the child could not become the user, or 128 plus the number
// of the signal that ended it.
int As(const TestUser& user, const std::function<int()>& work);
// The same, without waiting: the child's pid, for suite::test::EndOf.
pid_t Start(const TestUser& user, const std::function<int()>& work);
// Makes the calling process `user` (a step of a second process).
bool Become(const TestUser& user);

// From now on, the calling process is killed (SIGKILL) once the first 64
// KiB part of the new content of a write in place of `path` is in the file.
void KillAfterFirstPart(const std::string& path);
// Runs `write` as `user`, a write in place of `path` killed there: what As
// answers, 128 + SIGKILL when it was killed there.
int KilledAfterFirstPart(const TestUser& user, const std::string& path, const std::function<bool()>& write);

// What the users' kept folders hold (their writes' old content).
std::vector<std::string> KeptLeft();

// Whether the process `pid` was seen sleeping between two tries of a lock
// (the file helper's only sleep), or ended first; looks every 200
// microseconds, at most for a guard's time.
enum class Seen { kWaiting, kEnded, kNeither };
Seen WaitingForALockOrEnded(pid_t pid);

// The firm's folders for one test: each user's own folder, and the group's
// folders, removed with all they hold at the end.
class Firm {
 public:
  Firm();
  ~Firm();
  Firm(const Firm&) = delete;
  Firm& operator=(const Firm&) = delete;

  // The user's own folder (mode 0700).
  std::string Own(const TestUser& user) const;
  // A folder of the group's, T3's, set-group-ID: 02775 where every member
  // may make files, 02755 where only T3 may.
  std::string Share(const std::string& name, mode_t mode) const;

 private:
  std::unique_ptr<wyqfile_test::ScratchFolder> scratch_;
};

}  // namespace colleagues

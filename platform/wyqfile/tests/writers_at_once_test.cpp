// Writers of one file at once, and readers meanwhile. Run as root: each runs
// in a child that became a test user; the children start together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "scratch.h"
#include "suite/files.h"
#include "suite/other_users.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"

// Named: the test program compiles its files together.
namespace writers_at_once_test {
namespace {

namespace wf = wyq::file;
using suite::test::AllFolderEntries;
using suite::test::EndOf;
using suite::test::Grants;
using suite::test::GrantsOf;
using suite::test::kUserA;
using suite::test::kUserB;
using suite::test::ReadWholeFile;
using suite::test::StartAs;
using suite::test::TestUser;
using suite::test::WriteWholeFile;

const TestUser kUserC{61003, 61003, {}};
const TestUser kRoot{0, 0, {}};

// A pipe whose ends are closed with the object.
class Pipe {
 public:
  Pipe() {
    if (::pipe(ends_) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Pipe() {
    for (const int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool Send(size_t bytes = 1) const {
    const std::string some(bytes, 'x');
    return ::write(ends_[1], some.data(), bytes) == static_cast<ssize_t>(bytes);
  }
  bool Receive() const {
    char byte = 0;
    return ::read(ends_[0], &byte, 1) == 1;
  }
  // Whether a byte came within `guardMs` (a bounded look, never a wait for
  // what must happen).
  bool Came(int guardMs) const {
    pollfd wanted{ends_[0], POLLIN, 0};
    return ::poll(&wanted, 1, guardMs) == 1;
  }

 private:
  int ends_[2];
};

class WritersAtOnceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
    if (!wyqfile_test::KeptFoldersOfItsOwn()) GTEST_SKIP() << "no mount namespace of the test's own";
    scratch_.emplace();
    base_ = scratch_->path();
    // A's 0666 file in her folder: she and root replace it by a rename, B
    // and C write it in place.
    folder_ = base_ + "/folder";
    ASSERT_EQ(0, ::mkdir(folder_.c_str(), 0755));
    ASSERT_EQ(0, ::chown(folder_.c_str(), kUserA.uid, kUserA.gid));
    target_ = folder_ + "/profile.txt";
    WriteWholeFile(target_, "old");
    ASSERT_EQ(0, ::chown(target_.c_str(), kUserA.uid, kUserA.gid));
    ASSERT_EQ(0, ::chmod(target_.c_str(), 0666));
  }
  // A temporary folder of the user's own, checked empty and removed at the end.
  std::string RootOf(const TestUser& user) {
    std::string root = base_ + "/root.XXXXXX";
    if (::mkdtemp(root.data()) == nullptr || ::chown(root.c_str(), user.uid, user.gid) != 0) std::abort();
    roots_.push_back(root);
    return root;
  }
  void CheckNothingLeft() {
    EXPECT_EQ(std::vector<std::string>{"profile.txt"}, AllFolderEntries(folder_));
    for (const std::string& root : roots_) {
      EXPECT_EQ(std::vector<std::string>{}, AllFolderEntries(root)) << "left in " << root;
      wf::RemoveTree(root);
    }
    roots_.clear();
    EXPECT_EQ(std::vector<std::string>{}, wyqfile_test::KeptLeft()) << "left in the kept folders";
  }

  std::optional<wyqfile_test::ScratchFolder> scratch_;
  std::string base_;
  std::string folder_;
  std::string target_;
  std::vector<std::string> roots_;
};

// Two writers, the second committing once the first has begun to put its
// (larger) content in the file, one or both in place, while a third user
// reads the file again and again through ReadWhole: both are told their
// write succeeded, the second's lands after the first's, so that the file
// ends with the second's whole content and keeps who may use it, and every
// read gave the old content or a writer's whole one.
TEST_F(WritersAtOnceTest, TheFileEndsWholeAndReadersNeverSeeAHalf) {
  struct Case {
    const char* what;
    TestUser first;
    TestUser second;
  };
  const Case cases[] = {
      {"B and C, each in place", kUserB, kUserC},
      {"B in place, A by a rename", kUserB, kUserA},
      {"root and A, each by a rename", kRoot, kUserA},
  };
  constexpr int kRounds = 2;
  constexpr int kReads = 10;
  const Grants before = GrantsOf(target_);
  for (const Case& c : cases) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
      const std::string old = ReadWholeFile(target_);
      const std::string first = std::string((8 << 20) + round, static_cast<char>('a' + round)) + "first";
      const std::string second = std::string(1000 + 7 * round, static_cast<char>('k' + round)) + "second";
      const std::set<std::string> whole = {old, first, second};
      const Pipe start;
      const Pipe began;  // the first writer has begun to put its content in the file
      const auto writer = [&](const std::string& content, const Pipe& go) {
        return [&, content] {
          try {
            wf::AtomicFile file(target_);
            file.Write(content);
            if (!go.Receive()) return 3;
            file.Commit();
            return 0;
          } catch (const wf::Error&) {
            return 1;
          }
        };
      };
      const pid_t one = StartAs(c.first, writer(first, start), RootOf(c.first));
      const pid_t two = StartAs(c.second, writer(second, began), RootOf(c.second));
      const pid_t reader = StartAs(
          kUserC,
          [&] {
            if (!start.Receive()) return 3;
            for (int read = 0; read < kReads; ++read) {
              if (whole.count(wf::ReadWhole(target_)) == 0) return 1;
            }
            return 0;
          },
          RootOf(kUserC));
      ASSERT_TRUE(start.Send(2));
      EXPECT_TRUE(wyqfile_test::WaitUntilItBeginsWith(target_, first.front())) << "the first writer never began";
      ASSERT_TRUE(began.Send());
      EXPECT_EQ(0, EndOf(one));
      EXPECT_EQ(0, EndOf(two));
      EXPECT_EQ(0, EndOf(reader)) << "1: a read gave neither the old content nor a writer's whole one";
      const std::string now = ReadWholeFile(target_);
      EXPECT_TRUE(now == second) << "the file holds " << now.size() << " bytes, not the second writer's whole";
      EXPECT_EQ(before, GrantsOf(target_));
      CheckNothingLeft();
    }
  }
}

// A process that holds the file's lock across its read, change and write is
// not overtaken by another's write, by a rename or in place: that write
// waits until the holder let go, then lands over what the holder wrote.
TEST_F(WritersAtOnceTest, AWriteWaitsForTheProcessThatHoldsTheLock) {
  struct Case {
    const char* what;
    TestUser holder;
    TestUser writer;
  };
  const Case cases[] = {
      {"A holds it, B writes in place", kUserA, kUserB},
      {"B holds it, A writes by a rename", kUserB, kUserA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pipe locked;
    const Pipe written;
    const pid_t holder = StartAs(
        c.holder,
        [&] {
          const wf::FileLock lock(target_);
          const std::string read = ReadWholeFile(target_);
          if (!locked.Send()) return 3;
          // The other write is not done while the lock is held.
          if (written.Came(1000)) return 1;
          wf::WriteReplacing(target_, read + " held");
          return ReadWholeFile(target_) == read + " held" ? 0 : 2;
        },
        RootOf(c.holder));
    const pid_t writer = StartAs(
        c.writer,
        [&] {
          if (!locked.Receive()) return 3;
          wf::WriteReplacing(target_, "written");
          return written.Send() ? 0 : 3;
        },
        RootOf(c.writer));
    EXPECT_EQ(0, EndOf(holder)) << "1: the write was done while the lock was held; 2: it came between";
    EXPECT_EQ(0, EndOf(writer));
    EXPECT_EQ("written", ReadWholeFile(target_));
    CheckNothingLeft();
  }
}

}  // namespace
}  // namespace writers_at_once_test

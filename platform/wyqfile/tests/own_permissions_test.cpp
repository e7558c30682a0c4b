// Files written on a file system that keeps permission bits of its own: a
// Windows share mounted without Unix extensions accepts a chmod and changes
// nothing, a FAT stick refuses one that asks bits it cannot hold, a FUSE
// file system may lack chmod altogether (ENOSYS), and the cutting of a file
// to a size. The process's fchmod and ftruncate stand for such a file
// system while a case asks it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "suite/files.h"
#include "wyqfile/atomic_file.h"

namespace {

enum class Chmod { kReal, kIgnored, kRefused, kLacking };
Chmod chmodIs = Chmod::kReal;

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) __THROW {
  using Real = int (*)(int, mode_t);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fchmod"));
  switch (chmodIs) {
    case Chmod::kIgnored:
      return 0;
    case Chmod::kRefused:
      errno = EPERM;
      return -1;
    case Chmod::kLacking:
      errno = ENOSYS;
      return -1;
    case Chmod::kReal:
      break;
  }
  return real(fd, mode);
}

// Such a FUSE file system cannot cut a file either.
extern "C" int ftruncate(int fd, off_t size) __THROW {
  using Real = int (*)(int, off_t);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "ftruncate"));
  if (chmodIs == Chmod::kLacking) {
    errno = ENOSYS;
    return -1;
  }
  return real(fd, size);
}

namespace {

using suite::test::AllFolderEntries;
using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;
namespace wf = wyq::file;

class OwnPermissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wyqfile_own_permissions.XXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(pattern));
    folder_ = pattern;
  }
  void TearDown() override {
    chmodIs = Chmod::kReal;
    wf::RemoveTree(folder_);
  }

  std::string folder_;
};

// Such a file system makes a file as it makes any: the user's new file and
// the file he replaces are written (what they grant is the file system's).
// Before, a FUSE file system's ENOSYS, even for bits the file already had,
// sent the write in place, where it could not cut the file to its new size.
TEST_F(OwnPermissionsTest, AFileSystemThatKeepsItsOwnBitsIsWritten) {
  struct Case {
    const char* what;
    Chmod chmod;
    bool there;
    wf::Access access;
    mode_t mode;  // of the file there
  };
  const Case cases[] = {
      {"share, new file", Chmod::kIgnored, false, wf::Access::Shared, 0},
      {"share, file there", Chmod::kIgnored, true, wf::Access::Shared, 0644},
      {"share, new private file", Chmod::kIgnored, false, wf::Access::Private, 0},
      {"FAT, new file", Chmod::kRefused, false, wf::Access::Shared, 0},
      {"FAT, file there", Chmod::kRefused, true, wf::Access::Shared, 0644},
      {"FUSE without chmod, new file", Chmod::kLacking, false, wf::Access::Shared, 0},
      {"FUSE without chmod, file there of the bits a new one gets", Chmod::kLacking, true, wf::Access::Shared, 0600},
      {"FUSE without chmod, file there", Chmod::kLacking, true, wf::Access::Shared, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder_ + "/report.pdf";
    wf::RemoveTree(target);
    if (c.there) {
      WriteWholeFile(target, "the old content, longer than the new");
      ASSERT_EQ(0, ::chmod(target.c_str(), c.mode));
    }
    chmodIs = c.chmod;
    std::string why;
    EXPECT_TRUE(wf::TryWriteReplacing(target, "new", {c.access, false}, &why)) << why;
    chmodIs = Chmod::kReal;
    EXPECT_EQ("new", ReadWholeFile(target));
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, AllFolderEntries(folder_));
  }
}

}  // namespace

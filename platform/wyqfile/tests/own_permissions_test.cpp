// Files written on a file system that keeps permission bits of its own: a
// Windows share mounted without Unix extensions accepts a chmod and changes
// nothing, a FAT stick refuses one that asks bits it cannot hold. The
// process's fchmod stands for such a file system while a case asks it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "suite/files.h"
#include "wyqfile/atomic_file.h"

namespace {

enum class Chmod { kReal, kIgnored, kRefused };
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
    case Chmod::kReal:
      break;
  }
  return real(fd, mode);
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
TEST_F(OwnPermissionsTest, AFileSystemThatKeepsItsOwnBitsIsWritten) {
  struct Case {
    const char* what;
    Chmod chmod;
    bool there;
    wf::Access access;
  };
  const Case cases[] = {
      {"share, new file", Chmod::kIgnored, false, wf::Access::Shared},
      {"share, file there", Chmod::kIgnored, true, wf::Access::Shared},
      {"share, new private file", Chmod::kIgnored, false, wf::Access::Private},
      {"FAT, new file", Chmod::kRefused, false, wf::Access::Shared},
      {"FAT, file there", Chmod::kRefused, true, wf::Access::Shared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = folder_ + "/report.pdf";
    wf::RemoveTree(target);
    if (c.there) WriteWholeFile(target, "old");
    chmodIs = c.chmod;
    std::string why;
    EXPECT_TRUE(wf::TryWriteReplacing(target, "new", {c.access, false}, &why)) << why;
    chmodIs = Chmod::kReal;
    EXPECT_EQ("new", ReadWholeFile(target));
    EXPECT_EQ(std::vector<std::string>{"report.pdf"}, AllFolderEntries(folder_));
  }
}

}  // namespace

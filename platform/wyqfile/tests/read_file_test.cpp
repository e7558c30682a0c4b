// Reading a file that others replace through the file helper.
#include "wyqfile/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "suite/files.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

// Named: the test program compiles its files together.
namespace read_file_test {
namespace {

namespace wf = wyq::file;

// The whole file, through a link as well; what is not a file that can be
// read whole is refused with its reason.
TEST(ReadWhole, ReadsTheWholeFileAndRefusesWhatItCannotRead) {
  const wf::TempFolder folder("readwhole");
  const std::string file = folder.path() + "/reglages.ini";
  const std::string content = std::string(200000, 'r') + "fin";
  wf::WriteReplacing(file, content);
  const std::string link = folder.path() + "/lien";
  ASSERT_EQ(0, ::symlink(file.c_str(), link.c_str()));
  EXPECT_EQ(content, wf::ReadWhole(file));
  EXPECT_EQ(content, wf::ReadWhole(link));
  EXPECT_EQ(content, wf::ReadWhole(file, content.size()));
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  struct Case {
    const char* what;
    std::string path;
    size_t atMost;
    int code;
  };
  const Case cases[] = {
      {"no file", folder.path() + "/absent", 100, ENOENT},
      {"one byte too large", file, content.size() - 1, EFBIG},
      {"a folder", folder.path(), 100, EISDIR},
      {"a FIFO", fifo, 100, EINVAL},
  };
  for (const Case& c : cases) {
    try {
      wf::ReadWhole(c.path, c.atMost);
      ADD_FAILURE() << c.what << " was read";
    } catch (const wf::Error& e) {
      EXPECT_EQ(c.code, e.code()) << c.what << ": " << e.what();
    }
  }
}

// A process that holds the file's lock around its read, change and write
// reads under it.
TEST(ReadWhole, TheHolderOfTheLockReadsUnderIt) {
  const wf::TempFolder folder("readwhole");
  const std::string file = folder.path() + "/profil";
  wf::WriteReplacing(file, "1");
  const wf::FileLock lock(file, wf::FileLock::Kind::Exclusive);
  EXPECT_EQ("1", wf::ReadWhole(file));
  wf::WriteReplacing(file, "2");
  EXPECT_EQ("2", wf::ReadWhole(file));
}

}  // namespace
}  // namespace read_file_test

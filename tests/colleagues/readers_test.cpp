// Every product reader of a file colleagues share, driven through its public
// entry point as a host drives it, while a colleague's write in place of the
// file was killed part-way or runs slowly. T3 owns the file, T1 writes it in
// place (through the product's writer, or the file helper where the product
// has none), T2 reads it. Checked against the record of what each content
// holds: a reader answers a content some write left whole, or refuses
// through its own channel; never a mix of the two.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colleagues.h"
#include "product_files.h"
#include "suite/files.h"
#include "suite/second_process.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

namespace colleagues {
namespace {

using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

std::vector<ProductFile> Products() {
  return {RegistryExport(), StudyFile(), RequestFile(), ZippedDocument(), ProfileNames(), ProfileChoice()};
}

// An answer through a file of the reader's own folder: "read" or
// "refused", the channel's words, then each item on a line.
void Save(const Answer& answer, const std::string& into) {
  std::string said = answer.said;
  for (char& c : said) c = c == '\n' ? ' ' : c;
  std::string text = std::string(answer.refused ? "refused" : "read") + "\n" + said + "\n";
  for (const std::string& item : answer.items) text += item + "\n";
  WriteWholeFile(into, text);
}

Answer Load(const std::string& from) {
  std::istringstream text(ReadWholeFile(from));
  ::unlink(from.c_str());
  Answer answer;
  std::string line;
  if (!std::getline(text, line) || !(line == "read" || line == "refused"))
    return {true, "the reader answered nothing", {}};
  answer.refused = line == "refused";
  std::getline(text, answer.said);
  while (std::getline(text, line)) answer.items.push_back(line);
  return answer;
}

// Starts `user`'s read of `path` through the product's reader.
pid_t StartRead(const Firm& firm, const TestUser& user, const ProductFile& product, const std::string& path) {
  const std::string own = firm.Own(user);
  return Start(user, [&] {
    Save(product.read(path, own), own + "/answer");
    return 0;
  });
}

Answer EndOfRead(const Firm& firm, const TestUser& user, pid_t reader) {
  const int code = suite::test::EndOf(reader);
  if (code != 0) return {true, "the reader's process ended with " + std::to_string(code), {}};
  return Load(firm.Own(user) + "/answer");
}

Answer ReadAs(const Firm& firm, const TestUser& user, const ProductFile& product, const std::string& path) {
  return EndOfRead(firm, user, StartRead(firm, user, product, path));
}

// What an answer holds, against the old ('A') and the new ('B') content
// (items the two share left out): "read 3000 of 3000: 2608 old, 392 new, 0
// other", or the refusal's words.
std::string Told(const Answer& answer, const ProductFile& product) {
  if (answer.refused) return "refused: " + answer.said;
  const std::vector<std::string> old = product.expected('A'), fresh = product.expected('B');
  int olds = 0, news = 0, others = 0;
  for (size_t i = 0; i < answer.items.size(); ++i) {
    if (i < old.size() && i < fresh.size() && old[i] == fresh[i] && answer.items[i] == old[i]) continue;
    if (i < old.size() && answer.items[i] == old[i]) {
      ++olds;
    } else if (i < fresh.size() && answer.items[i] == fresh[i]) {
      ++news;
    } else {
      ++others;
    }
  }
  return "read " + std::to_string(answer.items.size()) + " of " + std::to_string(old.size()) + ": " +
         std::to_string(olds) + " old, " + std::to_string(news) + " new, " + std::to_string(others) + " other";
}

// Whether the answer is the whole content `mark`.
bool Whole(const Answer& answer, const ProductFile& product, char mark) {
  return !answer.refused && answer.items == product.expected(mark);
}

// The file `name` of the share, as T3 writes it through the product's
// writer, with `mode`.
std::string OwnersFile(const ProductFile& product, const std::string& share, mode_t mode) {
  const std::string path = share + "/" + product.name;
  if (As(kT3, [&] { return product.write(path, 'A') ? 0 : 1; }) != 0 || ::chmod(path.c_str(), mode) != 0) return "";
  return path;
}

// Something unrelated the writer does next with the file helper: a file of
// its own written.
int UnrelatedWrite(const Firm& firm, const TestUser& user) {
  return As(user, [&] { return wyq::file::TryWriteReplacing(firm.Own(user) + "/notes.txt", "notes") ? 0 : 1; });
}

class ProductReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = WhyNotHere();
    if (!why.empty()) GTEST_SKIP() << why;
    firm_.emplace();
  }
  void TearDown() override { firm_.reset(); }

  std::optional<Firm> firm_;
};

// T1's write in place killed once the first 64 KiB of the new content are
// in the file, in a folder where every member of the group makes files: the
// old content lies beside the file, and T2's read puts it back and answers
// it. Whatever the reader does (a list chosen in the profile written back),
// the killed writer's next use of the file helper leaves it: T3 reads the
// same next, and nothing is left beside the file or in the writers' folders.
TEST_F(ProductReaders, AColleagueReadsTheOldContentOfAKilledWriteInPlace) {
  int n = 0;
  for (const ProductFile& product : Products()) {
    SCOPED_TRACE(product.reader);
    const std::string share = firm_->Share("share" + std::to_string(++n), 02775);
    const std::string path = OwnersFile(product, share, 0664);
    ASSERT_FALSE(path.empty());
    const std::string old = ReadWholeFile(path);
    ASSERT_GT(old.size(), 1u << 16) << "a write in place of more than one part";
    ASSERT_EQ(128 + SIGKILL, KilledAfterFirstPart(kT1, path, [&] { return product.write(path, 'B'); }));
    ASSERT_TRUE(ReadWholeFile(path) != old) << "the kill did not tear the file";

    const Answer read = ReadAs(*firm_, kT2, product, path);
    EXPECT_TRUE(Whole(read, product, 'A')) << Told(read, product);
    EXPECT_EQ(0, UnrelatedWrite(*firm_, kT1));
    const Answer next = ReadAs(*firm_, kT3, product, path);
    EXPECT_TRUE(Whole(next, product, 'A')) << Told(next, product);
    EXPECT_EQ(std::vector<std::string>{product.name}, suite::test::AllFolderEntries(share));
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
  }
}

// The same kill in a folder that takes no file of T1's (T3's, 02755, the
// file 0666): the old content lies in T1's own folder, the file carries a
// mark, and T2's read is refused through the reader's own channel with the
// reason; once T1's next use of the file helper put the old content back,
// T2 reads it.
TEST_F(ProductReaders, AMarkedFileIsRefusedUntilItsWriterPutsItBack) {
  int n = 0;
  for (const ProductFile& product : Products()) {
    SCOPED_TRACE(product.reader);
    const std::string share = firm_->Share("share" + std::to_string(++n), 02755);
    const std::string path = OwnersFile(product, share, 0666);
    ASSERT_FALSE(path.empty());
    const std::string old = ReadWholeFile(path);
    ASSERT_EQ(128 + SIGKILL, KilledAfterFirstPart(kT1, path, [&] { return product.write(path, 'B'); }));
    ASSERT_TRUE(ReadWholeFile(path) != old) << "the kill did not tear the file";

    const Answer refused = ReadAs(*firm_, kT2, product, path);
    EXPECT_TRUE(refused.refused) << Told(refused, product);
    EXPECT_NE(std::string::npos, refused.said.find("which only the writer's processes reach")) << refused.said;
    EXPECT_EQ(0, UnrelatedWrite(*firm_, kT1));
    const Answer read = ReadAs(*firm_, kT2, product, path);
    EXPECT_TRUE(Whole(read, product, 'A')) << Told(read, product);
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
  }
}

// T1 takes the file's lock, T2's read begins and waits for it, then T1's
// write in place under that lock is killed once the first 64 KiB of the new
// content are in the file: the reader, which was waiting when the writer
// died, puts the old content back and answers it.
TEST_F(ProductReaders, AReaderWaitingWhileTheWriterIsKilledReadsTheOldContent) {
  int n = 0;
  for (const ProductFile& product : Products()) {
    SCOPED_TRACE(product.reader);
    const std::string share = firm_->Share("share" + std::to_string(++n), 02775);
    const std::string path = OwnersFile(product, share, 0664);
    ASSERT_FALSE(path.empty());
    std::optional<wyq::file::FileLock> lock;
    suite::test::SecondProcess writer({[&] {
                                         if (!Become(kT1)) return false;
                                         lock.emplace(path, wyq::file::FileLock::Kind::Exclusive);
                                         return true;
                                       },
                                       [&] {
                                         KillAfterFirstPart(path);
                                         return product.write(path, 'B');
                                       }});
    ASSERT_TRUE(writer.Step());
    const pid_t reader = StartRead(*firm_, kT2, product, path);
    ASSERT_GT(reader, 0);
    const Seen seen = WaitingForALockOrEnded(reader);
    EXPECT_FALSE(writer.Step()) << "the writer was not killed";
    const Answer read = EndOfRead(*firm_, kT2, reader);
    EXPECT_TRUE(Whole(read, product, 'A'))
        << (seen == Seen::kWaiting ? "waited; " : "did not wait; ") << Told(read, product);
    EXPECT_EQ(0, UnrelatedWrite(*firm_, kT1));
    EXPECT_EQ(std::vector<std::string>{product.name}, suite::test::AllFolderEntries(share));
    EXPECT_EQ(std::vector<std::string>{}, KeptLeft());
  }
}

// T1 writes the new content in place by hand, under the file's lock taken
// exclusive, and has written half of it when T2's read begins; T1 ends the
// write once T2's reader is seen waiting for the lock (or has ended). The
// reader answers the whole new content, or refuses; never the half.
TEST_F(ProductReaders, AReaderWaitsForAColleaguesSlowWriteInPlace) {
  int n = 0;
  for (const ProductFile& product : Products()) {
    SCOPED_TRACE(product.reader);
    const std::string share = firm_->Share("share" + std::to_string(++n), 02775);
    const std::string path = OwnersFile(product, share, 0664);
    ASSERT_FALSE(path.empty());
    const std::string made = firm_->Own(kT3) + "/" + product.name;
    ASSERT_EQ(0, As(kT3, [&] { return product.write(made, 'B') ? 0 : 1; }));
    const std::string fresh = ReadWholeFile(made);
    ASSERT_EQ(ReadWholeFile(path).size(), fresh.size()) << "the two contents differ in their values only";
    const size_t half = fresh.size() / 2;

    std::optional<wyq::file::FileLock> lock;
    const auto writeFrom = [&](size_t from, size_t to) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      const bool written = fd >= 0 && ::pwrite(fd, fresh.data() + from, to - from, static_cast<off_t>(from)) ==
                                          static_cast<ssize_t>(to - from);
      if (fd >= 0) ::close(fd);
      return written;
    };
    suite::test::SecondProcess writer({[&] {
                                         if (!Become(kT1)) return false;
                                         lock.emplace(path, wyq::file::FileLock::Kind::Exclusive);
                                         return writeFrom(0, half);
                                       },
                                       [&] {
                                         const bool written = writeFrom(half, fresh.size());
                                         lock.reset();
                                         return written;
                                       }});
    ASSERT_TRUE(writer.Step());
    const pid_t reader = StartRead(*firm_, kT2, product, path);
    ASSERT_GT(reader, 0);
    const Seen seen = WaitingForALockOrEnded(reader);
    EXPECT_TRUE(writer.Step());
    const Answer read = EndOfRead(*firm_, kT2, reader);
    EXPECT_TRUE(read.refused || Whole(read, product, 'B'))
        << (seen == Seen::kWaiting ? "waited; " : "did not wait; ") << Told(read, product);
  }
}

}  // namespace
}  // namespace colleagues

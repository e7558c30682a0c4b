/*
 * Checks the block reader on one hand-built block: read whole and described, then cut at every
 * length or damaged in one place, where no mail may come back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mail_block_reader.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Window 0x01020304, "Sujet", "a@b.fr", body with a line break, one attachment.
const std::string kOneAttachment = std::string("\x04\x03\x02\x01Sujet\0a@b.fr\0L1\nL2\0\x01\0\0\0/t/a.pdf\0a.pdf\0\0", 43);

TEST(MailBlockReader, ReadsEveryFieldAndDescribesThem) {
  const Bytes block = bytesOf(kOneAttachment);
  const auto mail = wyqmail::ReadMailBlock(block.data(), block.size());
  ASSERT_TRUE(mail);
  EXPECT_EQ(mail->window, 0x01020304u);
  EXPECT_EQ(wyqmail::DescribeMail(*mail),
            "window=16909060\nobject=Sujet\nrecipient=a@b.fr\ntext=L1\\nL2\nattachments=1\n"
            "attachment=/t/a.pdf|a.pdf\n");
}

TEST(MailBlockReader, RefusesDamagedBlocksWithoutReadingPastTheEnd) {
  const Bytes whole = bytesOf(kOneAttachment);
  // Every shorter prefix is refused (the sanitizers watch the reads).
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A copy of exactly `size` bytes, so that a read past the cut leaves the vector's storage
    // instead of landing in the rest of the block.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
    EXPECT_FALSE(wyqmail::ReadMailBlock(cut.data(), cut.size())) << size;
  }
  // Window 0, three empty texts, then the count 0xffffffff with one byte left: 1 / 2 allows 0
  // attachments, so it is refused before any list is resized.
  Bytes hugeCount = bytesOf(std::string("\0\0\0\0\0\0\0\xff\xff\xff\xff\0", 12));
  EXPECT_FALSE(wyqmail::ReadMailBlock(hugeCount.data(), hugeCount.size()));
  Bytes noClosingZero = whole;
  noClosingZero.back() = 'x';
  EXPECT_FALSE(wyqmail::ReadMailBlock(noClosingZero.data(), noClosingZero.size()));
}

}  // namespace

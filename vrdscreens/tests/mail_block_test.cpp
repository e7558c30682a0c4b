/*
 * Checks the packed form of a mail byte by byte, and apart from it the fields a mailer keeps. The
 * block tests fill the mail structure directly, pack it and compare the bytes; the mailer test
 * goes through setters and getters alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dialogs_OWL/WyqMailerImpl.h"
#include "vrdscreens/TWyqMailer.h"

namespace {

// Copies by blockSize because the block holds NUL bytes, at which a plain C string copy would
// stop.
std::string packed(TWyqMailerImpl& mail) {
  vrd::mail::PackMailBlock(mail);
  return std::string(reinterpret_cast<const char*>(mail.block.get()), mail.blockSize);
}

// Four window bytes, three lone terminators, a four-byte count and the closing NUL: 4 + 3 + 4 + 1
// = 12.
TEST(MailBlock, EmptyMailIsTwelveBytes) {
  TWyqMailerImpl mail;
  EXPECT_EQ(packed(mail), std::string(12, '\0'));
}

TEST(MailBlock, OneAttachmentFollowsTheCountPathThenName) {
  TWyqMailerImpl mail;
  mail.object = "Votre édition";
  mail.recipient = "a@b.fr";
  mail.text = "Bonjour";
  mail.attachmentPaths = {"C:/Temp/a.pdf"};
  mail.attachmentNames = {"a.pdf"};
  const std::string expected =
      std::string("\0\0\0\0", 4) + "Votre édition" + '\0' + "a@b.fr" + '\0' + "Bonjour" + '\0' +
      std::string("\x01\0\0\0", 4) + "C:/Temp/a.pdf" + '\0' + "a.pdf" + '\0' + '\0';
  EXPECT_EQ(packed(mail), expected);
  EXPECT_EQ(vrd::mail::MailBlockSize(mail), expected.size());
  // Index 10 is past the 4 window bytes and the 6 characters of "Votre ".
  EXPECT_EQ(static_cast<unsigned char>(expected[10]), 0xE9);  // "é" stays one Windows-1252 byte
}

TEST(MailBlock, WindowTravelsAsItsLow32BitsLittleEndian) {
  TWyqMailerImpl mail;
  // The upper half, 0x0000000A, is dropped; 0x11223344 is stored lowest byte first.
  mail.window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x0000000A11223344ull));
  EXPECT_EQ(packed(mail).substr(0, 4), std::string("\x44\x33\x22\x11", 4));
}

TEST(Mailer, KeepsItsFieldsAndCountsAttachments) {
  TWyqMailer mailer;
  EXPECT_EQ(mailer.getWindow(), nullptr);
  EXPECT_EQ(mailer.getAttachments(), 0);
  HWND window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));
  mailer.setWindow(window);
  mailer.setObject("Sujet");
  mailer.setRecipient("dest@exemple.fr");
  mailer.setText("Corps");
  mailer.addAttachment("/tmp/a.rtf", "a.rtf");
  // The same pair again counts as a second attachment.
  mailer.addAttachment("/tmp/a.rtf", "a.rtf");
  EXPECT_EQ(mailer.getWindow(), window);
  EXPECT_EQ(mailer.getObject(), "Sujet");
  EXPECT_EQ(mailer.getRecipient(), "dest@exemple.fr");
  EXPECT_EQ(mailer.getText(), "Corps");
  EXPECT_EQ(mailer.getAttachments(), 2);
}

}  // namespace

/*
 * Sends numbered mails one at a time and compares the file left after each successful send with a
 * record computed from the same tag, index and folder. The naming and content helpers serve both
 * sides, but the subject, recipient, text and window are spelled out in the sender and again in
 * the record, so a change to one must be made in the other. The comparison is exact, down to the
 * last newline.
 */
#include "numbered_mail.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "suite/files.h"
#include "vrdscreens/TWyqMailer.h"
#include "wyqmisc/wyqmisc.h"

namespace vrdscreens::test {
namespace {

// The other mails taken that the summary shows.
constexpr int kShown = 3;

std::string number(const std::string& tag, int index) { return tag + " n° " + std::to_string(index); }

// A short write counts as a failure. The 0600 mode, which the expected record also states, applies
// only when the file is created.
bool writePrivateFile(const std::string& path, const std::string& content) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  // Closing comes first so that the descriptor is released even after a failed write.
  return close(fd) == 0 && written;
}

}  // namespace

std::string NumberedAttachmentName(const std::string& tag, int index) {
  return tag + "-" + std::to_string(index) + ".txt";
}

std::string NumberedAttachmentContent(const std::string& tag, int index) { return "Pièce " + number(tag, index); }

std::string NumberedMailRecord(const std::string& tag, int index, const std::string& folder) {
  const std::string name = NumberedAttachmentName(tag, index);
  // The text holds a backslash and an n where the mail has a real line break, and the size counts
  // bytes, not characters.
  return "window=" + std::to_string(index + 1) + "\nobject=Envoi " + number(tag, index) + "\nrecipient=" + tag + "-" +
         std::to_string(index) + "@exemple.fr\ntext=Bonjour,\\nci-joint.\nattachments=1\nattachment=" + folder + "/" +
         name + "|" + name + "\nread=" + name + "|" + std::to_string(NumberedAttachmentContent(tag, index).size()) +
         "|0600\n";
}

std::string SendNumberedMails(const std::string& tag, int count, const std::string& folder) {
  const char* output = std::getenv("WYQMAIL02_OUTPUT");
  int answered = 0;
  int own = 0;
  std::string others;
  for (int index = 0; index < count; ++index) {
    const std::string name = NumberedAttachmentName(tag, index);
    if (!writePrivateFile(folder + "/" + name, NumberedAttachmentContent(tag, index))) {
      others += "mail " + std::to_string(index) + ": attachment not written\n";
      continue;
    }
    TWyqMailer mailer;
    // Adding 1 keeps mail 0 from having a null window.
    mailer.setWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(index + 1)));
    mailer.setObject("Envoi " + number(tag, index));
    mailer.setRecipient(tag + "-" + std::to_string(index) + "@exemple.fr");
    mailer.setText("Bonjour,\nci-joint.");
    mailer.addAttachment(folder + "/" + name, name);
    if (mailer.sendEmail() == 0) continue;
    ++answered;
    // Without the variable the text is empty and matches no record, so own stays 0.
    const std::string taken = output != nullptr ? suite::test::ReadWholeFile(output) : "";
    // This mail is already in answered, so the difference runs 1, 2, 3 for the mismatches shown
    // and the fourth is only counted.
    if (taken == NumberedMailRecord(tag, index, folder)) {
      ++own;
    } else if (answered - own <= kShown) {
      others += "mail " + std::to_string(index) + " answered sent, the program took:\n" + taken;
    }
  }
  std::string told;
  for (const wyq::misc::Statement& statement : wyq::misc::Statements()) told += "told: " + statement.text + "\n";
  return "mails=" + std::to_string(count) + " answered=" + std::to_string(answered) + " own=" + std::to_string(own) +
         "\n" + others + told;
}

}  // namespace vrdscreens::test

// wyqmail02: opens the shared memory "WYQ_EMAIL_DATA", reads the mail block
// and the attached files, and tells the program that started it, through the
// pipe on descriptor 3, that it is done reading: from then on the attached
// files may be removed. It sends nothing. When WYQMAIL02_OUTPUT names a
// file, what was read is written there; when WYQMAIL02_OUTBOX names a
// folder, a copy of each attached file is put there under its file name
// (the mail's "outbox"). Both are written before the reading is signalled.
// A block it cannot read (status 2), or a record it cannot write (status 1),
// ends it without that sign: the mail was not taken.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "mail_block_reader.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/read_file.h"

namespace {

constexpr char kSharedMemoryName[] = "/WYQ_EMAIL_DATA";
constexpr int kReadyDescriptor = 3;

std::optional<wyqmail::Mail> readSharedBlock() {
  const int fd = shm_open(kSharedMemoryName, O_RDONLY, 0);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<wyqmail::Mail> mail;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    const auto size = static_cast<std::size_t>(st.st_size);
    void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (view != MAP_FAILED) {
      mail = wyqmail::ReadMailBlock(static_cast<const unsigned char*>(view), size);
      munmap(view, size);
    }
  }
  close(fd);
  return mail;
}

struct Attached {
  bool read = false;
  std::string content;
  mode_t mode = 0;
};

Attached readAttachment(const std::string& path) {
  Attached file;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return file;
  file.mode = st.st_mode & 07777;
  if (S_ISREG(st.st_mode)) {
    // Under the file's lock, as every reader of a file the suite may write
    // in place (an output a colleague writes in the user's folder).
    try {
      file.content = wyq::file::ReadWhole(path);
      file.read = true;
    } catch (const wyq::file::Error&) {
    }
    return file;
  }
  // Anything else is opened, as a mailer does, and not read: no file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return file;
}

// The name a copy takes in the outbox: the file part of the attachment's
// name, never a way out of the outbox.
std::string outboxName(const std::string& name, std::size_t index) {
  const auto cut = name.find_last_of("/\\");
  const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  if (file.empty() || file == "." || file == "..") return "attachment" + std::to_string(index + 1);
  return file;
}

// One line per attached file: its name, then its size and permissions, or
// "unreadable".
std::string readAttachments(const wyqmail::Mail& mail, const char* outbox) {
  std::string lines;
  for (std::size_t i = 0; i < mail.attachmentPaths.size(); ++i) {
    const Attached file = readAttachment(mail.attachmentPaths[i]);
    lines += "read=" + mail.attachmentNames[i] + "|";
    if (!file.read) {
      lines += "unreadable\n";
      continue;
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(file.mode));
    lines += std::to_string(file.content.size()) + "|" + mode + "\n";
    if (outbox != nullptr && *outbox != '\0') {
      const std::string copy = std::string(outbox) + "/" + outboxName(mail.attachmentNames[i], i);
      if (!wyq::file::TryWriteReplacing(copy, file.content, {wyq::file::Access::Private, false})) return {};
    }
  }
  return lines;
}

void signalRead() {
  struct stat st {};
  if (fstat(kReadyDescriptor, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  const char ready = 'R';
  if (write(kReadyDescriptor, &ready, 1) != 1) {
    // The starter also sees the pipe close when this program ends.
  }
  close(kReadyDescriptor);
}

}  // namespace

int main() {
  const std::optional<wyqmail::Mail> mail = readSharedBlock();
  std::string description = "unreadable\n";
  bool recorded = true;
  if (mail) {
    const std::string files = readAttachments(*mail, std::getenv("WYQMAIL02_OUTBOX"));
    recorded = mail->attachmentPaths.empty() || !files.empty();
    description = wyqmail::DescribeMail(*mail) + files;
  }
  if (const char* output = std::getenv("WYQMAIL02_OUTPUT"); output != nullptr && *output != '\0') {
    recorded = wyq::file::TryWriteReplacing(output, description) && recorded;
  }
  if (!mail) {
    std::fprintf(stderr, "wyqmail02: no readable mail block\n");
    return 2;
  }
  if (!recorded) return 1;
  signalRead();
  return 0;
}

// wyqmail02: opens the shared memory "WYQ_EMAIL_DATA", reads the mail block
// and tells the program that started it, through the pipe on descriptor 3,
// that it is done reading. It sends nothing. When WYQMAIL02_OUTPUT names a
// file, what was read is written there (through a temporary file renamed
// over it), before the reading is signalled.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "mail_block_reader.h"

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

bool writeFileReplacing(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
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
  bool recorded = true;
  if (const char* output = std::getenv("WYQMAIL02_OUTPUT"); output != nullptr && *output != '\0') {
    recorded = writeFileReplacing(output, mail ? wyqmail::DescribeMail(*mail) : std::string("unreadable\n"));
  }
  signalRead();
  if (!mail) {
    std::fprintf(stderr, "wyqmail02: no readable mail block\n");
    return 2;
  }
  return recorded ? 0 : 1;
}

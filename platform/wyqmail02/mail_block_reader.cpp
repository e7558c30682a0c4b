/*
 * Turns the bytes of a mail block into a Mail, and a Mail into text. ReadMailBlock takes the
 * fields in stored order through one BlockReader and gives up at the first that does not fit, so
 * no half-filled mail gets out. DescribeMail keeps each value on its own line by way of escaped.
 */
#include "mail_block_reader.h"

#include <cstring>

namespace wyqmail {
namespace {

// Keeps offset_ at or below size_, so size_ - offset_ cannot wrap; a read that fails leaves the
// offset where it was.
class BlockReader {
 public:
  BlockReader(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool Word(uint32_t& value) {
    if (size_ - offset_ < 4) return false;
    value = 0;
    // Lowest byte first, whatever the machine's own order: 04 03 02 01 gives 0x01020304.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes_[offset_++]) << (8 * i);
    return true;
  }
  bool Text(std::string& text) {
    const void* end = std::memchr(bytes_ + offset_, 0, size_ - offset_);
    if (end == nullptr) return false;
    const std::size_t length = static_cast<const unsigned char*>(end) - (bytes_ + offset_);
    text.assign(reinterpret_cast<const char*>(bytes_ + offset_), length);
    offset_ += length + 1;
    return true;
  }
  std::size_t Left() const { return size_ - offset_; }

 private:
  const unsigned char* bytes_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The backslash is doubled so that a typed "\n" stays distinct from a real line break.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

std::optional<Mail> ReadMailBlock(const unsigned char* bytes, std::size_t size) {
  if (bytes == nullptr) return std::nullopt;
  BlockReader in(bytes, size);
  Mail mail;
  uint32_t count = 0;
  if (!in.Word(mail.window) || !in.Text(mail.object) || !in.Text(mail.recipient) || !in.Text(mail.text) ||
      !in.Word(count)) {
    return std::nullopt;
  }
  // Every path and name takes at least its zero: a larger count is damage.
  if (count > in.Left() / 2) return std::nullopt;
  mail.attachmentPaths.resize(count);
  mail.attachmentNames.resize(count);
  for (std::string& path : mail.attachmentPaths)
    if (!in.Text(path)) return std::nullopt;
  for (std::string& name : mail.attachmentNames)
    if (!in.Text(name)) return std::nullopt;
  std::string closing;
  // Only a lone zero reads as an empty text; bytes after it are not looked at.
  if (!in.Text(closing) || !closing.empty()) return std::nullopt;
  return mail;
}

std::string DescribeMail(const Mail& mail) {
  std::string out = "window=" + std::to_string(mail.window) + "\n";
  out += "object=" + escaped(mail.object) + "\n";
  out += "recipient=" + escaped(mail.recipient) + "\n";
  out += "text=" + escaped(mail.text) + "\n";
  out += "attachments=" + std::to_string(mail.attachmentPaths.size()) + "\n";
  // Indexes both lists by the path count, so they must be equally long, as ReadMailBlock makes
  // them.
  for (std::size_t i = 0; i < mail.attachmentPaths.size(); ++i) {
    out += "attachment=" + escaped(mail.attachmentPaths[i]) + "|" + escaped(mail.attachmentNames[i]) + "\n";
  }
  return out;
}

}  // namespace wyqmail

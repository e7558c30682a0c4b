/*
 * Packs a mail into a single malloc block: window word, object, recipient, text, attachment count,
 * paths, names and a closing zero byte. MailBlockSize computes the length and PackMailBlock writes
 * through BlockWriter, which checks no bounds, so both must follow the same layout.
 */
#include <cstdint>
#include <cstring>

#include "dialogs_OWL/WyqMailerImpl.h"

namespace vrd::mail {
namespace {

class BlockWriter {
 public:
  explicit BlockWriter(unsigned char* out) : out_(out) {}
  void Word(uint32_t value) {
    // Lowest byte first, whatever the machine's byte order: 0x01020304 is written 04 03 02 01.
    for (int i = 0; i < 4; ++i) *out_++ = static_cast<unsigned char>(value >> (8 * i));
  }
  void Text(const std::string& text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
    *out_++ = 0;
  }
  void Zero() { *out_++ = 0; }

 private:
  unsigned char* out_;
};

// A window handle travels as its low 32 bits.
uint32_t windowWord(HWND window) {
  return static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace

std::size_t MailBlockSize(const TWyqMailerImpl& mail) {
  // Two 4-byte words and three terminated strings: with empty texts and no attachment this gives
  // 11, and 12 with the final zero.
  std::size_t size = 4 + mail.object.size() + 1 + mail.recipient.size() + 1 + mail.text.size() + 1 + 4;
  for (const std::string& path : mail.attachmentPaths) size += path.size() + 1;
  for (const std::string& name : mail.attachmentNames) size += name.size() + 1;
  return size + 1;
}

void PackMailBlock(TWyqMailerImpl& mail) {
  // The old block goes first, so a failed allocation leaves a null block and size 0.
  mail.block.reset();
  mail.blockSize = 0;
  const std::size_t size = MailBlockSize(mail);
  MallocBlock block(static_cast<unsigned char*>(std::malloc(size)));
  if (!block) return;

  BlockWriter out(block.get());
  out.Word(windowWord(mail.window));
  out.Text(mail.object);
  out.Text(mail.recipient);
  out.Text(mail.text);
  // The count is that of the paths; the names follow without one of their own.
  out.Word(static_cast<uint32_t>(mail.attachmentPaths.size()));
  for (const std::string& path : mail.attachmentPaths) out.Text(path);
  for (const std::string& name : mail.attachmentNames) out.Text(name);
  out.Zero();

  mail.block = std::move(block);
  mail.blockSize = size;
}

}  // namespace vrd::mail

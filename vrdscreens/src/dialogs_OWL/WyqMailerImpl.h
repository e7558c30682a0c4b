// The state of a TWyqMailer and the packing of its block "WYQ_EMAIL_DATA".
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "vrdscreens/win_types.h"

// A buffer made with malloc, as the block is.
struct MallocFree {
  void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using MallocBlock = std::unique_ptr<unsigned char, MallocFree>;

struct TWyqMailerImpl {
  HWND window = nullptr;
  std::string object;
  std::string recipient;
  std::string text;
  std::vector<std::string> attachmentPaths;
  std::vector<std::string> attachmentNames;
  MallocBlock block;          // the block of the last sendEmail
  std::size_t blockSize = 0;  // 0 when it could not be allocated
};

namespace vrd::mail {

// The block's size: the three texts and their zeros, the window and the count
// (4 bytes each), every path and name with its zero, and the closing zero.
std::size_t MailBlockSize(const TWyqMailerImpl& mail);

// Replaces the mailer's block by a new one packed from its fields (the earlier
// block is released). A block that cannot be allocated leaves a size of 0.
void PackMailBlock(TWyqMailerImpl& mail);

}  // namespace vrd::mail

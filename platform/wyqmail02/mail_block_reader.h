// Reading the mail block "WYQ_EMAIL_DATA": the window (32 bits), subject,
// recipient and body, the attachment count, the paths, the names and a
// closing zero, all little-endian and without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wyqmail {

struct Mail {
  uint32_t window = 0;
  std::string object;
  std::string recipient;
  std::string text;
  std::vector<std::string> attachmentPaths;
  std::vector<std::string> attachmentNames;
};

// The mail, or nothing when the block is cut short or malformed; never reads
// past `size`.
std::optional<Mail> ReadMailBlock(const unsigned char* bytes, std::size_t size);

// One line per field ("object=..."), with "\" and line breaks escaped.
std::string DescribeMail(const Mail& mail);

}  // namespace wyqmail

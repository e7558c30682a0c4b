// The base 64 codec of saved simulations (standard alphabet, "=" padding).
#pragma once

#include <cstddef>
#include <string>

namespace vtqtransfer {

// Replaces `texte` by the encoding of the n bytes. With line breaks, a "\n"
// ends every 76 characters but the last line. Returns n.
size_t EncodeBase64(const void* donnees, size_t n, std::string& texte, bool retoursLigne);

// Replaces `octets` by the bytes of `texte`. Line ends between groups of four
// are skipped; a character outside the alphabet counts as 0; a last group
// cut short ends like one padded with "=".
void DecodeBase64(const std::string& texte, std::string& octets);

// True when `texte` is groups of four characters of the alphabet, the last
// one possibly ended by one or two "=", with line ends between groups only:
// the texts the decoder reads group for group. A line end inside a group,
// which the decoder would count as a 0, makes it false.
bool EstBase64(const std::string& texte);

}  // namespace vtqtransfer

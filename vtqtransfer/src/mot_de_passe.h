// The scrambled form in which the study's password travels: each character
// of the password followed by filler characters, (k mod 5) + 1 after the
// k-th, with one filler in front.
#pragma once

#include <string>

namespace vtqtransfer {
std::string BrouilleMotDePasse(const std::string& clair);
std::string DebrouilleMotDePasse(const std::string& brouille);
}  // namespace vtqtransfer

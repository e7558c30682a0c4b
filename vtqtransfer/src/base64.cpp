#include "vtqtransfer/base64.h"

#include <cstdint>

namespace vtqtransfer {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLongueurLigne = 76;

bool dansLAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

uint32_t valeur(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // "=" and anything outside the alphabet
}

}  // namespace

size_t EncodeBase64(const void* donnees, size_t n, std::string& texte, bool retoursLigne) {
  texte.clear();
  const auto* octets = static_cast<const uint8_t*>(donnees);
  if (octets == nullptr) return n;
  texte.reserve((n + 2) / 3 * 4 + (retoursLigne ? n / 57 : 0));
  size_t depuisRetour = 0;
  for (size_t i = 0; i < n; i += 3) {
    if (retoursLigne && depuisRetour == kLongueurLigne) {
      texte += '\n';
      depuisRetour = 0;
    }
    const size_t reste = n - i;
    const uint32_t groupe = (static_cast<uint32_t>(octets[i]) << 16) |
                            (reste > 1 ? static_cast<uint32_t>(octets[i + 1]) << 8 : 0) |
                            (reste > 2 ? static_cast<uint32_t>(octets[i + 2]) : 0);
    texte += kAlphabet[(groupe >> 18) & 63];
    texte += kAlphabet[(groupe >> 12) & 63];
    texte += reste > 1 ? kAlphabet[(groupe >> 6) & 63] : '=';
    texte += reste > 2 ? kAlphabet[groupe & 63] : '=';
    depuisRetour += 4;
  }
  return n;
}

void DecodeBase64(const std::string& texte, std::string& octets) {
  octets.clear();
  size_t position = 0;
  while (position < texte.size()) {
    while (position < texte.size() && (texte[position] == '\r' || texte[position] == '\n')) ++position;
    if (position >= texte.size()) break;
    // A group cut short by the end of the text ends like a padded one.
    char c[4] = {'=', '=', '=', '='};
    for (size_t k = 0; k < 4 && position + k < texte.size(); ++k) c[k] = texte[position + k];
    const uint32_t a = valeur(c[0]), b = valeur(c[1]), cc = valeur(c[2]), d = valeur(c[3]);
    octets += static_cast<char>(((a << 2) | (b >> 4)) & 255);
    if (c[2] != '=') octets += static_cast<char>(((b << 4) | (cc >> 2)) & 255);
    if (c[3] != '=') octets += static_cast<char>(((cc << 6) | d) & 255);
    position += 4;
  }
}

// Walks the text as the decoder does: line ends are passed over between
// groups only, and each group is four characters of the alphabet, the last
// group possibly ended by "=" or "==". A line end inside a group, which the
// decoder would read as a character worth 0, refuses the text.
bool EstBase64(const std::string& texte) {
  size_t position = 0;
  bool fini = false;  // a padded group has ended the data
  while (position < texte.size()) {
    if (texte[position] == '\r' || texte[position] == '\n') {
      ++position;
      continue;
    }
    if (fini || texte.size() - position < 4) return false;
    const char* groupe = texte.data() + position;
    if (!dansLAlphabet(groupe[0]) || !dansLAlphabet(groupe[1])) return false;
    if (groupe[2] == '=') {
      if (groupe[3] != '=') return false;
      fini = true;
    } else if (!dansLAlphabet(groupe[2])) {
      return false;
    } else if (groupe[3] == '=') {
      fini = true;
    } else if (!dansLAlphabet(groupe[3])) {
      return false;
    }
    position += 4;
  }
  return true;
}

}  // namespace vtqtransfer

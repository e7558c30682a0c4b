/*
 * Keeps label tokens with their texts and fills them into label letters in one left-to-right pass,
 * without scanning inserted text again. Keys include their delimiters, so MajUnLibelle, which
 * passes "#", matches keys such as "#NAME#".
 */
#include "vtqframework/model.h"

#include <cstring>

void TStaticsManager::AddTokenInCollection(const std::string& token, const std::string& text, int kind) {
  tokens_[token] = Entry{text, kind};
}

std::string TStaticsManager::RemplaceTexte(const std::string& text, const std::string& delimiter) const {
  if (delimiter.empty()) return text;
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find(delimiter, at);
    const size_t close = open == std::string::npos ? std::string::npos : text.find(delimiter, open + delimiter.size());
    if (close == std::string::npos) break;
    const std::string token = text.substr(open, close + delimiter.size() - open);
    const auto found = tokens_.find(token);
    if (found != tokens_.end()) {
      out += text.substr(at, open - at) + found->second.text;
      at = close + delimiter.size();
    } else {
      // Not a token: keep the opening delimiter and look again from the next one.
      out += text.substr(at, close - at);
      // The closing delimiter may open the next token. In "5# of #NAME#", "# of #" is unknown, so
      // the search resumes at 6 and finds "#NAME#".
      at = close;
    }
  }
  return out + text.substr(std::min(at, text.size()));
}

void TModelAbstract::MajUnLibelle(structListeLettres* letter) {
  if (letter == nullptr || letter->texte == nullptr) return;
  ChangeTexteLettre(letter, statics_.RemplaceTexte(letter->texte, "#").c_str());
}

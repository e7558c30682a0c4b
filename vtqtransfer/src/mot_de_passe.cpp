/*
 * Hides a password among random filler and recovers it by position alone. Both directions take
 * their gap widths from the same function, so the filler's values don't matter when reading.
 */
#include "mot_de_passe.h"

#include <chrono>
#include <random>

namespace vtqtransfer {

namespace {

constexpr char kRemplissage[] = "aB3cD4eF5gH6iJ7kL8mN9oP0qR1sT2uVwXyZAbCdEfGhIjKlMnOpQrStUvWxYz";
static_assert(sizeof kRemplissage - 1 == 62, "62 filler characters");

size_t pas(size_t k) { return k % 5 + 1; }

// One generator for the process, so that two scramblings made in the same
// second still differ.
char remplissage() {
  static std::minstd_rand generateur(static_cast<std::minstd_rand::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
  return kRemplissage[generateur() % 61];
}

}  // namespace

std::string BrouilleMotDePasse(const std::string& clair) {
  if (clair.empty()) return std::string();
  std::string brouille(1, remplissage());
  for (size_t k = 1; k <= clair.size(); ++k) {
    brouille += clair[k - 1];
    for (size_t f = 0; f < pas(k); ++f) brouille += remplissage();
  }
  return brouille;
}

std::string DebrouilleMotDePasse(const std::string& brouille) {
  std::string clair;
  // The step runs after the append, so the size is already k: "abc" is read at indices 1, 4 and 8.
  for (size_t i = 1; i < brouille.size(); i += 1 + pas(clair.size())) clair += brouille[i];
  return clair;
}

}  // namespace vtqtransfer

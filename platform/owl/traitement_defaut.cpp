/*
 * Counts events per list box in one process-wide map behind a mutex: Compte adds, Nombre reads,
 * Oublie drops a box's counts.
 */
#include "owl/traitement_defaut.h"

#include <array>
#include <map>
#include <mutex>
#include <new>

namespace OWL::traitement_defaut {
namespace {

struct Comptes {
  std::mutex lock;
  // The address is only a key: without Oublie, a new box at the same address would inherit the old
  // counts.
  std::map<const TListBox*, std::array<int32_t, 4>> parListe;
};

// Never destroyed: a list box may go while the process ends.
Comptes& comptes() {
  static Comptes* const c = new Comptes;
  return *c;
}

}  // namespace

int32_t Nombre(const TListBox& list, Evenement evenement) {
  std::lock_guard<std::mutex> guard(comptes().lock);
  const auto found = comptes().parListe.find(&list);
  return found == comptes().parListe.end() ? 0 : found->second[static_cast<size_t>(evenement)];
}

void Compte(const TListBox* list, Evenement evenement) noexcept {
  std::lock_guard<std::mutex> guard(comptes().lock);
  try {
    // A list's first event inserts four zeros, then raises one of them.
    ++comptes().parListe[list][static_cast<size_t>(evenement)];
  } catch (const std::bad_alloc&) {
    // The handling goes on uncounted.
  }
}

void Oublie(const TListBox* list) noexcept {
  std::lock_guard<std::mutex> guard(comptes().lock);
  comptes().parListe.erase(list);
}

}  // namespace OWL::traitement_defaut

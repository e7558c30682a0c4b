/*
 * Keeps a journal of the work asked of the form objects, one per thread. The two recording
 * functions both go through Ajoute, which bounds the journal; the queries scan the calling
 * thread's entries only.
 */
#include "ltr42/travaux_formulaires.h"

#include <iterator>
#include <new>

namespace ltr42::travaux {
namespace {

thread_local std::vector<Travail> t_travaux;

void Ajoute(Genre genre, const void* objet, const std::type_info& type, const std::string* version,
            bool miseAJourAuto, size_t valeursAvant) noexcept {
  // At 4096 entries the oldest 2048 go in one move, so the shift is paid once in 2048 additions
  // and not at each.
  if (t_travaux.size() >= kGardees) {
    t_travaux.erase(t_travaux.begin(), t_travaux.begin() + static_cast<std::ptrdiff_t>(kGardees / 2));
  }
  try {
    t_travaux.push_back(Travail{genre, objet, type.name(), version != nullptr ? *version : std::string(),
                                miseAJourAuto, valeursAvant});
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

const std::vector<Travail>& Travaux() { return t_travaux; }

void Oublie() { t_travaux.clear(); }

void EnregistreConversion(const void* objet, const std::type_info& type, const std::string& version,
                          bool miseAJourAuto, size_t valeursAvant) noexcept {
  Ajoute(Genre::Conversion, objet, type, &version, miseAJourAuto, valeursAvant);
}

void EnregistreTravail(Genre genre, const void* objet, const std::type_info& type) noexcept {
  Ajoute(genre, objet, type, nullptr, false, 0);
}

size_t Nombre(Genre genre, const void* objet) {
  size_t n = 0;
  for (const Travail& t : t_travaux) n += t.genre == genre && t.objet == objet ? 1 : 0;
  return n;
}

// The pointer leads into the journal itself: use it before the next entry is recorded or Oublie is
// called.
const Travail* DerniereConversion(const void* objet) {
  for (auto t = t_travaux.rbegin(); t != t_travaux.rend(); ++t) {
    if (t->genre == Genre::Conversion && t->objet == objet) return &*t;
  }
  return nullptr;
}

}  // namespace ltr42::travaux

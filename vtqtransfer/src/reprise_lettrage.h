// The letters retired by past releases, release by release.
#pragma once

#include <string>
#include <vector>

namespace vtqtransfer {

// One retired letter: its full name (form prefix included) and the name, in
// the dictionary of the same form, of the current letter that took its place.
struct LettreRetiree {
  std::string nom;
  std::string actuelle;
};

// The releases, in the order in which the letter-list reader searches them.
enum class Release { PLF2008, LF2008, PLF2009, LF2010, R2011_1, R2011_2, R2012_2 };

// The letters retired by a release, in table order.
std::vector<LettreRetiree> LettresRetirees(Release release);

}  // namespace vtqtransfer

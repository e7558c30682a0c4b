// The table a 2042 letter belongs to, as a QMX `lettre` element carries it:
// its `type` attribute, "[i]" for a letter of a table and "[i][j]" for one of
// a table of tables (its second index -1 for the first kind, any other value
// for the second, as the host set it); a letter outside any table (both
// indexes negative) has no `type`. Peers that do not know the attribute read
// the letter as any other.
#pragma once

#include <cstdint>
#include <string>

#include "zvlist/zvlist.h"

namespace mappingqmx {

// The `type` of a letter: "" for a letter outside any table.
std::string TypeLettre(const structListeLettres& lettre);

// Reads a `type` written by TypeLettre into the two indexes, and answers
// true: what it reads, written again, is that text. Any other text (a type
// of another meaning, a number past 32 bits, "[i][-1]" whose form is "[i]",
// two negative indexes) answers false and leaves the indexes as they were.
bool LitTypeLettre(const std::string& type, int32_t& indice, int32_t& indice2);

}  // namespace mappingqmx

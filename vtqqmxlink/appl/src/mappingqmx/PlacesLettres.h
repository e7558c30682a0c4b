// Where the 2042 letters an import read go in the record's list.
//
// A letter belongs with the letters of its number and table (its indexes;
// the letters outside any table together). A file written before letters
// carried their table (none of its letters has a `type`) wrote a table's
// letters as any other, in list order: its letters belong with the letters
// of their number, whatever table those are of. The export writes, in list
// order, the letters that hold a value; so for each number and table (each
// number, for a file without types):
// - the letters read with a value take the record's letters holding one,
//   the n-th read the n-th; when more are read than the record holds with a
//   value, they take those and then, the earliest first, as many of its
//   empty letters as needed, the n-th read the n-th of them in list order;
// - the letters read without value then take the record's empty letters
//   left, the earliest first, then its letters left holding a value;
// - the letters read left over go at the end of the list, in the order read.
// So a study exported and read back comes back as it was, empty letters and
// tables included; a list made of empty letters is filled in order; and
// reading one file twice gives what reading it once gives.
#pragma once

#include <vector>

#include "zvlist/zvlist.h"

namespace mappingqmx {

// How the letters read name their tables.
enum class Tables {
  parType,    // the file's letters carry their table (`type`)
  sansTypes,  // none does: the format written before, the letters by number
};

// The place of each letter of `lues`, in their order: the record's letter
// whose text it takes, or null for a letter that goes at the end. Reads the
// two lists, changes neither; throws std::bad_alloc when memory runs out.
std::vector<structListeLettres*> PlacesDesLettres(structListeLettres* liste, structListeLettres* lues, Tables tables);

// Moves the letters of `lues` into `liste` as `places` (PlacesDesLettres of
// the two) says, allocating nothing: a letter with a place gives it its
// text, the others are chained at the end of the list; the list then
// designates where the last letter read went (it is left as it was when
// nothing was read). `lues` is emptied and set to null.
void DeplaceLettres(structListeLettres*& liste, structListeLettres*& lues,
                    const std::vector<structListeLettres*>& places) noexcept;

}  // namespace mappingqmx

// Where the 2042 letters an import read go in the record's list.
//
// A letter belongs with the letters of its number and table (its indexes;
// the letters outside any table together): so it is in every file the link
// writes now, which carries a mark (MarqueEtude.h) whatever letters it
// holds, and in a file of the release before whose letters of tables carry
// their `type`. A file without the mark none of whose letters has a `type` is
// of the format written before letters carried their table, which wrote a
// table's letters as any other, in list order: its letters belong with the
// letters of their number, whatever table those are of. (The release before
// wrote such a file too for a record no letter of a table of which held a
// value; nothing in the file tells it apart, and it is read by number as
// well: it comes back as written into the record it came from, while in
// another record a letter of it may take the place of a letter of its
// number in a table.)
//
// The export writes, in list order, the letters that hold a value; so for
// each number and table (each number, for a file of the format without
// tables):
// - the letters read with a value take the record's letters holding one,
//   the n-th read the n-th; when more are read than the record holds with a
//   value, they take those and then, the earliest first, as many of its
//   empty letters as needed, the n-th read the n-th of them in list order;
// - the letters read without value then take the record's empty letters
//   left, the earliest first, then its letters left holding a value;
// - the letters read left over go at the end of the list, in the order read.
// So a study exported and read back comes back as it was, empty letters and
// tables included, and a marked file comes back as written into any record
// whose list holds as many letters of each number and table as it writes; a
// list made of empty letters is filled in order; and reading one file twice
// gives what reading it once gives.
#pragma once

#include <vector>

#include "zvlist/zvlist.h"

namespace mappingqmx {

// How the letters read name their tables.
enum class Tables {
  parType,    // the file's letters carry their table (`type`, none outside any)
  sansTypes,  // unmarked, none does: the format written before, by number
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

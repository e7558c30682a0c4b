// What a run changed in a profile's tree, put onto what the profile file
// holds when the run writes it back, which another process may have saved
// meanwhile.
//
// A change is told at the grain of the registry's values: a key added, a
// key removed, or a key's value changed (its type, its "Valeur" and
// "ValeurDefaut", its modifiable flag). Some keys change as a whole: the
// items of an item list, and the report engine's element trees of a report
// ("Elements", and its kept default "Defaut"), whose keys are named by their
// position, so that one element's key names another element once an
// element is added, removed or moved; and, past a depth, any subtree.
//
// Whatever the run left as it read it takes what the file holds now; what
// the run changed takes the run's version, also where the other process
// changed it too (the run saves last) and where it removed it (a key the
// run changed below comes back). Keys keep the order of the version that
// changed their siblings' order, the run's when both did; the keys only the
// other holds follow the key they follow there.
#pragma once

#include "registry_copy.h"

namespace vrd::detail {

// `base`: the keys as the run read them; `mine`: as the run leaves them;
// `theirs`: as the file holds them now. Each holds keys at depth 0 with
// their subtrees.
TreeCopy MergeChanges(const TreeCopy& base, const TreeCopy& mine, const TreeCopy& theirs);

}  // namespace vrd::detail

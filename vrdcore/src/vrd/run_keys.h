// The registry keys a run of the report component works on, and the runs
// that host code starts inside another.
#pragma once

#include <cstdint>
#include <string>

class IDataRegistry;

namespace vrd::detail {

// Makes room for a new tree at `name` under the key `parent` (a path under
// `handle`, empty for that key itself): the tree there goes; one that the
// host holds open (a key of it or below it) cannot go and is put aside under
// another name instead (the first free one), so that the host's keys stay
// valid and the run does not work on it. Trees put aside earlier that nobody
// holds any longer go first. False when the room could not be made.
bool clear_key(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name);

// Removes the trees put aside for `name` under `parent` (as clear_key) that
// the host no longer holds; those it still holds stay, its keys valid.
void sweep_aside(IDataRegistry& store, int32_t handle, const std::string& parent, const char* name);

// One run going on: a dialog or an output of the facade, a profile read or
// written back by a report list. The run about to replace "Edition/Dossier"
// (with a profile, or with the tree of a manual report) says so first: when
// it runs inside another one (host code inside that run started it), the
// enclosing run's "Edition/Dossier" is put aside, under "Edition", renamed
// "Dossier (englobant N)" for the run at depth N (or "Dossier (englobant
// N-2)", ... when the host holds a key of that name), and held open, with
// the key it lies in, meanwhile: nothing removes it, and it is given back,
// the very tree with the same keys whatever the host named it or the key
// it lies in meanwhile, when the inner run ends, however it ends; what the
// inner run left there goes, or is put aside when the host holds a key of
// it. Should the tree not come back all the same, it stays aside and held,
// never swept, and the enclosing run finds no tree of its own in place (the
// engine's number of the tree in place is a new one): it writes no profile
// from what is there. A tree left under such a name that no run keeps aside
// (the host made it, or named it so) is stale: it goes, when no one holds
// it, before a run puts a tree aside and when the outermost run ends. A run
// that is not inside another leaves its tree in the registry; as it ends,
// the trees put aside for the host that it no longer holds go.
class RunKeys {
 public:
  RunKeys();
  ~RunKeys();
  RunKeys(const RunKeys&) = delete;
  RunKeys& operator=(const RunKeys&) = delete;

  // Before the run replaces "Edition/Dossier". Fails, leaving the
  // enclosing run's tree in place, when that tree cannot be put aside.
  void replace();

 private:
  // The enclosing run's tree back in place as the inner run ends.
  void give_back(IDataRegistry& store);

  // The depth of the run: 1 for a run that is inside no other.
  int _depth;
  bool _replaced = false;
  // The handle held on the enclosing run's tree while it is aside; -1 when
  // none was put aside.
  int32_t _aside = -1;
  // The handle held on the key that tree lies in while it is aside.
  int32_t _edition = -1;
  // The number the engine gave that tree (the windows that read it know it).
  uint64_t _dossier = 0;
};

}  // namespace vrd::detail

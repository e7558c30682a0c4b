// The library's objects beside the model's: every operation is made on
// both, and what the library answers (last error, value, bytes, trace,
// levels) is compared with what the model says it must.
#pragma once

#include <string>
#include <vector>

#include "kwz_roundtrip/groups.h"
#include "kwz_roundtrip/model.h"
#include "kwztables/kwztables.h"

namespace kwzfuzz {

class World {
 public:
  World() : groups(model, modelLog_, modelNext_) {
    model.outside = [this](int n) {
      int held = 0;
      for (const int s : groups.HeldServers()) held += s == n ? 1 : 0;
      return held;
    };
  }
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Model model;
  Groups groups;

  // New objects, held by the target (pooled) or not.
  int NewServer(bool array, bool pooled);
  // A server of the target's own showing `shown`, under its identifiers or
  // under those of NamingAt(names).
  int NewCounting(int shown, int names = -1);
  int NewProbe();
  // An object that acts on `server` when it goes, its maker's reference held.
  int NewActing(int server, const Action& action);
  // The maker's reference on an object not held by the target let go of.
  void ReleaseMade(int n);
  // A value of the library made from the model's.
  TValeur Make(const Value& v) const;

  IReadOnlyDataServer* Reading(int n) const;
  IFullDataServer* Full(int n) const;   // a map, or an array through its full interface
  IArrayDataServer* Array(int n) const;

  // The servers alive now: those the target holds, the commands of its
  // groups hold, and everything they reach.
  std::vector<bool> Alive() const;

  // Operations of the interface, on both sides, compared.
  void Add(int s, const Key& key, const Value& v);
  void Set(int s, const Key& key, const Value& v);
  void Remove(int s, const Key& key);
  void Clear(int s);
  void Get(int s, const Key& key);
  void Exists(int s, const Key& key);
  void PushFront(int s, const Value& v);
  void InsertBefore(int s, const Key& key, const Value& v);
  void InsertAfter(int s, const Key& key, const Value& v);
  void GetThrough(int s, const Key& first, const Key& second);
  void SetThrough(int s, const Key& first, const Key& second, const Value& v);
  // A value read by GetValueRef, given to SetValue: the reference points
  // into the library's storage, the model's value is copied first.
  void SetFromRef(int target, const Key& key, int source, const Key& first, const Key* second);
  // The level of every server alive, as calls that change nothing answer it.
  void CheckLevels();
  // The whole content below `n`, entry by entry; objects the reader made
  // are met here first and known from then on.
  void Compare(int n);

  // Collecting, running and undoing a group, with the lines and the log.
  int NewGroup();
  IMultiCommand* GroupObject(int g) const { return groupObjects_[g]; }
  void Collect(int g, int root, int32_t level, bool recursive);
  void GiveCommand(int g, Then then);
  void Execute(int g);
  void Undo(int g);
  void ReleaseGroup(int g);

  // The checks themselves: each stops the run with what broke.
  void CheckError(int s, const char* what) const;
  void CheckValue(const TValeur& actual, const Value& expected, const char* what) const;

 private:
  void compare(int n, std::vector<bool>& seen);
  // After a call that may have let go of objects that act: every server
  // alive agrees with the model, entry by entry.
  void checkAfterActs(int actingBefore);
  void checkLog(const char* what) const;

  // What the target's commands note, and what the model says they do; the
  // numbers of the commands made, on each side.
  std::vector<std::string> libraryLog_, modelLog_;
  int libraryNext_ = 1, modelNext_ = 1;
  std::vector<IMultiCommand*> groupObjects_;
  // Set while every server checked is known alive (no call made then lets go of one).
  bool allAlive_ = false;
};

}  // namespace kwzfuzz

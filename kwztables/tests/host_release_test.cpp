// Values whose object, let go of by a server, calls back into that server
// from its last Release: the server lets go of a value only once it no
// longer holds it, so whatever the object does meets a server whose count,
// walk and entries agree; the call that let go of it records its own outcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "helpers.h"

namespace {

using namespace kwztest;

// The entries a walk through the interface finds.
int32_t WalkedEntries(IReadOnlyDataServer* s) {
  int32_t n = 0;
  EachEntry(s, [&n](const TCle&, const TValeur&) { ++n; });
  return n;
}

// The long values of a server's entries in walk order, -1 for any other value.
std::vector<int32_t> LongValues(IReadOnlyDataServer* s) {
  std::vector<int32_t> longs;
  EachEntry(s, [&longs](const TCle&, const TValeur& v) {
    int32_t n = -1;
    v.GetLong(&n);
    longs.push_back(n);
  });
  return longs;
}

// An object of the caller's own that, when its last reference goes, acts on
// a server (of which it holds no reference) and notes what it saw there.
class ActsWhenReleased final : public HostObject {
 public:
  using Action = std::function<void(IFullDataServer*)>;
  ActsWhenReleased(IFullDataServer* server, Action action) : server_(server), action_(std::move(action)) {}
  int32_t Release() override {
    if (!LastLetGo()) return 0;
    seen.push_back({Count(server_), WalkedEntries(server_)});
    action_(server_);
    seen.push_back({Count(server_), WalkedEntries(server_)});
    delete this;
    return 0;
  }

  // Count and walk of the server before and after the action.
  static inline std::vector<std::pair<int32_t, int32_t>> seen;

 private:
  ~ActsWhenReleased() = default;
  IFullDataServer* server_;
  Action action_;
};

// A value holding a new ActsWhenReleased, which the value alone holds.
TValeur ActingValue(IFullDataServer* server, ActsWhenReleased::Action action) {
  auto* object = new ActsWhenReleased(server, std::move(action));
  TValeur value(static_cast<IUnknown*>(object));
  object->Release();
  return value;
}

void AddLongValues(IFullDataServer* s, int32_t from, int32_t count) {
  for (int32_t i = from; i < from + count; ++i) s->Add(TCle(i), TValeur(i));
}

struct Case {
  const char* what;
  bool array;
  ActsWhenReleased::Action action;        // done by the object when it goes
  std::function<void(IFullDataServer*)> call;  // the call that lets go of it
  std::vector<int32_t> after;              // the long values left, in walk order
};

// A map {0 -> object, 1 -> 1, 2 -> 2}, or an array [object, 1, 2].
IFullDataServer* HoldingAnActor(bool array, ActsWhenReleased::Action action) {
  IFullDataServer* s = array ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
  s->Add(TCle(0), ActingValue(s, std::move(action)));
  AddLongValues(s, 1, 2);
  return s;
}

std::vector<int32_t> LongRange(int32_t from, int32_t count) {
  std::vector<int32_t> r;
  for (int32_t i = from; i < from + count; ++i) r.push_back(i);
  return r;
}

std::vector<int32_t> Joined(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(HostReleaseTest, AServerChangedByWhatItLetsGoOfStaysWhole) {
  const auto clear = [](IFullDataServer* s) { s->Clear(); };
  const auto removeFirst = [](IFullDataServer* s) { s->Remove(TCle(0)); };
  const auto setFirst = [](IFullDataServer* s) { s->SetValue(TCle(0), TValeur(int32_t{7})); };
  const auto add100 = [](IFullDataServer* s) { AddLongValues(s, 100, 100); };
  const auto removeOne = [](IFullDataServer* s) { s->Remove(TCle(1)); };
  const auto missing = [](IFullDataServer* s) { s->Remove(TCle(50)); };  // an error of its own, on the array
  const Case cases[] = {
      {"map: Clear, the object removes an entry", false, removeOne, clear, {}},
      {"map: Clear, the object adds 100 entries", false, add100, clear, LongRange(100, 100)},
      {"map: Clear, the object clears", false, clear, clear, {}},
      {"map: Remove, the object clears", false, clear, removeFirst, {}},
      {"map: Remove, the object removes its own key again", false, removeFirst, removeFirst, {1, 2}},
      {"map: Remove, the object adds 100 entries", false, add100, removeFirst, Joined({1, 2}, LongRange(100, 100))},
      {"map: SetValue, the object removes that entry", false, removeFirst, setFirst, {1, 2}},
      {"map: SetValue, the object clears", false, clear, setFirst, {}},
      {"map: SetValue, the object sets the entry again", false,
       [](IFullDataServer* s) { s->SetValue(TCle(0), TValeur(int32_t{9})); }, setFirst, {9, 1, 2}},
      {"array: Clear, the object adds 100 entries", true, add100, clear, LongRange(100, 100)},
      {"array: Clear, the object removes out of range", true, missing, clear, {}},
      {"array: Clear, the object clears", true, clear, clear, {}},
      {"array: Remove, the object clears", true, clear, removeFirst, {}},
      {"array: Remove, the object removes the first entry again", true, removeFirst, removeFirst, {2}},
      {"array: Remove, the object adds 100 entries", true, add100, removeFirst, Joined({1, 2}, LongRange(100, 100))},
      {"array: SetValue, the object removes that entry", true, removeFirst, setFirst, {1, 2}},
      {"array: SetValue, the object pushes in front", true,
       [](IFullDataServer* s) {
         static_cast<IArrayDataServer*>(s)->PushFront(TCle(), TValeur(int32_t{5}));
       },
       setFirst, {5, 7, 1, 2}},
  };
  for (const Case& c : cases) {
    ActsWhenReleased::seen.clear();
    IFullDataServer* s = HoldingAnActor(c.array, c.action);
    c.call(s);
    EXPECT_EQ(LastError(s), 0) << c.what;  // the call's own outcome, whatever the object's calls gave
    EXPECT_EQ(LongValues(s), c.after) << c.what;
    EXPECT_EQ(Count(s), static_cast<int32_t>(c.after.size())) << c.what;
    ASSERT_EQ(ActsWhenReleased::seen.size(), 2u) << c.what << ": the object went once";
    for (const auto& [count, walked] : ActsWhenReleased::seen) EXPECT_EQ(count, walked) << c.what;
    s->Release();
  }
}

// While the object runs, the entry that held it no longer does: removed, or
// holding the value that replaced it.
TEST(HostReleaseTest, TheObjectNoLongerSitsInTheServerWhenItGoes) {
  for (const bool array : {false, true}) {
    std::vector<std::string> seen;
    const auto look = [&seen](IFullDataServer* s) {
      TValeur v;
      s->GetValue(TCle(0), &v);
      int32_t n = -1;
      v.GetLong(&n);
      seen.push_back(std::to_string(v.GetType()) + ":" + std::to_string(n) + "/" + std::to_string(Count(s)));
    };
    IFullDataServer* s = HoldingAnActor(array, look);
    s->SetValue(TCle(0), TValeur(int32_t{7}));
    s->SetValue(TCle(0), ActingValue(s, look));
    s->Remove(TCle(0));
    s->Add(TCle(0), ActingValue(s, look));
    s->Clear();
    // Set: the new long; removed: the array's first entry is then 1, the map
    // has no 0 (an empty value, read as the long 0); cleared: nothing left.
    const std::vector<std::string> expected =
        array ? std::vector<std::string>{"3:7/3", "3:1/2", "0:0/0"} : std::vector<std::string>{"3:7/3", "0:0/2", "0:0/0"};
    EXPECT_EQ(seen, expected) << (array ? "array" : "map");
    s->Release();
  }
}

// A server let go of by the host's object that it lets go of: the call ends
// on a server that is still there, then the server goes with what the object
// gave it meanwhile.
TEST(HostReleaseTest, TheObjectLetsGoOfTheServerItsReleaseCallsInto) {
  for (const bool array : {false, true}) {
    for (const bool clearing : {false, true}) {
      int destroyed = 0;
      auto* probe = new CountedProbe(&destroyed);
      IFullDataServer* s = array ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
      s->Add(TCle(0), ActingValue(s, [probe](IFullDataServer* server) {
                     server->Add(TCle(9), TValeur(static_cast<IUnknown*>(probe)));
                     probe->Release();
                     server->Release();  // the caller's only reference
                   }));
      if (clearing) {
        s->Clear();
      } else {
        s->Remove(TCle(0));
      }
      EXPECT_EQ(destroyed, 1) << (array ? "array" : "map") << (clearing ? " Clear" : " Remove");
    }
  }
}

// An object of the caller's own that holds the caller's only reference to a
// server, and lets go of it when it goes itself.
class HoldsTheServer final : public HostObject {
 public:
  explicit HoldsTheServer(IUnknown* server) : server_(server) {}
  int32_t Release() override {
    if (!LastLetGo()) return 0;
    server_->Release();
    delete this;
    return 0;
  }

 private:
  ~HoldsTheServer() = default;
  IUnknown* server_;
};

// A read into the caller's value, whose former object holds the caller's
// only reference to the server: the read ends on a server that is still
// there, the value holds what was read, and the server then goes with what
// it held.
TEST(HostReleaseTest, AReadIntoAValueHoldingTheServerEndsBeforeTheServerGoes) {
  const auto nested = [](int32_t inner) { return TCle(1).Ajoute(TCle(inner)); };
  struct Read {
    const char* what;
    std::function<void(IFullDataServer*, TValeur*)> read;
    int32_t type;  // of the value read
    int32_t long_value;
  };
  const Read reads[] = {
      {"GetValue", [](IFullDataServer* s, TValeur* v) { s->GetValue(TCle(0), v); }, TValeur::kLong, 5},
      {"GetValue of a missing key", [](IFullDataServer* s, TValeur* v) { s->GetValue(TCle(77), v); }, TValeur::kVide, 0},
      {"GetValue through a nested server",
       [&](IFullDataServer* s, TValeur* v) { s->GetValue(nested(3), v); }, TValeur::kLong, 8},
      {"GetValue of a key missing in the nested server",
       [&](IFullDataServer* s, TValeur* v) { s->GetValue(nested(99), v); }, TValeur::kVide, 0},
      {"GetAt",
       [](IFullDataServer* s, TValeur* v) {
         int32_t position = 0;
         s->GetFirstPos(&position);
         TCle key;
         s->GetAt(&position, &key, v);
       },
       TValeur::kLong, 5},
  };
  for (const bool array : {false, true}) {
    for (const Read& r : reads) {
      SCOPED_TRACE(std::string(array ? "array: " : "map: ") + r.what);
      int destroyed = 0;
      IFullDataServer* s = array ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
      s->Add(TCle(0), TValeur(int32_t{5}));
      IFullDataServer* inner = NewMap();
      inner->Add(TCle(3), TValeur(int32_t{8}));
      s->Add(TCle(1), TValeur(static_cast<IUnknown*>(inner)));
      inner->Release();
      auto* probe = new CountedProbe(&destroyed);
      s->Add(TCle(2), TValeur(static_cast<IUnknown*>(probe)));
      probe->Release();
      auto* holder = new HoldsTheServer(s);
      TValeur value(static_cast<IUnknown*>(holder));
      holder->Release();
      r.read(s, &value);
      EXPECT_EQ(destroyed, 1);
      EXPECT_EQ(value.GetType(), r.type);
      int32_t n = 0;
      value.GetLong(&n);
      EXPECT_EQ(n, r.long_value);
    }
  }
}

}  // namespace

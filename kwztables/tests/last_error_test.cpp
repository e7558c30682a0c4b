// The outcome every data-server call leaves as the server's last error, over
// an error that an earlier call left: each call records its own (0 when it
// succeeds), but for the map's test of a key and the collection of level
// commands, which leave it as it was.
#include <functional>
#include <string>
#include <vector>

#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

constexpr int32_t kLeft = -1;  // the call leaves the earlier error
constexpr int32_t kNone = -2;  // no such call on this class

// The first and end positions of a walk, taken before the earlier error is made.
struct Walk {
  int32_t first = 0;
  int32_t end = 0;
};

// A call, and the last error it leaves on an array server [5, 6] and on a map
// server {0 -> 5, 1 -> 6} at the given level.
struct Call {
  const char* what;
  std::function<void(IFullDataServer*, Walk)> run;
  int32_t onArray;
  int32_t onMap;
  int32_t level = kLevelFull;
};

// `server` lowered to `level` by the commands that do it.
void Lower(IModifyDataServer* server, int32_t level) {
  auto* commands = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  server->CollectLevelCommands(commands, level, false);
  commands->Execute();
  commands->Release();
}

IFullDataServer* TwoEntries(IFullDataServer* server) {
  server->Add(TCle(0), TValeur(int32_t{5}));
  server->Add(TCle(1), TValeur(int32_t{6}));
  return server;
}

// Index 0 and on into its value, which is no server.
TCle ThroughANumber() {
  TCle key(0);
  key.Ajoute(TCle(0));
  return key;
}

// Earlier errors that reads make: on the array 3 past the end or 2 through a
// number; on the map 2 for a missing key, or 1 from an add of a key there.
void FailArray(IFullDataServer* server, int32_t error) {
  TValeur none;
  server->GetValue(error == kErrOutOfRange ? TCle(9) : ThroughANumber(), &none);
}
void FailMap(IFullDataServer* server, int32_t error) {
  TValeur none;
  if (error == kErrExists) {
    server->Add(TCle(0), none);
  } else {
    server->GetValue(TCle(9), &none);
  }
}

TEST(LastErrorTest, EveryCallRecordsItsOutcome) {
  TValeur v;
  const TValeur* ref = nullptr;
  TCle k;
  bool exists = false;
  char name[8];
  const TValeur seven(int32_t{7});
  const auto array = [](IFullDataServer* s) { return static_cast<IArrayDataServer*>(s); };

  const Call calls[] = {
      {"GetClassID", [](IFullDataServer* s, Walk) { GUID id; s->GetClassID(&id); }, kOk, kOk},
      {"GetInterfaceID", [](IFullDataServer* s, Walk) { GUID id; s->GetInterfaceID(&id); }, kOk, kOk},
      {"GetCount", [](IFullDataServer* s, Walk) { Count(s); }, kOk, kOk},
      {"Exists of an entry", [&](IFullDataServer* s, Walk) { s->Exists(TCle(1), &exists); }, kOk, kLeft},
      {"Exists of no entry", [&](IFullDataServer* s, Walk) { s->Exists(TCle(2), &exists); }, kOk, kLeft},
      {"SetName", [](IFullDataServer* s, Walk) { s->SetName("serveur"); }, kOk, kOk},
      {"GetName", [&](IFullDataServer* s, Walk) { s->GetName(name, sizeof name); }, kOk, kOk},
      {"GetName into no room", [&](IFullDataServer* s, Walk) { s->GetName(name, 0); }, kOk, kOk},
      {"GetValue of an entry", [&](IFullDataServer* s, Walk) { s->GetValue(TCle(1), &v); }, kOk, kOk},
      {"GetValue of no entry", [&](IFullDataServer* s, Walk) { s->GetValue(TCle(2), &v); }, kErrOutOfRange, kErrNotFound},
      {"GetValue through a number", [&](IFullDataServer* s, Walk) { s->GetValue(ThroughANumber(), &v); }, kErrNotFound,
       kErrNotFound},
      {"GetValueRef of an entry", [&](IFullDataServer* s, Walk) { s->GetValueRef(TCle(0), &ref); }, kOk, kOk},
      {"GetValueRef of no entry", [&](IFullDataServer* s, Walk) { s->GetValueRef(TCle(-1), &ref); }, kErrOutOfRange,
       kErrNotFound},
      {"GetFirstPos", [](IFullDataServer* s, Walk w) { s->GetFirstPos(&w.first); }, kOk, kOk},
      {"GetEndPos", [](IFullDataServer* s, Walk w) { s->GetEndPos(&w.end); }, kOk, kOk},
      {"NextPos", [](IFullDataServer* s, Walk w) { s->NextPos(&w.first); }, kOk, kOk},
      {"NextPos from the end", [](IFullDataServer* s, Walk w) { s->NextPos(&w.end); }, kOk, kOk},
      {"GetAt the first position", [&](IFullDataServer* s, Walk w) { s->GetAt(&w.first, &k, &v); }, kOk, kOk},
      {"GetAt the end", [&](IFullDataServer* s, Walk w) { s->GetAt(&w.end, &k, &v); }, kErrOutOfRange, kErrNotFound},
      {"CollectLevelCommands", [](IFullDataServer* s, Walk) { s->CollectLevelCommands(nullptr, 0, true); }, kLeft,
       kLeft},
      {"SetValue of an entry", [&](IFullDataServer* s, Walk) { s->SetValue(TCle(1), seven); }, kOk, kOk},
      {"SetValue of no entry", [&](IFullDataServer* s, Walk) { s->SetValue(TCle(2), seven); }, kErrOutOfRange,
       kErrNotFound},
      {"SetValue read only", [&](IFullDataServer* s, Walk) { s->SetValue(TCle(1), seven); }, kErrAccess, kErrAccess,
       kLevelReadOnly},
      {"SetValue at level 1", [&](IFullDataServer* s, Walk) { s->SetValue(TCle(1), seven); }, kOk, kOk, kLevelModify},
      {"Clear", [](IFullDataServer* s, Walk) { s->Clear(); }, kOk, kOk},
      {"Clear at level 1", [](IFullDataServer* s, Walk) { s->Clear(); }, kErrAccess, kErrAccess, kLevelModify},
      {"Remove of an entry", [](IFullDataServer* s, Walk) { s->Remove(TCle(0)); }, kOk, kOk},
      {"Remove of no entry", [](IFullDataServer* s, Walk) { s->Remove(TCle(2)); }, kErrOutOfRange, kOk},
      {"Add of a new key", [&](IFullDataServer* s, Walk) { s->Add(TCle(2), seven); }, kOk, kOk},
      {"Add of a key there", [&](IFullDataServer* s, Walk) { s->Add(TCle(1), seven); }, kOk, kErrExists},
      {"Add through a number", [&](IFullDataServer* s, Walk) { s->Add(ThroughANumber(), seven); }, kErrExists,
       kErrNotFound},
      {"Add at level 1", [&](IFullDataServer* s, Walk) { s->Add(TCle(2), seven); }, kErrAccess, kErrAccess,
       kLevelModify},
      {"PushBack", [&](IFullDataServer* s, Walk) { array(s)->PushBack(TCle(), seven); }, kOk, kNone},
      {"PushFront", [&](IFullDataServer* s, Walk) { array(s)->PushFront(TCle(), seven); }, kOk, kNone},
      {"InsertAfter an entry", [&](IFullDataServer* s, Walk) { array(s)->InsertAfter(TCle(1), seven); }, kOk, kNone},
      {"InsertAfter no entry", [&](IFullDataServer* s, Walk) { array(s)->InsertAfter(TCle(2), seven); },
       kErrOutOfRange, kNone},
      {"InsertBefore an entry", [&](IFullDataServer* s, Walk) { array(s)->InsertBefore(TCle(0), seven); }, kOk, kNone},
      {"InsertBefore no entry", [&](IFullDataServer* s, Walk) { array(s)->InsertBefore(TCle(2), seven); },
       kErrOutOfRange, kNone},
  };
  struct Kind {
    const char* name;
    std::function<IFullDataServer*()> make;
    int32_t Call::*outcome;
    void (*fail)(IFullDataServer*, int32_t);
    int32_t earlier[2];  // the errors made before each call
  };
  const Kind kinds[] = {
      {"array", [] { return TwoEntries(NewArray()); }, &Call::onArray, FailArray, {kErrOutOfRange, kErrNotFound}},
      {"map", [] { return TwoEntries(NewMap()); }, &Call::onMap, FailMap, {kErrNotFound, kErrExists}},
  };
  for (const Kind& kind : kinds) {
    for (const Call& c : calls) {
      const int32_t outcome = c.*kind.outcome;
      if (outcome == kNone) continue;
      // Both earlier errors at the full level, where either can be made; the first otherwise.
      for (const int32_t before : kind.earlier) {
        if (before != kind.earlier[0] && c.level != kLevelFull) continue;
        const std::string what = std::string(kind.name) + ": " + c.what + " after error " + std::to_string(before);
        IFullDataServer* server = kind.make();
        Walk walk;
        server->GetFirstPos(&walk.first);
        server->GetEndPos(&walk.end);
        Lower(server, c.level);
        kind.fail(server, before);
        ASSERT_EQ(LastError(server), before) << what;
        testing::internal::CaptureStdout();  // the collection's trace of the entries
        c.run(server, walk);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(LastError(server), outcome == kLeft ? before : outcome) << what;
        server->Release();
      }
    }
  }
}

}  // namespace

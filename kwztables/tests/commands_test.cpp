#include <string>
#include <vector>

#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

TEST(CommandsTest, LowerAndRestoreTheLevelsOfAHierarchy) {
  int destroyed = 0;
  IFullDataServer* root = NewMap();
  IArrayDataServer* nested = NewArray();
  nested->PushBack(TCle(), TValeur(int32_t{0}));
  // Probes held by the two servers, destroyed with them.
  for (IFullDataServer* holder : {root, static_cast<IFullDataServer*>(nested)}) {
    auto* probe = new CountedProbe(&destroyed);
    holder->Add(TCle("probe"), TValeur(static_cast<IUnknown*>(probe)));
    probe->Release();
  }
  auto* toLevelOne = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  nested->CollectLevelCommands(toLevelOne, 1, false);
  toLevelOne->Execute();
  toLevelOne->Release();
  root->Add(TCle("n"), TValeur(static_cast<IUnknown*>(nested)));
  auto* list = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);

  testing::internal::CaptureStdout();
  root->CollectLevelCommands(list, 0, true);
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_NE(trace.find("\ncle \"n\" et valeur (type IUnknown):(type IArrayDataServer):\n"), std::string::npos) << trace;

  list->Execute();
  root->Add(TCle("x"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kErrAccess);
  nested->SetValue(TCle(0), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(nested), kErrAccess);
  TValeur v;
  nested->PushBack(TCle(), v);
  EXPECT_EQ(LastError(nested), kErrAccess);
  list->Undo();
  root->Add(TCle("x"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kOk);
  nested->PushBack(TCle(), v);
  EXPECT_EQ(LastError(nested), kErrAccess);  // back to level 1, not 2
  nested->SetValue(TCle(0), TValeur(int32_t{5}));
  EXPECT_EQ(LastError(nested), kOk);

  list->Redo();
  root->Add(TCle("y"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kErrAccess);
  list->Undo();

  // The commands hold the servers: without the caller's references they
  // live on; releasing the list releases the commands and their hold on the
  // servers, which go with what they hold.
  nested->Release();
  root->Release();
  EXPECT_EQ(destroyed, 0);
  list->Release();
  EXPECT_EQ(destroyed, 2);
}

TEST(CommandsTest, NothingToCollectAtTheSameLevelAndEarlyUndoKeepsTheLevel) {
  IFullDataServer* root = NewMap();
  auto* list = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  root->CollectLevelCommands(list, 2, false);
  list->Execute();
  root->Add(TCle("a"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kOk);
  list->Add(nullptr);
  list->Release();

  list = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  root->CollectLevelCommands(list, 0, false);
  EXPECT_TRUE(list->CanUndo());
  list->Undo();
  root->Add(TCle("b"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kOk);
  root->CollectLevelCommands(nullptr, 0, false);  // a command made and dropped at once
  list->Release();
  root->Release();
}

// The walk of the collection reads every entry through the servers' own
// operations; each server's last error is what it was before.
TEST(CommandsTest, CollectingLeavesEveryLastErrorAsItWas) {
  const NestedServers nested;
  IFullDataServer* root = nested.root;
  IArrayDataServer* list = nested.list;
  IFullDataServer* inner = nested.inner;
  root->Add(TCle("nombre"), TValeur(int32_t{2}));
  TValeur none;
  root->GetValue(TCle("absent"), &none);
  list->GetValue(TCle(9), &none);
  inner->GetValue(TCle("absent"), &none);
  const std::pair<IReadOnlyDataServer*, int32_t> servers[] = {
      {root, kErrNotFound}, {list, kErrOutOfRange}, {inner, kErrNotFound}};
  for (const int32_t level : {0, 2}) {
    auto* commands = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
    testing::internal::CaptureStdout();
    root->CollectLevelCommands(commands, level, true);
    const std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("\ncle \"x\" et valeur (type:long):'1L''0x1'\n"), std::string::npos) << trace;
    for (const auto& [server, error] : servers) EXPECT_EQ(LastError(server), error) << "level " << level;
    commands->Release();
  }
}

// The level of a map holding "k": what Add of that key (nothing changes, 1)
// and SetValue of it to its own value answer.
int32_t Level(IFullDataServer* map) {
  TValeur value;
  map->GetValue(TCle("k"), &value);
  map->Add(TCle("k"), value);
  if (LastError(map) == kErrExists) return kLevelFull;
  map->SetValue(TCle("k"), value);
  return LastError(map) == kOk ? kLevelModify : kLevelReadOnly;
}

IFullDataServer* MapAtLevel(int32_t level) {
  IFullDataServer* map = NewMap();
  map->Add(TCle("k"), TValeur(int32_t{1}));
  auto* lower = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  map->CollectLevelCommands(lower, level, false);
  lower->Execute();
  lower->Release();
  return map;
}

void Hold(IFullDataServer* holder, const char* key, IFullDataServer* held) {
  holder->Add(TCle(key), TValeur(static_cast<IUnknown*>(held)));
}

// Servers reached more than once, through one collection or several into the
// same list: executing the list makes every one read only, undoing it puts
// each back at the level it had before, redoing and undoing again as well.
TEST(CommandsTest, UndoRestoresServersReachedTwice) {
  struct Case {
    const char* what;
    int32_t sharedLevel;
    // Builds the hierarchy over `roots` and `shared`, and collects into `list`.
    void (*collect)(IFullDataServer* root, IFullDataServer* other, IFullDataServer* shared, IMultiCommand* list);
  };
  const Case cases[] = {
      {"one map under two keys", kLevelFull,
       [](IFullDataServer* root, IFullDataServer*, IFullDataServer* shared, IMultiCommand* list) {
         Hold(root, "x", shared);
         Hold(root, "y", shared);
         root->CollectLevelCommands(list, kLevelReadOnly, true);
       }},
      {"one map of level 1 under two keys", kLevelModify,
       [](IFullDataServer* root, IFullDataServer*, IFullDataServer* shared, IMultiCommand* list) {
         Hold(root, "x", shared);
         Hold(root, "y", shared);
         root->CollectLevelCommands(list, kLevelReadOnly, true);
       }},
      {"a map holding itself", kLevelFull,
       [](IFullDataServer* root, IFullDataServer*, IFullDataServer* shared, IMultiCommand* list) {
         Hold(root, "x", shared);
         Hold(shared, "moi", shared);
         Hold(shared, "encore", shared);
         root->CollectLevelCommands(list, kLevelReadOnly, true);
       }},
      {"two roots holding one map, collected one after the other", kLevelFull,
       [](IFullDataServer* root, IFullDataServer* other, IFullDataServer* shared, IMultiCommand* list) {
         Hold(root, "x", shared);
         Hold(other, "x", shared);
         root->CollectLevelCommands(list, kLevelReadOnly, true);
         other->CollectLevelCommands(list, kLevelReadOnly, true);
       }},
  };
  for (const Case& c : cases) {
    IFullDataServer* root = MapAtLevel(kLevelFull);
    IFullDataServer* other = MapAtLevel(kLevelFull);
    IFullDataServer* shared = MapAtLevel(c.sharedLevel);
    auto* list = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
    testing::internal::CaptureStdout();
    c.collect(root, other, shared, list);
    testing::internal::GetCapturedStdout();
    const int32_t otherLevel = Level(other);
    for (int round = 0; round < 2; ++round) {
      if (round == 0) {
        list->Execute();
      } else {
        list->Redo();
      }
      EXPECT_EQ(Level(root), kLevelReadOnly) << c.what;
      EXPECT_EQ(Level(shared), kLevelReadOnly) << c.what;
      list->Undo();
      EXPECT_EQ(Level(root), kLevelFull) << c.what << ", round " << round;
      EXPECT_EQ(Level(shared), c.sharedLevel) << c.what << ", round " << round;
      EXPECT_EQ(Level(other), otherLevel) << c.what << ", round " << round;
    }
    list->Release();
    shared->Clear();  // lets a map holding itself go
    for (IFullDataServer* s : {root, other, shared}) s->Release();
  }
}

}  // namespace

namespace {

// A command of the caller's own that notes each call it gets in a shared
// log ("x1" for Execute of command 1, "u1" for Undo, "~1" when it goes) and
// does what it is told to its group while running: add a new command, or let
// go of the caller's reference to the group.
class LoggingCommand final : public TRefCounted<ICommand, LoggingCommand> {
 public:
  enum class Then { kNothing, kAddsACommand, kReleasesTheGroup };
  LoggingCommand(std::vector<std::string>& log, int id, IMultiCommand* group, Then then)
      : log_(log), id_(id), group_(group), then_(then) {}
  bool CanUndo() override { return true; }
  void Execute() override { run("x"); }
  void Undo() override { run("u"); }
  void Redo() override { run("r"); }
  static bool Accepts(const GUID& id) { return id == IID_IUnknown || id == IID_ICommand; }

  // A new command added to `group`, which holds it alone.
  static void AddTo(IMultiCommand* group, std::vector<std::string>& log, int id, Then then) {
    auto* command = new LoggingCommand(log, id, group, then);
    group->Add(command);
    command->Release();
  }

 protected:
  ~LoggingCommand() override { log_.push_back("~" + std::to_string(id_)); }

 private:
  void run(const char* what) {
    log_.push_back(what + std::to_string(id_));
    if (then_ == Then::kAddsACommand) {
      AddTo(group_, log_, id_ * 10 + ++added_, Then::kNothing);
    } else if (then_ == Then::kReleasesTheGroup) {
      then_ = Then::kNothing;
      group_->Release();
    }
  }

  std::vector<std::string>& log_;
  int id_;
  IMultiCommand* group_;  // no reference: the group holds this command
  Then then_;
  int added_ = 0;
};

using Then = LoggingCommand::Then;

}  // namespace

// Commands that add others to their group while it runs: each call goes
// through what the group held when it began (front to back, Undo back to
// front); the added ones run from the next call on, and go with the group.
TEST(CommandsTest, CommandsAddingToTheirGroupWhileItRuns) {
  std::vector<std::string> log;
  auto* group = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  LoggingCommand::AddTo(group, log, 1, Then::kNothing);
  LoggingCommand::AddTo(group, log, 2, Then::kAddsACommand);
  LoggingCommand::AddTo(group, log, 3, Then::kNothing);
  // The group: 3, 2, 1.
  group->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"x3", "x2", "x1"}));
  // Now 21, 3, 2, 1.
  log.clear();
  group->Undo();
  EXPECT_EQ(log, (std::vector<std::string>{"u1", "u2", "u3", "u21"}));
  // Now 22, 21, 3, 2, 1.
  log.clear();
  group->Redo();
  EXPECT_EQ(log, (std::vector<std::string>{"x22", "x21", "x3", "x2", "x1"}));
  // Now 23, 22, 21, 3, 2, 1; they go front to back with the group.
  log.clear();
  group->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"~23", "~22", "~21", "~3", "~2", "~1"}));
}

// A command that lets go of the caller's reference to its group while the
// group runs: the group lives until the call ends, then goes.
TEST(CommandsTest, AGroupReleasedByItsCommandLivesUntilTheCallEnds) {
  for (const bool undo : {false, true}) {
    std::vector<std::string> log;
    auto* group = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
    LoggingCommand::AddTo(group, log, 1, Then::kNothing);
    LoggingCommand::AddTo(group, log, 2, Then::kReleasesTheGroup);
    LoggingCommand::AddTo(group, log, 3, Then::kNothing);
    if (undo) {
      group->Undo();
      EXPECT_EQ(log, (std::vector<std::string>{"u1", "u2", "u3", "~3", "~2", "~1"}));
    } else {
      group->Execute();
      EXPECT_EQ(log, (std::vector<std::string>{"x3", "x2", "x1", "~3", "~2", "~1"}));
    }
  }
}

// Groups nested in one another 100 000 deep, each held by the one above
// alone, with a command of the caller's own at the top and at the bottom
// and a level command beside the bottom one: they run, undo and go as groups
// called one inside the other would, without a deeper stack for each level.
TEST(CommandsTest, GroupsNestedDeepRunUndoAndGo) {
  std::vector<std::string> log;
  int destroyed = 0;
  IFullDataServer* server = NewMap();
  auto* probe = new CountedProbe(&destroyed);
  server->Add(TCle("probe"), TValeur(static_cast<IUnknown*>(probe)));
  probe->Release();
  auto* top = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  IMultiCommand* at = top;
  for (int level = 0; level < 100000; ++level) {
    auto* inner = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
    at->Add(inner);
    inner->Release();
    at = inner;
  }
  LoggingCommand::AddTo(at, log, 2, Then::kNothing);
  server->CollectLevelCommands(at, 0, false);
  LoggingCommand::AddTo(top, log, 1, Then::kNothing);  // the top group: 1, then the nested ones

  top->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "x2"}));
  server->Add(TCle("x"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(server), kErrAccess);
  log.clear();
  top->Undo();
  EXPECT_EQ(log, (std::vector<std::string>{"u2", "u1"}));
  server->Add(TCle("x"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(server), kOk);

  log.clear();
  top->Release();
  EXPECT_EQ(log, (std::vector<std::string>{"~1", "~2"}));
  server->Release();  // the level command no longer holds it: it goes, with its probe
  EXPECT_EQ(destroyed, 1);
}

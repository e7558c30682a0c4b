#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

TEST(CommandsTest, LowerAndRestoreTheLevelsOfAHierarchy) {
  IFullDataServer* root = NewMap();
  IArrayDataServer* nested = NewArray();
  nested->PushBack(TCle(), TValeur(int32_t{0}));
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

  // Releasing the list releases the commands and their hold on the servers.
  list->Release();
  nested->Release();
  root->Release();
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

}  // namespace

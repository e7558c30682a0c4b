// The tables of the data-server and command interfaces, slot by slot, and the
// destructor each class of the library adds after its interface's operations.
#include <new>
#include <type_traits>

#include "../src/commands.h"
#include "helpers.h"
#include "suite/vtable_slots.h"

using namespace kwztest;
using namespace kwz;
using suite::test::CallDestructorSlot;

namespace {

using suite::test::Slot;

TEST(SlotsTest, InterfacesHoldTheirOperationsInTableOrder) {
  const Slot slots[] = {
      SLOT(IUnknown::QueryInterface, 0),
      SLOT(IUnknown::AddRef, 1),
      SLOT(IUnknown::Release, 2),
      SLOT(IReadOnlyDataServer::GetClassID, 3),
      SLOT(IReadOnlyDataServer::GetInterfaceID, 4),
      SLOT(IReadOnlyDataServer::GetLastError, 5),
      SLOT(IReadOnlyDataServer::GetCount, 6),
      SLOT(IReadOnlyDataServer::Exists, 7),
      SLOT(IReadOnlyDataServer::SetName, 8),
      SLOT(IReadOnlyDataServer::GetName, 9),
      SLOT(IReadOnlyDataServer::GetValue, 10),
      SLOT(IReadOnlyDataServer::GetValueRef, 11),
      SLOT(IReadOnlyDataServer::GetFirstPos, 12),
      SLOT(IReadOnlyDataServer::GetEndPos, 13),
      SLOT(IReadOnlyDataServer::NextPos, 14),
      SLOT(IReadOnlyDataServer::GetAt, 15),
      SLOT(IModifyDataServer::CollectLevelCommands, 16),
      SLOT(IModifyDataServer::SetValue, 17),
      SLOT(IFullDataServer::Clear, 18),
      SLOT(IFullDataServer::Remove, 19),
      SLOT(IFullDataServer::Add, 20),
      SLOT(IArrayDataServer::PushBack, 21),
      SLOT(IArrayDataServer::PushFront, 22),
      SLOT(IArrayDataServer::InsertAfter, 23),
      SLOT(IArrayDataServer::InsertBefore, 24),
      SLOT(ICommand::CanUndo, 3),
      SLOT(ICommand::Execute, 4),
      SLOT(ICommand::Undo, 5),
      SLOT(ICommand::Redo, 6),
      SLOT(IMultiCommand::Add, 7),
      // The composite adds its destructor (slots 8 and 9), then ReleaseAll.
      SLOT(TMultiCommand::ReleaseAll, 10),
  };
  for (const Slot& s : slots) EXPECT_EQ(s.slot, s.expected) << s.name;

  // Nobody deletes an object through an interface: it goes with its last Release.
  static_assert(!std::is_destructible_v<IUnknown> && !std::is_destructible_v<IReadOnlyDataServer> &&
                !std::is_destructible_v<IModifyDataServer> && !std::is_destructible_v<IFullDataServer> &&
                !std::is_destructible_v<IArrayDataServer> && !std::is_destructible_v<ICommand> &&
                !std::is_destructible_v<IMultiCommand>);
  static_assert(!std::has_virtual_destructor_v<IUnknown> && !std::has_virtual_destructor_v<IArrayDataServer> &&
                !std::has_virtual_destructor_v<IMultiCommand>);
}

// A command of the caller's own that counts its destructions.
class CountedCommand final : public TRefCounted<ICommand, CountedCommand> {
 public:
  explicit CountedCommand(int* destroyed) : destroyed_(destroyed) {}
  ~CountedCommand() override { ++*destroyed_; }
  bool CanUndo() override { return true; }
  void Execute() override {}
  void Undo() override {}
  void Redo() override {}
  static bool Accepts(const GUID& id) { return id == IID_IUnknown || id == IID_ICommand; }

 private:
  int* destroyed_;
};

// A group of the caller's own that keeps the command the library hands it.
class KeepingGroup final : public TRefCounted<IMultiCommand, KeepingGroup> {
 public:
  bool CanUndo() override { return true; }
  void Execute() override {}
  void Undo() override {}
  void Redo() override {}
  void Add(ICommand* command) override {
    command->AddRef();
    kept = command;
  }
  static bool Accepts(const GUID& id) { return id == IID_IUnknown || id == IID_ICommand || id == IID_IMultiCommand; }

  ICommand* kept = nullptr;
};

// An object of the library holding the only reference on a probe that
// counts its destructions into `destroyed`.
using Made = IUnknown* (*)(int* destroyed);

IUnknown* ArrayHoldingAProbe(int* destroyed) {
  IArrayDataServer* array = NewArray();
  auto* probe = new CountedProbe(destroyed);
  array->PushBack(TCle(), TValeur(static_cast<IUnknown*>(probe)));
  probe->Release();
  return array;
}

IFullDataServer* NewMapHoldingAProbe(int* destroyed) {
  IFullDataServer* map = NewMap();
  auto* probe = new CountedProbe(destroyed);
  map->Add(TCle("p"), TValeur(static_cast<IUnknown*>(probe)));
  probe->Release();
  return map;
}

IUnknown* MapHoldingAProbe(int* destroyed) { return NewMapHoldingAProbe(destroyed); }

IUnknown* GroupHoldingAProbe(int* destroyed) {
  auto* group = Make<IMultiCommand>(make_NewMultiCommand, IID_IMultiCommand);
  auto* command = new CountedCommand(destroyed);
  group->Add(command);
  command->Release();
  return group;
}

// The level command the library makes for a server, holding the only
// reference left on that server.
IUnknown* LevelCommandHoldingAProbe(int* destroyed) {
  IFullDataServer* server = NewMapHoldingAProbe(destroyed);
  auto* group = new KeepingGroup();
  server->CollectLevelCommands(group, 0, false);
  server->Release();
  ICommand* command = group->kept;
  group->Release();
  return command;
}

TEST(SlotsTest, EachClassAddsItsDestructorAfterTheOperations) {
  struct Case {
    const char* what;
    Made make;
    std::ptrdiff_t destructor;  // the first slot after the interface's operations
  };
  const Case cases[] = {
      {"array server", ArrayHoldingAProbe, 25},
      {"map server", MapHoldingAProbe, 21},
      {"composite command", GroupHoldingAProbe, 8},
      {"level command", LevelCommandHoldingAProbe, 7},
  };
  for (const Case& c : cases) {
    // The first slot destroys the object (its probe goes) and leaves the memory.
    int destroyed = 0;
    IUnknown* object = c.make(&destroyed);
    ASSERT_NE(object, nullptr) << c.what;
    CallDestructorSlot(object, c.destructor);
    EXPECT_EQ(destroyed, 1) << c.what;
    ::operator delete(object);

    // The second destroys it and frees the memory (a leak or a double free
    // otherwise, which the address sanitizer reports).
    destroyed = 0;
    object = c.make(&destroyed);
    CallDestructorSlot(object, c.destructor + 1);
    EXPECT_EQ(destroyed, 1) << c.what;
  }
}

}  // namespace

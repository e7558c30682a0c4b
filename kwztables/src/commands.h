// Commands that change the access level of servers, one by one or as a group.
#pragma once

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "ref_counted.h"

namespace kwz {

// Sets the access level of one server; undo puts the former level back.
template <typename Server>
class TChangeFlagCommand : public TRefCounted<ICommand, TChangeFlagCommand<Server>> {
 public:
  TChangeFlagCommand(Server* server, int32_t level)
      : server_(server), saved_(server->GetAccessLevel()), level_(level) {
    server_->AddRef();
  }

  bool CanUndo() override { return true; }
  void Execute() override {
    saved_ = server_->GetAccessLevel();
    server_->SetAccessLevel(level_);
  }
  void Undo() override { server_->SetAccessLevel(saved_); }
  void Redo() override { Execute(); }

  static bool Accepts(const GUID& id) { return TChangeFlagCommand::OneOf(id, {&IID_IUnknown, &IID_ICommand}); }

 protected:
  ~TChangeFlagCommand() override { server_->Release(); }

 private:
  Server* server_;
  int32_t saved_;  // until the first Execute, the level the server had when the command was made
  int32_t level_;
};

// The commands of a group, each holding one reference, in the order they
// were added (the last added at the back). A vector: taking a group's
// commands out of it, and moving them, needs no memory.
using TDequeTCommand = std::vector<ICommand*>;

// A group of commands: the command added last runs first.
//
// Each call goes through the commands the group held when it began: a
// command may add others to the group while it runs (they run from the next
// call on), run the group again, or let go of the caller's reference to the
// group, which lives until the call ends. No call throws: a command the group
// has no memory to hold is not added, a run that has no memory to go through
// a group runs none of that group's commands, and letting go of a group
// needs no memory (where it runs out, what it holds is let go of in place).
class TMultiCommand : public TRefCounted<IMultiCommand, TMultiCommand> {
 public:
  bool CanUndo() override { return true; }
  void Execute() override { run(false); }
  // From the back to the front: each command puts back the level it found
  // when it ran, so a server that several commands changed ends at the level
  // it had before the first of them.
  void Undo() override { run(true); }
  void Redo() override { Execute(); }
  void Add(ICommand* command) override {
    if (command == nullptr) return;
    try {
      commands_.push_back(command);
    } catch (const std::bad_alloc&) {
      return;  // not held: no reference taken
    }
    command->AddRef();
  }
  // Releases every command the group holds, front to back, and empties the
  // group; the slot after the destructor's.
  virtual void ReleaseAll() { releaseInOrder(std::exchange(commands_, TDequeTCommand())); }

  static bool Accepts(const GUID& id) { return OneOf(id, {&IID_IUnknown, &IID_ICommand, &IID_IMultiCommand}); }

 protected:
  // A command may add another to the group while it goes.
  ~TMultiCommand() override {
    do {
      ReleaseAll();
    } while (!commands_.empty());
  }

 private:
  // One more reference on the group, for the length of a call.
  TInterfaceRef<IMultiCommand> held() {
    AddRef();
    return TInterfaceRef<IMultiCommand>(this);
  }

  // Makes room for one more level in `levels`, so that pushing it allocates
  // nothing; false when there is no memory for it.
  template <typename Level>
  static bool roomForOneMore(std::vector<Level>& levels) noexcept {
    try {
      if (levels.size() == levels.capacity()) levels.reserve(std::max<size_t>(8, 2 * levels.capacity()));
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  // Groups of this library met among the commands are gone through in
  // place, as their own call would, without a call per level: groups nested
  // to any depth run, undo and go without a deeper stack.

  // Runs (or undoes, back to front) the commands of this group, each group
  // of this library among them as its own call would: held for the length
  // of its run, through the commands it holds when its run begins.
  void run(bool undo) noexcept {
    struct Level {
      TInterfaceRef<IMultiCommand> alive;
      TDequeTCommand commands;
      size_t done = 0;
    };
    std::vector<Level> levels;
    // Room for the level and a copy of the commands first: a group there is
    // no memory to go through runs none of its commands.
    const auto enter = [&levels](TMultiCommand& group) {
      if (!roomForOneMore(levels)) return;
      try {
        levels.push_back({group.held(), group.commands_, 0});
      } catch (const std::bad_alloc&) {
      }
    };
    enter(*this);
    while (!levels.empty()) {
      Level& level = levels.back();
      if (level.done == level.commands.size()) {
        levels.pop_back();
        continue;
      }
      const size_t at = level.done++;
      // The command added last first; back to front to undo.
      ICommand* c = level.commands[undo ? at : level.commands.size() - 1 - at];
      if (auto* group = dynamic_cast<TMultiCommand*>(c)) {
        enter(*group);
      } else if (undo) {
        c->Undo();
      } else {
        c->Execute();
      }
    }
  }

  // Releases `commands` front to back (the last added first). A group of
  // this library that only its place among them holds is emptied first, its
  // commands released in its place (and those added to it meanwhile), then
  // it goes. Where memory runs out to go through such a group in place, it
  // is released at once (its own release then goes through it).
  static void releaseInOrder(TDequeTCommand commands) noexcept {
    struct Level {
      TDequeTCommand commands;
      size_t done = 0;
      TMultiCommand* group = nullptr;  // emptied here, released once its commands are
    };
    std::vector<Level> levels;
    // A level pushed needs no memory once there is room for it.
    if (!roomForOneMore(levels)) {
      for (size_t i = commands.size(); i-- > 0;) commands[i]->Release();
      return;
    }
    levels.push_back({std::move(commands), 0, nullptr});
    while (!levels.empty()) {
      Level& level = levels.back();
      if (level.done == level.commands.size()) {
        TMultiCommand* group = level.group;
        levels.pop_back();
        if (group == nullptr) continue;
        if (group->commands_.empty() || !roomForOneMore(levels)) {
          group->Release();  // holding nothing, it goes without a call below it
        } else {
          levels.push_back({std::exchange(group->commands_, TDequeTCommand()), 0, group});
        }
        continue;
      }
      ICommand* c = level.commands[level.commands.size() - 1 - level.done++];
      auto* group = dynamic_cast<TMultiCommand*>(c);
      if (group != nullptr && group->LastReference() && roomForOneMore(levels)) {
        levels.push_back({std::exchange(group->commands_, TDequeTCommand()), 0, group});
      } else {
        c->Release();
      }
    }
  }

  TDequeTCommand commands_;
};

}  // namespace kwz

// Commands that change the access level of servers, one by one or as a group.
#pragma once

#include <deque>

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

// The commands of a group, each holding one reference.
using TDequeTCommand = std::deque<ICommand*>;

// A group of commands: the command added last runs first.
//
// Each call goes through the commands the group held when it began: a
// command may add others to the group while it runs (they run from the next
// call on), run the group again, or let go of the caller's reference to the
// group, which lives until the call ends.
class TMultiCommand : public TRefCounted<IMultiCommand, TMultiCommand> {
 public:
  bool CanUndo() override { return true; }
  void Execute() override {
    const TInterfaceRef<IMultiCommand> alive = held();
    const TDequeTCommand commands = commands_;
    for (ICommand* c : commands) c->Execute();
  }
  // From the back to the front: each command puts back the level it found
  // when it ran, so a server that several commands changed ends at the level
  // it had before the first of them.
  void Undo() override {
    const TInterfaceRef<IMultiCommand> alive = held();
    const TDequeTCommand commands = commands_;
    for (auto c = commands.rbegin(); c != commands.rend(); ++c) (*c)->Undo();
  }
  void Redo() override { Execute(); }
  void Add(ICommand* command) override {
    if (command == nullptr) return;
    command->AddRef();
    commands_.push_front(command);
  }
  // Releases every command the group holds, front to back, and empties the
  // group; the slot after the destructor's.
  virtual void ReleaseAll() {
    TDequeTCommand commands;
    commands.swap(commands_);
    for (ICommand* c : commands) c->Release();
  }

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

  TDequeTCommand commands_;
};

}  // namespace kwz

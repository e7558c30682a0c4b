// Commands that change the access level of servers, one by one or as a group.
#pragma once

#include <deque>

#include "ref_counted.h"

namespace kwz {

// Sets the access level of one server; undo puts the former level back.
template <typename Server>
class TChangeFlagCommand : public TRefCounted<ICommand> {
 public:
  TChangeFlagCommand(Server* server, int32_t level)
      : server_(server), saved_(server->GetAccessLevel()), level_(level) {
    server_->AddRef();
  }
  ~TChangeFlagCommand() override { server_->Release(); }

  bool CanUndo() override { return true; }
  void Execute() override {
    saved_ = server_->GetAccessLevel();
    server_->SetAccessLevel(level_);
  }
  void Undo() override { server_->SetAccessLevel(saved_); }
  void Redo() override { Execute(); }

 protected:
  bool Accepts(const GUID& id) const override { return this->OneOf(id, {&IID_IUnknown, &IID_ICommand}); }

 private:
  Server* server_;
  int32_t saved_;  // until the first Execute, the level the server had when the command was made
  int32_t level_;
};

// A group of commands: the command added last runs first.
class TMultiCommand : public TRefCounted<IMultiCommand> {
 public:
  ~TMultiCommand() override { ReleaseAll(); }

  bool CanUndo() override { return true; }
  void Execute() override {
    for (ICommand* c : commands_) c->Execute();
  }
  void Undo() override {
    for (ICommand* c : commands_) c->Undo();
  }
  void Redo() override { Execute(); }
  void Add(ICommand* command) override {
    if (command == nullptr) return;
    command->AddRef();
    commands_.push_front(command);
  }
  size_t Size() const { return commands_.size(); }

 protected:
  bool Accepts(const GUID& id) const override { return this->OneOf(id, {&IID_IUnknown, &IID_ICommand, &IID_IMultiCommand}); }

 private:
  void ReleaseAll() {
    for (ICommand* c : commands_) c->Release();
    commands_.clear();
  }

  std::deque<ICommand*> commands_;
};

}  // namespace kwz

// Objects of the target's own that the data servers hold or run: an object
// that is no server, a server that shows one of the library's and counts the
// walks it is taken through, and commands that note every call they get and
// act on their group while it runs.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kwztables/interfaces.h"

namespace kwzfuzz {

// Reference counting for the target's objects; Accepts names the
// identifiers they answer.
template <typename Interface, typename Self>
class HostObject : public Interface {
 public:
  int32_t QueryInterface(const GUID& id, void** out) override {
    *out = Self::Accepts(id) ? static_cast<IUnknown*>(this) : nullptr;
    if (*out != nullptr) AddRef();
    return 0;
  }
  int32_t AddRef() override {
    ++references_;
    return 0;
  }
  int32_t Release() override {
    if (--references_ == 0) delete static_cast<Self*>(this);
    return 0;
  }

 protected:
  ~HostObject() = default;

 private:
  int references_ = 1;
};

// Counts the probes that went.
class Probe final : public HostObject<IUnknown, Probe> {
 public:
  ~Probe() { ++gone; }
  static bool Accepts(const GUID& id) { return id == kwz::IID_IUnknown; }
  static inline uint64_t gone = 0;
};

// An object that, when its last reference goes, calls the server it holds
// (removing, clearing, adding, setting), then lets go of that server.
class ActingObject final : public IUnknown {
 public:
  using Act = std::function<void(IFullDataServer*)>;
  ActingObject(IFullDataServer* server, Act act) : server_(server), act_(std::move(act)) { server_->AddRef(); }
  int32_t QueryInterface(const GUID& id, void** out) override {
    *out = id == kwz::IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    if (*out != nullptr) AddRef();
    return 0;
  }
  int32_t AddRef() override {
    ++references_;
    return 0;
  }
  int32_t Release() override {
    if (--references_ > 0) return 0;
    act_(server_);
    server_->Release();
    delete this;
    return 0;
  }

 private:
  ~ActingObject() = default;
  IFullDataServer* server_;
  Act act_;
  int references_ = 1;
};

// Shows a server of the library through its reading interface only, under
// that server's identifiers or under others it names (a class of its own).
class CountingServer final : public HostObject<IReadOnlyDataServer, CountingServer> {
 public:
  explicit CountingServer(IReadOnlyDataServer* shown) : shown_(shown) { shown_->AddRef(); }
  CountingServer(IReadOnlyDataServer* shown, const GUID& classId, const GUID& interfaceId)
      : CountingServer(shown) {
    named_ = true;
    classId_ = classId;
    interfaceId_ = interfaceId;
  }
  ~CountingServer() { shown_->Release(); }
  static bool Accepts(const GUID& id) { return id == kwz::IID_IUnknown || id == kwz::IID_IReadOnlyDataServer; }

  int32_t GetClassID(GUID* out) override {
    if (!named_) return shown_->GetClassID(out);
    *out = classId_;
    return 0;
  }
  int32_t GetInterfaceID(GUID* out) override {
    if (!named_) return shown_->GetInterfaceID(out);
    *out = interfaceId_;
    return 0;
  }
  int32_t GetLastError(int32_t* out) override { return shown_->GetLastError(out); }
  int32_t GetCount(int32_t* out) override { return shown_->GetCount(out); }
  int32_t Exists(const TCle& key, bool* out) override { return shown_->Exists(key, out); }
  int32_t SetName(const char* name) override { return shown_->SetName(name); }
  int32_t GetName(char* buffer, int32_t size) override { return shown_->GetName(buffer, size); }
  int32_t GetValue(const TCle& key, TValeur* out) override { return shown_->GetValue(key, out); }
  int32_t GetValueRef(const TCle& key, const TValeur** out) override { return shown_->GetValueRef(key, out); }
  int32_t GetFirstPos(int32_t* out) override {
    ++walks;
    return shown_->GetFirstPos(out);
  }
  int32_t GetEndPos(int32_t* out) override { return shown_->GetEndPos(out); }
  int32_t NextPos(int32_t* position) override { return shown_->NextPos(position); }
  int32_t GetAt(int32_t* position, TCle* key, TValeur* value) override { return shown_->GetAt(position, key, value); }

  uint64_t walks = 0;

 private:
  IReadOnlyDataServer* shown_;
  bool named_ = false;
  GUID classId_{};
  GUID interfaceId_{};
};

// What a logging command does to its group while it runs, once.
enum class Then { kNothing, kAddsACommand, kRunsTheGroup, kReleasesTheGroup };

// Notes "x<id>" for Execute and Redo, "u<id>" for Undo, "~<id>" when it goes.
// A command it adds is a plain one numbered by `next`.
class LoggingCommand final : public HostObject<ICommand, LoggingCommand> {
 public:
  LoggingCommand(std::vector<std::string>& log, int& next, int id, IMultiCommand* group, Then then)
      : log_(log), next_(next), id_(id), group_(group), then_(then) {}
  ~LoggingCommand() { log_.push_back("~" + std::to_string(id_)); }
  static bool Accepts(const GUID& id) { return id == kwz::IID_IUnknown || id == kwz::IID_ICommand; }

  bool CanUndo() override { return true; }
  void Execute() override { run("x"); }
  void Undo() override { run("u"); }
  void Redo() override { run("x"); }

  // A new command given to `group`, which holds it alone.
  static void Give(IMultiCommand* group, std::vector<std::string>& log, int& next, Then then);

 private:
  void run(const char* what);

  std::vector<std::string>& log_;
  int& next_;
  int id_;
  IMultiCommand* group_;  // no reference: the group holds its commands
  Then then_;
};

}  // namespace kwzfuzz

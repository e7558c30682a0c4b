// The model of command groups: the level commands a collection makes (with
// the lines it prints), the target's logging commands, and what running,
// undoing and letting go of a group does to the servers' levels and to the
// commands' log.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "kwz_roundtrip/host_objects.h"
#include "kwz_roundtrip/model.h"

namespace kwzfuzz {

struct Command {
  bool logging = false;
  int server = -1;       // a level command: its server, new level and saved level
  int32_t level = 0;
  int32_t saved = 0;
  int id = 0;            // a logging command
  Then then = Then::kNothing;
};

struct Group {
  std::deque<int> commands;  // front first
  bool held = true;          // the target holds its reference
  int calls = 0;             // calls running on it
  bool gone = false;
};

class Groups {
 public:
  Groups(Model& model, std::vector<std::string>& log, int& next) : model_(model), log_(log), next_(next) {}

  int Make();
  Group& operator[](int g) { return groups_[g]; }
  // The level commands that collecting from `root` adds to `g`, and the
  // lines it prints.
  void Collect(int g, int root, int32_t level, bool recursive, std::string& lines);
  void Give(int g, Then then);
  void Execute(int g);
  void Undo(int g);
  void Release(int g);  // the target's reference
  // The servers the commands of the groups hold, once per command.
  std::vector<int> HeldServers() const;

 private:
  void collect(int g, int server, int32_t level, bool recursive, std::set<int>& seen, std::string& lines);
  void run(int g, int command, bool undo);
  void leave(int g);

  Model& model_;
  std::vector<std::string>& log_;
  int& next_;
  std::vector<Command> commands_;
  std::vector<Group> groups_;
};

}  // namespace kwzfuzz

/*
 * Keeps groups of commands that lower servers' levels or log their runs. Collect and Give append
 * to the shared commands_ and push the index to the front of the group's deque, so Execute runs
 * the newest first and Undo the oldest first. Execute, Undo and Release each count as a call, and
 * the last one to leave an unheld group empties it.
 */
#include "kwz_roundtrip/groups.h"

#include "kwz_roundtrip/text_forms.h"

namespace kwzfuzz {

int Groups::Make() {
  groups_.emplace_back();
  return static_cast<int>(groups_.size()) - 1;
}

void Groups::Collect(int g, int root, int32_t level, bool recursive, std::string& lines) {
  std::set<int> seen;
  collect(g, root, level, recursive, seen, lines);
}

// A server met again in one collection is left; every other one is walked,
// however deep.
void Groups::collect(int g, int server, int32_t level, bool recursive, std::set<int>& seen, std::string& lines) {
  if (!seen.insert(server).second) return;
  // Commands only lower a level: given 1, a server at 2 gets one, while a server at 1 or 0 gets
  // none.
  if (level < model_.nodes[server].level) {
    Command c;
    c.server = server;
    c.level = level;
    c.saved = model_.nodes[server].level;
    commands_.push_back(c);
    groups_[g].commands.push_front(static_cast<int>(commands_.size()) - 1);
  }
  if (!recursive) return;
  const std::vector<std::pair<Key, Value>> entries = model_.nodes[server].entries;
  const bool array = model_.nodes[server].kind == Kind::kArray;
  int32_t index = 0;
  for (const auto& [key, v] : entries) {
    lines += TraceLine(array ? Key::Long(index++) : key, ValueText(model_, v));
    if (v.code == 12 && model_.IsServer(v.node)) collect(g, v.node, level, true, seen, lines);
  }
}

void Groups::Give(int g, Then then) {
  Command c;
  c.logging = true;
  c.id = next_++;
  c.then = then;
  commands_.push_back(c);
  groups_[g].commands.push_front(static_cast<int>(commands_.size()) - 1);
}

void Groups::run(int g, int command, bool undo) {
  Command& c = commands_[command];
  if (!c.logging) {
    Node& server = model_.nodes[c.server];
    if (undo) {
      server.level = c.saved;
    } else {
      // Read again on each run, so Undo returns to the level the latest run found, not the one at
      // collection.
      c.saved = server.level;
      server.level = c.level;
    }
    return;
  }
  log_.push_back((undo ? "u" : "x") + std::to_string(c.id));
  const Then then = c.then;
  // Cleared before acting, since Execute below meets this same command again and would otherwise
  // recurse without end.
  if (then != Then::kAddsACommand) c.then = Then::kNothing;
  switch (then) {
    case Then::kAddsACommand: Give(g, Then::kNothing); break;
    case Then::kRunsTheGroup: Execute(g); break;
    case Then::kReleasesTheGroup: Release(g); break;
    default: break;
  }
}

// Each call goes through the commands the group held when it began, the
// group living until it ends.
void Groups::Execute(int g) {
  ++groups_[g].calls;
  const std::deque<int> commands = groups_[g].commands;
  for (int c : commands) run(g, c, false);
  leave(g);
}

void Groups::Undo(int g) {
  ++groups_[g].calls;
  const std::deque<int> commands = groups_[g].commands;
  for (auto c = commands.rbegin(); c != commands.rend(); ++c) run(g, *c, true);
  leave(g);
}

void Groups::Release(int g) {
  groups_[g].held = false;
  ++groups_[g].calls;
  leave(g);
}

// The group goes once nothing holds it: its commands front to back, each
// letting go of its server.
void Groups::leave(int g) {
  Group& group = groups_[g];
  // A Release from a command inside Execute takes calls from 1 to 2 and back to 1, so the commands
  // stay until Execute itself leaves.
  if (--group.calls > 0 || group.held) return;
  group.gone = true;
  while (!groups_[g].commands.empty()) {
    const int c = groups_[g].commands.front();
    groups_[g].commands.pop_front();
    if (commands_[c].logging) {
      log_.push_back("~" + std::to_string(commands_[c].id));
    } else {
      model_.LetGoOf(commands_[c].server);
    }
  }
}

std::vector<int> Groups::HeldServers() const {
  std::vector<int> servers;
  for (const Group& group : groups_) {
    // A group that is gone has no indices left; a server under several commands is listed once for
    // each.
    for (int c : group.commands) {
      if (!commands_[c].logging) servers.push_back(commands_[c].server);
    }
  }
  return servers;
}

}  // namespace kwzfuzz

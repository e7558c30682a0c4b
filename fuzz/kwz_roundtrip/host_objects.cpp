/*
 * Logs each call on a command before the command acts on its group, so nested calls are noted
 * after the one that caused them.
 */
#include "kwz_roundtrip/host_objects.h"

namespace kwzfuzz {

void LoggingCommand::Give(IMultiCommand* group, std::vector<std::string>& log, int& next, Then then) {
  auto* command = new LoggingCommand(log, next, next, group, then);
  ++next;
  group->Add(command);
  command->Release();
}

void LoggingCommand::run(const char* what) {
  log_.push_back(what + std::to_string(id_));
  const Then then = then_;
  // Cleared before the switch, since Redo may run this command again and Release may destroy it.
  if (then != Then::kAddsACommand) then_ = Then::kNothing;  // the others act once
  switch (then) {
    case Then::kAddsACommand: Give(group_, log_, next_, Then::kNothing); break;
    case Then::kRunsTheGroup: group_->Redo(); break;
    case Then::kReleasesTheGroup: group_->Release(); break;
    default: break;
  }
}

}  // namespace kwzfuzz

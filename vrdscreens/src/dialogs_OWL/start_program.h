// Starting another program of the machine without a shell: its name or path
// and its arguments as separate texts, never read as a command line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vrdscreens {

// How a started program ended: with the exit status 0, otherwise (another
// status, or a signal), or in a way that cannot be known (the system reaped
// it first, as it does for a host that ignores SIGCHLD).
enum class ProgramOutcome { succeeded, failed, unknown };

// Told, on a thread of its own, how a started program ended.
using ProgramEnd = std::function<void(ProgramOutcome outcome)>;

// Starts `program` (a path, or a name looked up in PATH) with `arguments`
// after its own name and returns at once; the program inherits no descriptor
// above the standard three and is reaped when it ends, when `ended` (if any)
// is told how. False, and `ended` never told, when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, ProgramEnd ended = {});

// Waits for the end of a started process on a thread of its own, so that it
// leaves no zombie behind, then tells `ended` (if any) how it ended.
void ReapInBackground(pid_t pid, ProgramEnd ended = {});

}  // namespace vrdscreens

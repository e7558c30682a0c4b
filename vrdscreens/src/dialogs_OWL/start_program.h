// Starting another program of the machine without a shell: its name or path
// and its arguments as separate texts, never read as a command line.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vrdscreens {

// Starts `program` (a path, or a name looked up in PATH) with `arguments`
// after its own name; it inherits no descriptor above the standard three and
// is reaped when it ends. False when it could not be started.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);

// Starts `program` the same way and waits for its end. True when it was
// started and ended with the exit status 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// Waits for the end of a started process on a thread of its own, so that it
// leaves no zombie behind.
void ReapInBackground(pid_t pid);

}  // namespace vrdscreens

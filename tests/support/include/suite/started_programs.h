// What a program that a host thread starts inherits from a reader running
// meanwhile: every descriptor the suite opens must be closed on exec, or it
// reaches the started program (a viewer, a mailer), which keeps a client's
// file open, and the file's lock with it, for as long as it runs.
#pragma once

#include <functional>
#include <string>

namespace suite::test {

// Makes `path` a named pipe that the test holds open for reading and
// writing, so that a reader opening it finds a writer there and waits in
// its first read; runs `read` on a thread of its own; once the reader has
// the pipe open, or has returned, starts a program as a host thread starts
// one (fork and exec, nothing closed on the way); then lets the pipe go, so
// that a waiting reader sees its end, and waits for `read` to return. True
// when the started program held a descriptor of the pipe. The pipe is
// removed afterwards.
bool PipeReachesStartedProgram(const std::string& path, const std::function<void()>& read);

}  // namespace suite::test

// The system's advisory locks (flock) as every lock of the file helper takes
// them: a file system that takes no lock at all (an NFS home whose lock
// service is not running answers ENOLCK; others EINVAL, EOPNOTSUPP, ENOSYS)
// is used as a file system before locks, the work going on without the lock
// and the log saying so once per process; only a lock another process holds
// is waited for or refused.
#pragma once

#include <string>

namespace wyq::file {

// flock(fd, operation) with EINTR retried: 0, or the errno of the failure.
int Flock(int fd, int operation);

// Whether a failed flock's `code` says the file system takes no lock.
bool LocksRefused(int code);

// Says in the log, once per process, that the file system of `path` takes no
// lock (`code`), so that files there are read and written without one.
void SayLocksRefused(const std::string& path, int code);

}  // namespace wyq::file

/*
 * Measures how much resident memory a callable needs by running it in a forked child and sending
 * the figures back through a pipe. The child samples its resident size before the work and its
 * high-water mark after it; the parent takes the struct only if it arrived whole and the child
 * exited with zero.
 */
#include "peak_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace qmxbench {
namespace {

// A "Vm...:   1234 kB" line of /proc/self/status, in kB (-1 when missing).
long StatusKb(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long kb = -1;
    char line[256];
    std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

}  // namespace

PeakMemory MeasureInChild(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        close(fds[0]);
        PeakMemory result;
        int code = 0;
        try {
            // The high-water mark starts at the resident size inherited at fork.
            result.startKb = StatusKb("VmRSS");
            work();
            result.peakKb = StatusKb("VmHWM");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "measured work failed: %s\n", e.what());
            code = 1;
        }
        ssize_t written = write(fds[1], &result, sizeof result);
        // _exit leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(code != 0 || written != static_cast<ssize_t>(sizeof result) ? 1 : 0);
    }
    // With this end still open in the parent, the read below would never see end-of-file if the
    // child died before writing.
    close(fds[1]);
    PeakMemory result;
    ssize_t got = read(fds[0], &result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the measuring child failed");
    }
    return result;
}

}  // namespace qmxbench

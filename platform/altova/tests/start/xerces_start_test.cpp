// Memory running out while the kit starts Xerces-C, at each allocation of the
// process's first kit operation in turn: the caller gets a failure, the kit's
// later operations fail or work, and the process ends (its statics released)
// without hanging or crashing. Each run is a child process that starts cold,
// watched by a guard. This program replaces operator new
// (suite/allocation_faults.h) and starts nothing of Xerces-C itself.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "altova/doc.h"
#include "altova/node.h"
#include "suite/allocation_faults.h"

// Xerces-C keeps what it allocated before it failed; leaks are not the
// business of a program that makes memory run out.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using altova::CAltovaException;
using altova::CDoc;
using altova::CNode;
namespace allocations = suite::test::allocations;

// What an operation gave.
enum Outcome : char {
    kBuilt,          // the document, saved as built
    kPanic,          // the kit's exception for Xerces-C's panic
    kStartFailed,    // the kit's exception for a start that failed before
    kOtherKitError,  // another exception of the kit
    kBadAlloc,
    kXercesOutOfMemory,
    kWrongText,
    kOtherException,
};

const char* const kOutcomeNames[] = {"built", "panic", "start failed", "other kit error", "bad_alloc",
                                     "Xerces-C out of memory", "wrong text", "other exception"};

// The export's way through the kit: objects built apart, saved.
Outcome BuildAndSave() {
    try {
        CNode root;
        root.InternalAppend(CNode::Element, "", "a", "1");
        root.InternalAppend(CNode::Attribute, "", "n", "2");
        CDoc doc;
        doc.SetRootElementName("", "qmx");
        return doc.SaveToString(root, false, false) == "<qmx n=\"2\"><a>1</a></qmx>" ? kBuilt : kWrongText;
    } catch (const CAltovaException& e) {
        const std::string text = e.GetInfo();
        if (text.rfind("Xerces-C cannot go on (panic ", 0) == 0) return kPanic;
        if (text == "Xerces-C failed to start: the kit cannot use it in this process") return kStartFailed;
        return kOtherKitError;
    } catch (const std::bad_alloc&) {
        return kBadAlloc;
    } catch (const xercesc::OutOfMemoryException&) {
        return kXercesOutOfMemory;
    } catch (...) {
        return kOtherException;
    }
}

struct ChildRun {
    std::string fault;  // empty when the child ended as it should
    Outcome first = kBuilt;
    Outcome second = kBuilt;
    bool failed = false;  // the planned allocation failed
};

constexpr int kGuardSeconds = 120;

// In a child: the first operation with the n-th allocation failing, a second
// with memory to spare, then the end of the process through exit(), which
// releases the statics of the kit.
ChildRun RunFailingAt(long n) {
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.fault = "no pipe";
        return run;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        allocations::FailAt(n);
        const char first = BuildAndSave();
        const char failed = allocations::Disarm() ? 1 : 0;
        const char second = BuildAndSave();
        const char answer[] = {first, second, failed};
        const bool written = ::write(pipeEnds[1], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        std::exit(written ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    if (child < 0) {
        ::close(pipeEnds[0]);
        run.fault = "no child";
        return run;
    }
    // The answer, then the end of the pipe, which comes when the child's
    // process has ended: both under the guard.
    char answer[3];
    std::size_t got = 0;
    bool ended = false;
    pollfd watched{pipeEnds[0], POLLIN, 0};
    while (!ended && ::poll(&watched, 1, kGuardSeconds * 1000) > 0) {
        char byte;
        const ssize_t n = ::read(pipeEnds[0], &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        ended = n <= 0;
        if (n == 1 && got < sizeof answer) answer[got++] = byte;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (!ended) {
        ::kill(child, SIGKILL);
        run.fault = got == sizeof answer ? "hung at its end" : "hung";
    }
    ::waitpid(child, &status, 0);
    if (ended && WIFSIGNALED(status)) {
        run.fault = "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (ended && WEXITSTATUS(status) != 0) {
        run.fault = "ended with status " + std::to_string(WEXITSTATUS(status));
    } else if (ended && got != sizeof answer) {
        run.fault = "answered nothing";
    }
    if (got == sizeof answer) {
        run.first = static_cast<Outcome>(answer[0]);
        run.second = static_cast<Outcome>(answer[1]);
        run.failed = answer[2] != 0;
    }
    return run;
}

// The failing allocations tried: every one of the first ones, then one in
// kStride, up to the first run in which none failed (the operation needs
// fewer). Xerces-C's start makes some thousands.
constexpr long kEveryOneUpTo = 300;
constexpr long kStride = 53;
constexpr long kLimit = 100000;

}  // namespace

TEST(KitXercesStart, MemoryRunningOutAtEachPointOfTheFirstOperation) {
    ASSERT_EQ(xercesc::XMLPlatformUtils::fgMemoryManager, nullptr) << "Xerces-C was started before the test";
    int outcomes[8][8] = {};
    long runs = 0;
    bool allocatedEnough = false;
    for (long n = 1; n <= kLimit; n += n < kEveryOneUpTo ? 1 : kStride) {
        const ChildRun run = RunFailingAt(n);
        ++runs;
        ASSERT_EQ(run.fault, "") << "failing allocation " << n;
        const std::string at = "failing allocation " + std::to_string(n) + ": " + kOutcomeNames[run.first] +
                               ", then " + kOutcomeNames[run.second];
        if (!run.failed) {
            // the operation needs fewer allocations: it worked, and so does the next
            EXPECT_EQ(run.first, kBuilt) << at;
            EXPECT_EQ(run.second, kBuilt) << at;
            allocatedEnough = true;
            break;
        }
        ++outcomes[run.first][run.second];
        switch (run.first) {
            case kBuilt:  // a failure Xerces-C met and got over
            case kBadAlloc:
            case kXercesOutOfMemory:
                // Before Xerces-C started, or after: the next operation works.
                // During its start: the kit never uses it again in the process.
                EXPECT_TRUE(run.second == kBuilt || run.second == kStartFailed) << at;
                break;
            case kPanic:
                EXPECT_EQ(run.second, kStartFailed) << at;
                break;
            default:
                ADD_FAILURE() << at;
        }
    }
    EXPECT_TRUE(allocatedEnough) << "still failing after " << runs << " runs";
    // The sweep met Xerces-C's start failing part-way, by an exception and by
    // its panic, and operations that failed before and after its start.
    EXPECT_GT(outcomes[kPanic][kStartFailed], 0);
    EXPECT_GT(outcomes[kXercesOutOfMemory][kStartFailed] + outcomes[kBadAlloc][kStartFailed], 0);
    EXPECT_GT(outcomes[kBadAlloc][kBuilt] + outcomes[kXercesOutOfMemory][kBuilt], 0);
}

// Signals between the threads of a test, on a mutex and a condition
// variable: a race detector sees what they order (helgrind does not see the
// futex under std::promise and std::future, and would take what they hand
// over for a race).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace altova::test {

// Set once; waited for by any thread.
class Signal {
public:
    void Set() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
        m_changed.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_set; });
    }
    // Whether it was set within the guard's time.
    bool WaitFor(std::chrono::seconds guard) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, guard, [this] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

// Threads that take their steps in rounds, driven by the test's thread: it
// lets every thread take its next step, then waits until each has taken it.
// Each thread hears from the test's thread alone, through a lock the test's
// thread takes only to let it go: nothing but what the steps themselves do
// orders the steps of one round on two threads, so a race detector sees two
// threads' first uses of something as they are. (A lock of each thread's
// shared by both halves would order them: the test's thread, once it has
// heard from one thread, waits on the other's lock and lets it go again.)
class Rounds {
public:
    explicit Rounds(int threads) : m_lanes(static_cast<std::size_t>(threads)) {}

    // On thread `slot`: waits until round `round` begins.
    void Begin(int slot, long round) {
        Half& begun = m_lanes[static_cast<std::size_t>(slot)].begun;
        std::unique_lock<std::mutex> lock(begun.mutex);
        begun.changed.wait(lock, [&] { return begun.round >= round; });
    }
    // On thread `slot`: it has taken its step of round `round`.
    void End(int slot, long round) { Mark(m_lanes[static_cast<std::size_t>(slot)].ended, round); }
    // On the test's thread: rounds 0 to count - 1, one after the other.
    void Run(long count) {
        for (long round = 0; round < count; ++round) {
            for (Lane& lane : m_lanes) {
                Mark(lane.begun, round);
            }
            for (Lane& lane : m_lanes) {
                std::unique_lock<std::mutex> lock(lane.ended.mutex);
                lane.ended.changed.wait(lock, [&] { return lane.ended.round >= round; });
            }
        }
    }

private:
    struct Half {
        std::mutex mutex;
        std::condition_variable changed;
        long round = -1;
    };
    struct Lane {
        Half begun;  // written by the test's thread
        Half ended;  // written by the lane's thread
    };
    static void Mark(Half& half, long round) {
        std::lock_guard<std::mutex> lock(half.mutex);
        half.round = round;
        half.changed.notify_all();
    }
    std::deque<Lane> m_lanes;
};

}  // namespace altova::test

// The process-wide switch that makes the schema's value classes check their
// facets when they are constructed.
#pragma once

#include <atomic>

namespace QMX_mapping {

// One switch for the whole process, safe to read and set from any thread:
// setting it on one thread changes what values built on every other thread
// check from then on.
class CValidator {
public:
    // Created on the first call with the state on; destroyed when the library
    // unloads, after which a call makes a new one.
    static CValidator* GetInstance();

    void SetState(const bool state) { m_state.store(state, std::memory_order_relaxed); }
    bool GetState() const { return m_state.load(std::memory_order_relaxed); }

    CValidator() = default;
    ~CValidator() = default;
    CValidator(const CValidator&) = delete;
    CValidator& operator=(const CValidator&) = delete;

private:
    std::atomic<bool> m_state{true};
};

}  // namespace QMX_mapping

// The process-wide switch that makes the schema's value classes check their
// facets when they are constructed.
#pragma once

namespace QMX_mapping {

class CValidator {
public:
    // Created on the first call with the state on; lives until the library unloads.
    static CValidator* GetInstance();

    void SetState(const bool state) { m_state = state; }
    bool GetState() const { return m_state; }

    CValidator() = default;
    ~CValidator() = default;
    CValidator(const CValidator&) = delete;
    CValidator& operator=(const CValidator&) = delete;

private:
    bool m_state = true;
};

}  // namespace QMX_mapping

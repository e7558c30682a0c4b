// Sets the validation switch for one test and restores it afterwards.
#pragma once

#include "QMX_mapping/CValidator.h"

class SwitchGuard {
public:
    explicit SwitchGuard(bool state) : m_old(QMX_mapping::CValidator::GetInstance()->GetState()) {
        QMX_mapping::CValidator::GetInstance()->SetState(state);
    }
    ~SwitchGuard() { QMX_mapping::CValidator::GetInstance()->SetState(m_old); }
    SwitchGuard(const SwitchGuard&) = delete;
    SwitchGuard& operator=(const SwitchGuard&) = delete;

private:
    bool m_old;
};

#include "QMX_mapping/CValidator.h"

namespace QMX_mapping {

// Created once whatever the number of threads asking; destroyed when the
// library is unloaded, if it was ever created.
CValidator* CValidator::GetInstance() {
    static CValidator instance;
    return &instance;
}

}  // namespace QMX_mapping

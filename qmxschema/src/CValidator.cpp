#include "QMX_mapping/CValidator.h"

namespace QMX_mapping {
namespace {

CValidator* g_instance = nullptr;

// Destroys the instance when the library is unloaded, if it was ever created.
struct InstanceReaper {
    ~InstanceReaper() {
        delete g_instance;
        g_instance = nullptr;
    }
} g_reaper;

}  // namespace

CValidator* CValidator::GetInstance() {
    if (g_instance == nullptr) {
        g_instance = new CValidator();
    }
    return g_instance;
}

}  // namespace QMX_mapping

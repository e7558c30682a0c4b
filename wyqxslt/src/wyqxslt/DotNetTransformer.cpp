#include "wyqxslt/DotNetTransformer.h"

#include <cfenv>

#include "wyq/loader.h"
#include "wyqmisc/module.h"
#include "wyqxslt/TransformLog.h"

namespace {

// The transformer library with its two entry points bound by name; unloaded
// when the object goes.
class WyqDotNetModule : public wyq::Module {
 public:
  WyqDotNetModule()
      : wyq::Module("WyqDotNet.dll", false),
        C_XSLTransform(*this, "C_XSLTransform"),
        C_FreeBuffer(*this, "C_FreeBuffer") {}
  ~WyqDotNetModule() override = default;

  wyq::ModuleFunction<char*(const char* xml, const char* xslPath)> C_XSLTransform;
  wyq::ModuleFunction<void(char* buffer)> C_FreeBuffer;
};

// Why the library's last transformation on this thread failed, as its
// "C_LastError" tells it; "" when it does not.
std::string raisonEchec(const wyq::Module& module) {
  const wyq::ModuleFunction<const char*()> lastError(module, "C_LastError");
  const char* reason = lastError ? lastError() : nullptr;
  return reason != nullptr ? reason : "";
}

// Masks every floating-point exception for the length of the outside call and
// puts the caller's setting back afterwards.
class FPUExceptionDisabler {
 public:
  FPUExceptionDisabler() { std::feholdexcept(&saved_); }
  ~FPUExceptionDisabler() { std::fesetenv(&saved_); }
  FPUExceptionDisabler(const FPUExceptionDisabler&) = delete;
  FPUExceptionDisabler& operator=(const FPUExceptionDisabler&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace

std::string XSLTransformerDotNet(const std::string& xml, const std::string& xslPath) {
  XSLT_LOG(log4cxx::Level::getDebug(), "XSLTransformerDotNet:Entering");
  std::string result;
  try {
    WyqDotNetModule module;
    FPUExceptionDisabler fpu;
    if (module.IsLoaded() && module.C_XSLTransform) {
      char* text = module.C_XSLTransform(xml.c_str(), xslPath.c_str());
      if (text != nullptr) {
        result = text;
        if (module.C_FreeBuffer) module.C_FreeBuffer(text);
      }
      // A step that gives nothing: the transformer's own line names the cause.
      const std::string reason = result.empty() ? raisonEchec(module) : std::string();
      if (!reason.empty()) XSLT_LOG(log4cxx::Level::getError(), "XSLTransformerDotNet: " + reason);
    } else {
      XSLT_LOG(log4cxx::Level::getError(), "XSLTransformerDotNet: dll WyqDotNet introuvable");
      // The loader's reason names the files it tried, or the entry point missing.
      const std::string reason = wyq::loader::LastError();
      if (!reason.empty()) XSLT_LOG(log4cxx::Level::getError(), "XSLTransformerDotNet: " + reason);
    }
  } catch (...) {
    XSLT_LOG(log4cxx::Level::getError(), "XSLTransformerDotNet: Exception");
    result.clear();
  }
  return result;
}

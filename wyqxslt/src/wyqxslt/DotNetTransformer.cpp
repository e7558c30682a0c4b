#include "wyqxslt/DotNetTransformer.h"

#include <cfenv>

#include "wyq/loader.h"
#include "wyqxslt/TransformLog.h"

namespace {

typedef char* (*CXSLTransform)(const char* xml, const char* xslPath);
typedef void (*CFreeBuffer)(char* buffer);
typedef const char* (*CLastError)();

// The transformer library with its entry points bound by name; unloaded when
// the object goes. The reason of a failure is told by libraries that have
// "C_LastError".
class WyqDotNetModule {
 public:
  WyqDotNetModule()
      : handle_(wyq::loader::Load("WyqDotNet.dll", reinterpret_cast<const void*>(&XSLTransformerDotNet))),
        transform_(reinterpret_cast<CXSLTransform>(wyq::loader::Symbol(handle_, "C_XSLTransform"))),
        freeBuffer_(reinterpret_cast<CFreeBuffer>(wyq::loader::Symbol(handle_, "C_FreeBuffer"))),
        lastError_(reinterpret_cast<CLastError>(wyq::loader::Symbol(handle_, "C_LastError"))) {}
  ~WyqDotNetModule() { wyq::loader::Release(handle_); }
  WyqDotNetModule(const WyqDotNetModule&) = delete;
  WyqDotNetModule& operator=(const WyqDotNetModule&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  CXSLTransform Transform() const { return transform_; }
  CFreeBuffer FreeBuffer() const { return freeBuffer_; }
  // Why the last transformation of this thread failed, "" when not told.
  std::string LastError() const {
    const char* reason = lastError_ != nullptr ? lastError_() : nullptr;
    return reason != nullptr ? reason : "";
  }

 private:
  wyq::loader::Handle handle_;
  CXSLTransform transform_;
  CFreeBuffer freeBuffer_;
  CLastError lastError_;
};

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
  const auto& log = wyqxslt::TransformLog();
  WYQ_LOG(log, log4cxx::Level::getDebug(), "XSLTransformerDotNet:Entering");
  std::string result;
  try {
    WyqDotNetModule module;
    FPUExceptionDisabler fpu;
    if (module.IsLoaded() && module.Transform() != nullptr) {
      char* text = module.Transform()(xml.c_str(), xslPath.c_str());
      if (text != nullptr) {
        result = text;
        if (module.FreeBuffer() != nullptr) module.FreeBuffer()(text);
      }
      const std::string reason = result.empty() ? module.LastError() : std::string();
      if (!reason.empty()) WYQ_LOG(log, log4cxx::Level::getError(), "XSLTransformerDotNet: " + reason);
    } else {
      WYQ_LOG(log, log4cxx::Level::getError(), "XSLTransformerDotNet: dll WyqDotNet introuvable");
      // The loader's reason names the files it tried, or the entry point missing.
      const std::string reason = wyq::loader::LastError();
      if (!reason.empty()) WYQ_LOG(log, log4cxx::Level::getError(), "XSLTransformerDotNet: " + reason);
    }
  } catch (...) {
    WYQ_LOG(log, log4cxx::Level::getError(), "XSLTransformerDotNet: Exception");
    result.clear();
  }
  return result;
}

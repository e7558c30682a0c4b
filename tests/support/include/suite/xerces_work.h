// The bytes Xerces-C is asked for, counted by a memory manager given to it
// when it starts (see suite/xml_work.h). A test program installs it while its
// statics are made, before anything starts Xerces-C:
//   const bool kCounted = suite::test::XercesWork::Install();
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "suite/xml_work.h"

namespace suite::test {

class XercesWork final : public xercesc::MemoryManager {
 public:
  // Gives the counter to Xerces-C; false when Xerces-C had been started
  // already, with a manager of its own.
  static bool Install() {
    xercesc::XMLPlatformUtils::Initialize(xercesc::XMLUni::fgXercescDefaultLocale, nullptr, nullptr, &Instance());
    return Counting();
  }
  static bool Counting() { return xercesc::XMLPlatformUtils::fgMemoryManager == &Instance(); }
  // Bytes asked for since the process started.
  static std::size_t Bytes() { return Instance().m_bytes.load(std::memory_order_relaxed); }
  // Bytes asked for while `run` runs on a thread of its own: with a scratch
  // document of its own for the nodes it makes, whose blocks a document
  // kept from earlier runs would ask for at one run or another.
  template <class F>
  static std::size_t Of(F run) {
    std::size_t bytes = 0;
    std::thread([&bytes, &run] {
      const std::size_t before = Bytes();
      run();
      bytes = Bytes() - before;
    }).join();
    return bytes;
  }

  void* allocate(XMLSize_t size) override {
    m_bytes.fetch_add(size, std::memory_order_relaxed);
    return ::operator new(size);
  }
  void deallocate(void* p) override { ::operator delete(p); }
  xercesc::MemoryManager* getExceptionMemoryManager() override { return this; }

 private:
  XercesWork() = default;
  // Never destroyed: Xerces-C, which is never shut down, may release memory
  // through it to the end of the process.
  static XercesWork& Instance() {
    static XercesWork* instance = new XercesWork;
    return *instance;
  }

  std::atomic<std::size_t> m_bytes{0};
};

}  // namespace suite::test

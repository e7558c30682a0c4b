// Reading a nested server, the library loads itself by name and binds its
// factory and identifier functions: the loader's scopes, traced at DEBUG on
// the report component's logger.
#include <sstream>
#include <string>
#include <vector>

#include "helpers.h"
#include "suite/log_capture.h"
#include "wyq/loader.h"
#include "wyq/module.h"

using namespace kwztest;

namespace {

std::string Address(const void* pointer) {
  if (pointer == nullptr) return "Null";
  std::ostringstream out;
  out << pointer;
  return out.str();
}

// The lines of one read that loads the library once: the loading with the
// error boxes off, four bindings, then the loader's end, which leaves the
// library loaded.
std::vector<std::string> ReadTraces(void* handle) {
  const std::string module = Address(handle);
  const std::string valid = handle != nullptr ? "true" : "false";
  std::vector<std::string> lines = {
      "Enter TWyqModule::TWyqModule : libraryName = kwztables.dll, freeOnDestroy = false",
      "Enter CWyqErrorMode::CWyqErrorMode : mode = 32769",
      "Leave CWyqErrorMode::CWyqErrorMode",
      "Enter CWyqErrorMode::~CWyqErrorMode",
      "Leave CWyqErrorMode::~CWyqErrorMode",
      "Leave TWyqModule::TWyqModule",
  };
  for (const char* function :
       {"WyqCreateObject", "Get_IID_TFullDataServerSTL", "Get_IID_TArrayDataServerSTL", "Get_IID_TMultiCommand"}) {
    lines.insert(lines.end(), {"Enter TWyqModule::GetHandle",
                               "Leave TWyqModule::GetHandle : return " + module,
                               "Enter TWyqModule::Bind : module = " + module + ", functionName = " + function,
                               "Enter TWyqModule::IsValid : module = " + module,
                               "Leave TWyqModule::IsValid : return " + valid,
                               "Leave TWyqModule::Bind : return " + Address(TWyqModule::Bind(handle, function))});
  }
  lines.insert(lines.end(), {"Enter TWyqModule::~TWyqModule",
                             "Enter TWyqModule::IsValid",
                             "Enter TWyqModule::IsValid : module = " + module,
                             "Leave TWyqModule::IsValid : return " + valid,
                             "Leave TWyqModule::IsValid : return " + valid,
                             "Leave TWyqModule::~TWyqModule"});
  return lines;
}

TEST(LoaderTracesTest, ReadingANestedServerTracesTheLoader) {
  const NestedServers nested;
  const std::vector<uint8_t> buffer = Serialize(nested.root);
  void* handle = nullptr;
  {
    TWyqModule library("kwztables.dll", false);
    handle = library.GetHandle();
  }
  ASSERT_NE(handle, nullptr);

  struct Case {
    const char* what;
    bool hidden;
    int32_t read;
    void* handle;
  };
  const Case cases[] = {{"the library found", false, 1, handle}, {"the library missing", true, -1, nullptr}};
  for (const Case& c : cases) {
    if (c.hidden) wyq::loader::HideLibraryForTests("kwztables.dll");
    wyq::SetErrorMode(4);
    IFullDataServer* back = NewMap();
    std::vector<std::string> lines;
    {
      suite::test::LogCapture log;
      EXPECT_EQ(UnserializeKwzbaseChecked(back, buffer.data(), buffer.size()), c.read) << c.what;
      for (const suite::test::LogLine& line : log.Lines("tessaly.vrd", "DEBUG")) lines.push_back(line.text);
    }
    wyq::loader::ClearHiddenForTests();
    EXPECT_EQ(wyq::SetErrorMode(0), 4u) << c.what;
    EXPECT_EQ(lines, ReadTraces(c.handle)) << c.what;
    back->Release();
  }
}

}  // namespace

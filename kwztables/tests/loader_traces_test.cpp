// Reading a nested server, the library loads itself by name and binds its
// factory and identifier functions, once for every nested block: the
// loader's scopes, traced at DEBUG on the report component's logger.
#include <sstream>
#include <string>
#include <vector>

#include "helpers.h"
#include "suite/log_capture.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "wyq/module.h"

using namespace kwztest;

namespace {

std::string Address(const void* pointer) {
  if (pointer == nullptr) return "Null";
  std::ostringstream out;
  out << pointer;
  return out.str();
}

// The exports a module of the library binds, with the functions they are.
struct Export {
  const char* name;
  void* function;
};
const Export kBound[] = {
    {"WyqCreateObject", reinterpret_cast<void*>(&WyqCreateObject)},
    {"Get_IID_TFullDataServerSTL", reinterpret_cast<void*>(&Get_IID_TFullDataServerSTL)},
    {"Get_IID_TArrayDataServerSTL", reinterpret_cast<void*>(&Get_IID_TArrayDataServerSTL)},
    {"Get_IID_TMultiCommand", reinterpret_cast<void*>(&Get_IID_TMultiCommand)},
};

// The lines of a module made for one nested block: the loading with the
// error boxes off, then the binding of the factory and the three identifier
// functions, each the library's own function when it loaded, null otherwise.
std::vector<std::string> LoadTraces(void* handle) {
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
  for (const Export& bound : kBound) {
    lines.insert(lines.end(), {"Enter TWyqModule::GetHandle",
                               "Leave TWyqModule::GetHandle : return " + module,
                               "Enter TWyqModule::Bind : module = " + module + ", functionName = " + bound.name,
                               "Enter TWyqModule::IsValid : module = " + module,
                               "Leave TWyqModule::IsValid : return " + valid,
                               "Leave TWyqModule::Bind : return " + Address(handle ? bound.function : nullptr)});
  }
  return lines;
}

// The lines of the end of such a module, which leaves the library loaded.
std::vector<std::string> EndTraces(void* handle) {
  const std::string valid = handle != nullptr ? "true" : "false";
  return {"Enter TWyqModule::~TWyqModule",
          "Enter TWyqModule::IsValid",
          "Enter TWyqModule::IsValid : module = " + Address(handle),
          "Leave TWyqModule::IsValid : return " + valid,
          "Leave TWyqModule::IsValid : return " + valid,
          "Leave TWyqModule::~TWyqModule"};
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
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

  // The buffer holds two nested blocks, one inside the other: the library is
  // loaded for each, the inner module ending before the outer one. Missing,
  // it is asked for once, and the read fails at the first nested block.
  struct Case {
    const char* what;
    bool hidden;
    int32_t read;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the library found", false, 1,
       Joined({LoadTraces(handle), LoadTraces(handle), EndTraces(handle), EndTraces(handle)})},
      {"the library missing", true, -1, Joined({LoadTraces(nullptr), EndTraces(nullptr)})},
  };
  for (const Case& c : cases) {
    if (c.hidden) wyq::loader::HideLibraryForTests("kwztables.dll");
    wyq::SetErrorMode(4);
    IFullDataServer* back = NewMap();
    std::vector<std::string> lines;
    {
      suite::test::LogCapture log;
      EXPECT_EQ(Unserialize(back, buffer), c.read) << c.what;
      for (const suite::test::LogLine& line : log.Lines("tessaly.vrd", "DEBUG")) lines.push_back(line.text);
    }
    wyq::loader::ClearHiddenForTests();
    EXPECT_EQ(wyq::SetErrorMode(0), 4u) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
    back->Release();
  }
}

}  // namespace

// Memory running out inside the library's calls: each is run with its first
// allocation failing, then its second, and so on until it runs whole. A
// server's operation then answers the last error kErrFailed with the server
// as it was, an export its failure value with nothing written or added, a
// factory null; or the call does what it does with memory to spare. Letting
// go of servers and groups of commands needs no memory: whatever fails, every
// object goes, once. Nothing is thrown, nothing leaks (AddressSanitizer's
// leak check at the program's end).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "helpers.h"
#include "suite/allocation_faults.h"

namespace {

using namespace kwztest;
using kwz::kErrFailed;
namespace allocations = suite::test::allocations;

TCle Path(std::initializer_list<TCle> parts) {
  TCle key;
  bool first = true;
  for (const TCle& part : parts) {
    if (first) {
      key = part;
      first = false;
    } else {
      key.Ajoute(part);
    }
  }
  return key;
}

// A map holding a text, a number, an array whose item 0 is a map, and an
// object of the host's: what every case starts from.
struct World {
  World() {
    root->Add(TCle("n"), TValeur(int32_t{7}));
    root->Add(TCle("texte"), TValeur("un texte assez long pour le tas"));
    inner->Add(TCle("x"), TValeur(int32_t{1}));
    inner->Add(TCle("y"), TValeur("y"));
    list->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
    list->PushBack(TCle(), TValeur(2.5));
    root->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
    auto* probe = new CountedProbe(&probesGone);
    root->Add(TCle("sonde"), TValeur(static_cast<IUnknown*>(probe)));
    probe->Release();
    filled->Add(TCle("a"), TValeur(int32_t{1}));
    buffer = Serialize(root);
    out.assign(buffer.size() + 1, 0xEE);
  }
  ~World() {
    inner->Release();
    list->Release();
    root->Release();
    target->Release();
    filled->Release();
    EXPECT_EQ(probesGone, 1);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // What a caller sees of it: the bytes of the map and of the target.
  std::string State() {
    std::string state;
    for (IFullDataServer* server : {root, target, filled}) {
      const std::vector<uint8_t> bytes = Serialize(server);
      state += std::string(bytes.begin(), bytes.end()) + "|" + std::to_string(LastError(server)) + "|";
    }
    return state;
  }

  int probesGone = 0;
  IFullDataServer* root = NewMap();
  IArrayDataServer* list = NewArray();
  IFullDataServer* inner = NewMap();
  IFullDataServer* target = NewMap();  // an import's
  IFullDataServer* filled = NewMap();  // an import's that holds an entry
  std::vector<uint8_t> buffer;         // the map written out
  std::vector<uint8_t> out;            // where it is written again
  // Keys through the array into the map it holds (made before any call: a
  // key's components take memory).
  const TCle toZ = Path({TCle("liste"), TCle(int32_t{0}), TCle("z")});
  const TCle toY = Path({TCle("liste"), TCle(int32_t{0}), TCle("y")});
};

// A call and the last error it leaves on the server that answers it; a
// call whose answer is its result gives that instead, and -1 for none.
struct Case {
  const char* what;
  std::function<int32_t(World&)> call;
  int32_t failed;  // what the call answers when memory runs out
};

int32_t ErrorOf(IReadOnlyDataServer* server) { return LastError(server); }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Add", [](World& w) {
         w.root->Add(TCle("nouvelle"), TValeur("une valeur assez longue pour le tas"));
         return ErrorOf(w.root);
       }, kErrFailed},
      {"Add through nested servers", [](World& w) {
         w.root->Add(w.toZ, TValeur(int32_t{3}));
         return ErrorOf(w.root);
       }, kErrFailed},
      {"PushBack", [](World& w) {
         w.list->PushBack(TCle(int32_t{5}), TValeur("poussée"));
         return ErrorOf(w.list);
       }, kErrFailed},
      {"InsertBefore", [](World& w) {
         w.list->InsertBefore(TCle(int32_t{0}), TValeur(int32_t{9}));
         return ErrorOf(w.list);
       }, kErrFailed},
      {"SetValue", [](World& w) {
         w.root->SetValue(TCle("texte"), TValeur("un autre texte"));
         return ErrorOf(w.root);
       }, kErrFailed},
      {"GetValue", [](World& w) {
         TValeur out;
         w.root->GetValue(w.toY, &out);
         return ErrorOf(w.root);
       }, kErrFailed},
      {"Exists", [](World& w) {
         bool out = false;
         w.root->Exists(w.toY, &out);
         return ErrorOf(w.root);
       }, kErrFailed},
      {"Remove", [](World& w) {
         w.root->Remove(TCle("n"));
         return ErrorOf(w.root);
       }, kErrFailed},
      {"Clear", [](World& w) {
         w.root->Clear();
         return ErrorOf(w.root);
       }, kErrFailed},
      {"UnserializeKwzbase", [](World& w) { return UnserializeKwzbase(w.target, w.buffer.data()); }, -1},
      {"UnserializeKwzbase into entries", [](World& w) { return UnserializeKwzbase(w.filled, w.buffer.data()); },
       -1},
      {"SerializeKwzbaseSize", [](World& w) { return SerializeKwzbaseSize(w.root); }, 0},
      {"SerializeKwzbase", [](World& w) {
         const int32_t written = SerializeKwzbase(w.root, kTag, w.out.data());
         const bool untouched = std::all_of(w.out.begin(), w.out.end(), [](uint8_t b) { return b == 0xEE; });
         if (written < 0) return untouched ? -1 : -2;
         return std::equal(w.buffer.begin(), w.buffer.end(), w.out.begin()) ? written : -3;
       }, -1},
      {"make_NewFullDataServer", [](World&) {
         auto* made = NewMap();
         if (made == nullptr) return 0;
         made->Release();
         return 1;
       }, 0},
      {"make_NewMultiCommand", [](World&) {
         auto* made = Make<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand);
         if (made == nullptr) return 0;
         made->Release();
         return 1;
       }, 0},
  };
  return cases;
}

TEST(KwzMemoryTest, EveryCallAnswersItsFailureAndLeavesTheServersAsTheyWere) {
  long failures = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    int32_t answer = 0;
    std::string after;
    {
      World w;
      answer = c.call(w);
      after = w.State();
    }
    for (long n = 1;; ++n) {
      World w;
      const std::string before = w.State();
      allocations::FailAt(n);
      const int32_t code = c.call(w);
      const bool failed = allocations::Disarm();
      if (!failed) {
        EXPECT_EQ(code, answer) << "no allocation failed at " << n;
        break;
      }
      if (code == c.failed && answer != c.failed) {
        ++failures;
        EXPECT_EQ(w.State(), before) << "allocation " << n;
      } else {
        EXPECT_EQ(code, answer) << "allocation " << n;
        EXPECT_EQ(w.State(), after) << "allocation " << n;
      }
      if (HasFailure()) return;
      ASSERT_LT(n, 100000) << "the call never ran whole";
    }
  }
  EXPECT_GT(failures, 20);
}

// Servers nested deep, each holding an object of the host's, and groups of
// commands nested deep, each holding a level command: let go of while memory
// runs out at any allocation, every object goes once.
TEST(KwzMemoryTest, LettingGoNeedsNoMemory) {
  constexpr int kDepth = 300;
  for (long n = 1;; ++n) {
    int gone = 0;
    IFullDataServer* top = NewMap();
    IFullDataServer* at = top;
    auto* group = Make<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand);
    IMultiCommand* inGroup = group;
    for (int level = 0; level < kDepth; ++level) {
      auto* probe = new CountedProbe(&gone);
      at->Add(TCle("sonde"), TValeur(static_cast<IUnknown*>(probe)));
      probe->Release();
      IFullDataServer* below = NewMap();
      at->Add(TCle("sous"), TValeur(static_cast<IUnknown*>(below)));
      below->CollectLevelCommands(inGroup, 0, false);
      auto* inner = Make<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand);
      inGroup->Add(inner);
      inner->Release();
      inGroup = inner;
      below->Release();
      at = below;
    }
    allocations::FailAt(n);
    group->Release();
    top->Release();
    const bool failed = allocations::Disarm();
    ASSERT_EQ(gone, kDepth) << "allocation " << n;
    if (!failed) break;
  }
}

}  // namespace

// What reading a buffer does to the server it reads into, whatever that
// server holds and allows: what adding each entry gives, or, for a buffer
// that fails anywhere (even after entries were taken, or deep in a nested
// server), nothing at all.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

// "a" -> 1, "b" -> "texte", "c" -> [1, {"x" -> 3}], "d" -> 4.
IFullDataServer* Source() {
  IFullDataServer* map = NewMap();
  map->Add(TCle("a"), TValeur(int32_t{1}));
  map->Add(TCle("b"), TValeur("texte"));
  IArrayDataServer* list = NewArray();
  IFullDataServer* inner = NewMap();
  inner->Add(TCle("x"), TValeur(int32_t{3}));
  list->PushBack(TCle(), TValeur(int32_t{1}));
  list->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
  map->Add(TCle("c"), TValeur(static_cast<IUnknown*>(list)));
  map->Add(TCle("d"), TValeur(int32_t{4}));
  inner->Release();
  list->Release();
  return map;
}

struct Target {
  const char* what;
  std::function<IFullDataServer*()> make;
};

// Empty servers of either class (read in place), one holding an entry whose
// key the buffer holds too, one that allows no new entry; each with a last
// error of its own.
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"empty map", [] {
         IFullDataServer* map = NewMap();
         TValeur none;
         map->GetValue(TCle("absent"), &none);  // last error 2
         return map;
       }},
      {"empty array", [] {
         IFullDataServer* array = NewArray();
         TValeur none;
         array->GetValue(TCle(int32_t{5}), &none);  // last error 3
         return static_cast<IFullDataServer*>(array);
       }},
      {"map holding a", [] {
         IFullDataServer* map = NewMap();
         map->Add(TCle("a"), TValeur("before"));
         map->Add(TCle("z"), TValeur(int32_t{26}));
         return map;
       }},
      {"array of level 1", [] { return Make<IFullDataServer>(make_NewArrayDataServer, IID_IModifyDataServer); }},
  };
  return targets;
}

// Adds the source's entries one by one, as a read of its buffer does.
void AddEach(IReadOnlyDataServer* source, IFullDataServer* target) {
  EachEntry(source, [target](const TCle& key, const TValeur& value) { target->Add(key, value); });
}

TEST(UnserializeTargetTest, ReadGivesWhatAddingEachEntryGives) {
  IFullDataServer* source = Source();
  const std::vector<uint8_t> buffer = Serialize(source);
  for (const Target& t : Targets()) {
    IFullDataServer* read = t.make();
    IFullDataServer* added = t.make();
    EXPECT_EQ(UnserializeKwzbaseChecked(read, buffer.data(), buffer.size()), 4) << t.what;
    AddEach(source, added);
    EXPECT_EQ(LastError(read), LastError(added)) << t.what;  // before writing them, which walks them
    EXPECT_EQ(Serialize(read), Serialize(added)) << t.what;
    read->Release();
    added->Release();
  }
  source->Release();
}

TEST(UnserializeTargetTest, FailedReadLeavesTargetAsItWas) {
  IFullDataServer* source = Source();
  const std::vector<uint8_t> valid = Serialize(source);
  source->Release();
  const auto find = [&](std::vector<uint8_t> bytes) {
    return static_cast<size_t>(std::search(valid.begin(), valid.end(), bytes.begin(), bytes.end()) - valid.begin());
  };
  // The nested map's only value: code 3 and the long 3, after its key "x".
  const size_t innerCode = find({0x02, 0x01, 0x00, 'x', 0x03, 0x00}) + 4;
  ASSERT_LT(innerCode, valid.size());

  struct Failing {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Failing> failing = {{"last entry cut short", {valid.begin(), valid.end() - 1}},
                                  {"unknown code in a nested map", valid},
                                  {"one entry more promised", valid}};
  failing[1].bytes[innerCode] = 0x7F;
  failing[2].bytes[48] = 5;

  for (const Target& t : Targets()) {
    for (const Failing& f : failing) {
      const std::string what = std::string(t.what) + ", " + f.what;
      IFullDataServer* target = t.make();
      // Its content as written from a twin: writing walks a server, which sets its last error.
      IFullDataServer* twin = t.make();
      const std::vector<uint8_t> before = Serialize(twin);
      twin->Release();
      const int32_t error = LastError(target);
      EXPECT_EQ(UnserializeKwzbaseChecked(target, f.bytes.data(), f.bytes.size()), -1) << what;
      EXPECT_EQ(LastError(target), error) << what;
      EXPECT_EQ(Serialize(target), before) << what;
      // The server still works: it takes the valid buffer as it would have.
      IFullDataServer* fresh = t.make();
      UnserializeKwzbaseChecked(fresh, valid.data(), valid.size());
      EXPECT_EQ(UnserializeKwzbaseChecked(target, valid.data(), valid.size()), 4) << what;
      EXPECT_EQ(Serialize(target), Serialize(fresh)) << what;
      fresh->Release();
      target->Release();
    }
  }
}

}  // namespace

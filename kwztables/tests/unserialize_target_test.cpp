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
    EXPECT_EQ(Unserialize(read, buffer), 4) << t.what;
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
  // The nested list's class identifier, after its key "c" and code 12.
  const size_t listClass = find({0x02, 0x01, 0x00, 'c', 0x0C, 0x00}) + 6;
  ASSERT_LT(innerCode, valid.size());
  ASSERT_LT(listClass, valid.size());

  struct Failing {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Failing> failing = {{"unknown code in a nested map", valid},
                                  {"a nested server of no class the library makes", valid},
                                  {"negative count of the nested list", valid}};
  failing[0].bytes[innerCode] = 0x7F;
  failing[1].bytes[listClass] ^= 0xFF;
  failing[2].bytes[listClass + 35] = 0x80;

  for (const Target& t : Targets()) {
    for (const Failing& f : failing) {
      const std::string what = std::string(t.what) + ", " + f.what;
      IFullDataServer* target = t.make();
      // Its content as written from a twin: writing walks a server, which sets its last error.
      IFullDataServer* twin = t.make();
      const std::vector<uint8_t> before = Serialize(twin);
      twin->Release();
      const int32_t error = LastError(target);
      EXPECT_EQ(Unserialize(target, f.bytes), -1) << what;
      EXPECT_EQ(LastError(target), error) << what;
      EXPECT_EQ(Serialize(target), before) << what;
      // The server still works: it takes the valid buffer as it would have.
      IFullDataServer* fresh = t.make();
      Unserialize(fresh, valid);
      EXPECT_EQ(Unserialize(target, valid), 4) << what;
      EXPECT_EQ(Serialize(target), Serialize(fresh)) << what;
      fresh->Release();
      target->Release();
    }
  }
}

// The long values of an array's entries, -1 for any other value.
std::vector<int32_t> Longs(IReadOnlyDataServer* array) {
  std::vector<int32_t> longs;
  EachEntry(array, [&](const TCle&, const TValeur& value) {
    int32_t n = 0;
    longs.push_back(value.GetLong(&n) == 0 ? n : -1);
  });
  return longs;
}

// An array takes a buffer's entries at its end, in order, whatever it holds:
// no entry goes into a server it holds, though the entries' keys are the
// indexes that server sits at.
TEST(UnserializeTargetTest, AnArrayAppendsTheEntriesInOrder) {
  IArrayDataServer* source = NewArray();
  for (int32_t n : {10, 20, 30}) source->PushBack(TCle(), TValeur(n));
  const std::vector<uint8_t> buffer = Serialize(source);
  source->Release();

  IArrayDataServer* target = NewArray();
  IArrayDataServer* nested = NewArray();
  target->PushBack(TCle(), TValeur(static_cast<IUnknown*>(nested)));
  target->PushBack(TCle(1), TValeur(static_cast<IUnknown*>(nested)));  // key 0 would name `nested`
  EXPECT_EQ(Unserialize(target, buffer), 3);
  EXPECT_EQ(Longs(target), (std::vector<int32_t>{-1, -1, 10, 20, 30}));
  EXPECT_EQ(Count(nested), 0);
  nested->Release();
  target->Release();
}

// A map keeps what it holds under a key the buffer holds too, a nested server
// as any other value: nothing goes into that server.
TEST(UnserializeTargetTest, AMapKeepsItsEntriesNestedServersIncluded) {
  IFullDataServer* source = NewMap();
  source->Add(TCle("a"), TValeur(int32_t{1}));
  source->Add(TCle("b"), TValeur(int32_t{2}));
  const std::vector<uint8_t> buffer = Serialize(source);
  source->Release();

  IFullDataServer* target = NewMap();
  IFullDataServer* nested = NewMap();
  target->Add(TCle("a"), TValeur(static_cast<IUnknown*>(nested)));
  EXPECT_EQ(Unserialize(target, buffer), 2);
  EXPECT_EQ(Count(target), 2);
  EXPECT_EQ(LongAt(target, TCle("b")), 2);
  EXPECT_EQ(Count(nested), 0);
  nested->Release();
  target->Release();
}

// A nested array written by another writer, every entry under key 0, the
// first a server: the entries come back in order, all in that array.
TEST(UnserializeTargetTest, ANestedArrayTakesItsEntriesWhateverTheirKeys) {
  IFullDataServer* source = NewMap();
  IArrayDataServer* list = NewArray();
  IArrayDataServer* inner = NewArray();
  list->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
  list->PushBack(TCle(1), TValeur(int32_t{7}));  // key 0 would name the inner array
  source->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
  inner->Release();
  list->Release();
  std::vector<uint8_t> buffer = Serialize(source);
  source->Release();
  // The second entry of the list, after the empty inner block: key type 1 and index 1.
  const std::vector<uint8_t> secondEntry = {0x01, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x07};
  const auto at = std::search(buffer.begin(), buffer.end(), secondEntry.begin(), secondEntry.end());
  ASSERT_NE(at, buffer.end());
  at[1] = 0x00;  // index 0, where the inner array sits

  IFullDataServer* back = NewMap();
  EXPECT_EQ(Unserialize(back, buffer), 1);
  TValeur value;
  back->GetValue(TCle("liste"), &value);
  IUnknown* listBack = nullptr;
  ASSERT_EQ(value.GetInterface(&listBack), 0);
  const auto listServer = Query<IReadOnlyDataServer>(listBack, IID_IReadOnlyDataServer);
  EXPECT_EQ(Longs(listServer.get()), (std::vector<int32_t>{-1, 7}));
  TCle innerKey("liste");
  innerKey.Ajoute(TCle(0));
  back->GetValue(innerKey, &value);
  IUnknown* innerList = nullptr;
  ASSERT_EQ(value.GetInterface(&innerList), 0);
  const auto innerServer = Query<IReadOnlyDataServer>(innerList, IID_IReadOnlyDataServer);
  EXPECT_EQ(Count(innerServer.get()), 0);
  back->Release();
}

}  // namespace

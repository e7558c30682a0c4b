#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "helpers.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"

using namespace kwztest;
using namespace kwz;

namespace {

std::vector<uint8_t> GuidBytes(const GUID& g) {
  const uint8_t* d = g.Data4;
  return {uint8_t(g.Data1), uint8_t(g.Data1 >> 8), uint8_t(g.Data1 >> 16), uint8_t(g.Data1 >> 24),
          uint8_t(g.Data2), uint8_t(g.Data2 >> 8), uint8_t(g.Data3), uint8_t(g.Data3 >> 8),
          d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

TEST(SerializationTest, GoldenBytes) {
  // The buffer asked for is 16 + 36 + 1 bytes: the writer fills all but the last.
  IArrayDataServer* empty = NewArray();
  EXPECT_EQ(SerializeKwzbaseSize(empty), 53);
  std::vector<uint8_t> expected = GuidBytes(kTag);
  for (const GUID* g : {&CLSID_TArrayDataServerSTL, &IID_IArrayDataServer}) {
    const auto b = GuidBytes(*g);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  expected.insert(expected.end(), {0, 0, 0, 0});
  std::vector<uint8_t> whole(53, 0xEE);
  EXPECT_EQ(SerializeKwzbase(empty, kTag, whole.data()), 52);
  expected.push_back(0xEE);
  EXPECT_EQ(whole, expected);
  empty->Release();

  IFullDataServer* map = NewMap();
  map->Add(TCle("A"), TValeur(int32_t{7}));
  const std::vector<uint8_t> buffer = Serialize(map);
  ASSERT_EQ(buffer.size(), 16u + 36u + 10u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 16, buffer.begin() + 32), GuidBytes(CLSID_TFullDataServerSTL));
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 48, buffer.begin() + 52), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 52, buffer.end()),
            (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x41, 0x03, 0x00, 0x07, 0x00, 0x00, 0x00}));

  IFullDataServer* target = NewMap();
  EXPECT_EQ(UnserializeKwzbase(target, const_cast<uint8_t*>(buffer.data())), 1);
  EXPECT_EQ(LongAt(target, TCle("A")), 7);
  target->Release();
  auto* modifyOnly = Make<IFullDataServer>(make_NewArrayDataServer, IID_IModifyDataServer);
  EXPECT_EQ(UnserializeKwzbase(modifyOnly, const_cast<uint8_t*>(buffer.data())), 1);
  EXPECT_EQ(Count(modifyOnly), 0);
  modifyOnly->Release();
  map->Release();
}

// A tree with every value code that travels, nested two levels deep.
IFullDataServer* RichTree() {
  IFullDataServer* root = NewMap();
  root->Add(TCle(1), TValeur(int16_t{-5}));
  root->Add(TCle(2), TValeur(uint16_t{65000}));
  root->Add(TCle(3), TValeur(int32_t{-123456}));
  root->Add(TCle(4), TValeur(uint32_t{4000000000u}));
  root->Add(TCle(5), TValeur(0.1f));
  root->Add(TCle(6), TValeur(3.25));
  root->Add(TCle(7), TValeur(1.0L / 3));
  root->Add(TCle("texte"), TValeur("Société générale"));
  root->Add(TCle("bloc"), TValeur("\x00\x01\x02", 3));
  root->Add(TCle("vide"), TValeur());
  IArrayDataServer* list = NewArray();
  IFullDataServer* inner = NewMap();
  inner->Add(TCle("deep"), TValeur(int32_t{42}));
  list->PushBack(TCle(), TValeur(static_cast<IUnknown*>(inner)));
  list->PushBack(TCle(1), TValeur("second"));  // key 0 would name the inner map
  root->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
  inner->Release();
  list->Release();
  return root;
}

TEST(SerializationTest, RoundTripWithNestingAndEveryCode) {
  IFullDataServer* root = RichTree();
  std::vector<uint8_t> buffer = Serialize(root);
  IFullDataServer* back = NewMap();
  EXPECT_EQ(Unserialize(back, buffer), Count(root));
  EXPECT_EQ(Serialize(back), buffer);

  TValeur v;
  float f = 0;
  back->GetValue(TCle(5), &v);
  v.GetFloat(&f);
  EXPECT_EQ(f, 0.1f);
  double d = 0;
  v.GetDouble(&d);

  TCle deep("liste");
  deep.Ajoute(TCle(0)).Ajoute(TCle("deep"));
  EXPECT_EQ(LongAt(back, deep), 42);
  // The nested servers come back at full level.
  TCle item("liste");
  item.Ajoute(TCle(0));
  back->Add(item, TValeur(int32_t{1}));
  back->GetValue(item, &v);
  IUnknown* nestedMap = nullptr;
  ASSERT_EQ(v.GetInterface(&nestedMap), 0);
  EXPECT_TRUE(Answers(nestedMap, IID_IFullDataServer));
  back->Release();
  root->Release();
}

// One value of every code that travels, and each kind of content empty and
// not: the size given is what the writer writes, not a byte more, and the
// value reads back with its code and content, alone in a map or an array.
TEST(SerializationTest, EveryCodeKeepsTypeAndContentSizeIsWhatIsWritten) {
  struct Case {
    const char* what;
    TValeur value;
  };
  const char bytes[] = "\x00\x01\xFF";
  IFullDataServer* emptyMap = NewMap();
  IArrayDataServer* emptyArray = NewArray();
  IFullDataServer* fullMap = NewMap();
  fullMap->Add(TCle("k"), TValeur(static_cast<const void*>(bytes), 0));
  IArrayDataServer* fullArray = NewArray();
  fullArray->PushBack(TCle(), TValeur(""));
  fullArray->PushBack(TCle(), TValeur(static_cast<IUnknown*>(fullMap)));
  const Case cases[] = {
      {"empty value", TValeur()},
      {"short", TValeur(int16_t{-2})},
      {"unsigned short", TValeur(uint16_t{65535})},
      {"long", TValeur(int32_t{-7})},
      {"unsigned long", TValeur(uint32_t{4000000000u})},
      {"float", TValeur(0.5f)},
      {"double", TValeur(-0.25)},
      {"extended real", TValeur(1.0L / 3)},
      {"empty text", TValeur("")},
      {"text", TValeur("Société")},
      {"empty block", TValeur(static_cast<const void*>(bytes), 0)},
      {"empty block, no address", TValeur(static_cast<const void*>(nullptr), 0)},
      {"one-byte block", TValeur(static_cast<const void*>(bytes), 1)},
      {"block", TValeur(static_cast<const void*>(bytes), 3)},
      {"empty map", TValeur(static_cast<IUnknown*>(emptyMap))},
      {"empty array", TValeur(static_cast<IUnknown*>(emptyArray))},
      {"map holding an empty block", TValeur(static_cast<IUnknown*>(fullMap))},
      {"array holding a text and a map", TValeur(static_cast<IUnknown*>(fullArray))},
  };
  emptyMap->Release();
  emptyArray->Release();
  fullMap->Release();
  fullArray->Release();
  for (const Case& c : cases) {
    for (const bool inArray : {false, true}) {
      const std::string what = std::string(c.what) + (inArray ? " in an array" : " in a map");
      IFullDataServer* server = inArray ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
      server->Add(TCle("cle"), c.value);
      const int32_t size = SerializeKwzbaseSize(server);
      ASSERT_GT(size, 0) << what;
      std::vector<uint8_t> buffer(static_cast<size_t>(size) + 8, 0xEE);
      EXPECT_EQ(SerializeKwzbase(server, kTag, buffer.data()), size - 1) << what;
      EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + size - 1, buffer.end()), std::vector<uint8_t>(9, 0xEE)) << what;
      buffer.resize(static_cast<size_t>(size));  // the buffer as asked for, its last byte unwritten
      const TCle at = inArray ? TCle(int32_t{0}) : TCle("cle");

      IFullDataServer* back = inArray ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
      ASSERT_EQ(Unserialize(back, buffer), 1) << what;
      buffer.pop_back();  // what was written
      TValeur before, after;
      server->GetValue(at, &before);
      back->GetValue(at, &after);
      EXPECT_EQ(after.GetType(), c.value.GetType()) << what;
      uint32_t lengthBefore = 99, lengthAfter = 99;
      before.GetLength(&lengthBefore);
      after.GetLength(&lengthAfter);
      EXPECT_EQ(lengthAfter, lengthBefore) << what;
      if (c.value.GetType() == TValeur::kPointeur) {
        // Travels as a block of length 0; the address stays behind.
        EXPECT_EQ(std::vector<uint8_t>(buffer.end() - 4, buffer.end()), (std::vector<uint8_t>{0x0A, 0, 0, 0})) << what;
        void* pointer = &after;
        after.GetPointer(&pointer);
        EXPECT_EQ(pointer, nullptr) << what;
      } else {
        EXPECT_EQ(TexteValeur(after), TexteValeur(before)) << what;
      }
      EXPECT_EQ(Serialize(back), buffer) << what;
      back->Release();
      server->Release();
    }
  }
}

// Values as earlier writers put them read as they always did: a raw pointer
// written as its code alone and an owned array are empty values, a block of
// length 0 a raw pointer to nothing.
TEST(SerializationTest, EarlierWritersValuesReadAsBefore) {
  struct Case {
    std::vector<uint8_t> value;  // code and payload
    int32_t code;
  };
  const Case cases[] = {
      {{0x0B, 0x00}, TValeur::kVide},
      {{0x09, 0x00}, TValeur::kVide},
      {{0x0A, 0x00, 0x00, 0x00}, TValeur::kPointeur},
      {{0x0A, 0x00, 0x02, 0x00, 0xAB, 0xCD}, TValeur::kBloc},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> buffer = GuidBytes(kTag);
    for (const GUID* g : {&CLSID_TFullDataServerSTL, &IID_IFullDataServer}) {
      const auto b = GuidBytes(*g);
      buffer.insert(buffer.end(), b.begin(), b.end());
    }
    buffer.insert(buffer.end(), {1, 0, 0, 0, 0x02, 0x01, 0x00, 'p'});
    buffer.insert(buffer.end(), c.value.begin(), c.value.end());
    IFullDataServer* back = NewMap();
    ASSERT_EQ(Unserialize(back, buffer), 1) << c.code;
    TValeur v;
    back->GetValue(TCle("p"), &v);
    EXPECT_EQ(v.GetType(), c.code);
    void* pointer = &v;
    uint32_t length = 99;
    v.GetPointer(&pointer);
    v.GetLength(&length);
    EXPECT_EQ(pointer == nullptr, c.code != TValeur::kBloc) << c.code;
    EXPECT_EQ(length, c.code == TValeur::kBloc ? 2u : 0u) << c.code;
    back->Release();
  }
}

// Entries as small as the format allows: a text key of 0 or 1 character and
// a value without payload take 5 or 6 bytes.
TEST(SerializationTest, SmallestEntriesOfEveryKeyTypeAndCode) {
  const TCle keys[] = {TCle(), TCle(int32_t{3}), TCle(""), TCle("a")};
  const char byte = 'z';
  IArrayDataServer* emptyArray = NewArray();
  const TValeur values[] = {TValeur(),
                            TValeur(int16_t{1}),
                            TValeur(uint16_t{2}),
                            TValeur(int32_t{3}),
                            TValeur(uint32_t{4}),
                            TValeur(5.0f),
                            TValeur(6.0),
                            TValeur(7.0L),
                            TValeur(""),
                            TValeur(static_cast<const void*>(&byte), 1),
                            TValeur(static_cast<const void*>(&byte), 0),
                            TValeur(static_cast<IUnknown*>(emptyArray))};
  emptyArray->Release();
  for (const TCle& key : keys) {
    for (const TValeur& value : values) {
      for (const bool twoEntries : {false, true}) {
        IFullDataServer* map = NewMap();
        map->Add(key, value);
        if (twoEntries) map->Add(TCle("b"), TValeur());
        std::vector<uint8_t> buffer = Serialize(map);
        const int32_t expected = Count(map);
        // Code 9 has no constructor: the code-0 entry rewritten as code 9 (no payload either).
        std::vector<uint8_t> code9 = buffer;
        const bool rewritable = value.GetType() == TValeur::kVide && !twoEntries;
        if (rewritable) code9[code9.size() - 2] = TValeur::kTableau;
        for (const std::vector<uint8_t>* input : {&buffer, &code9}) {
          if (input == &code9 && !rewritable) continue;
          const std::string what = "key type " + std::to_string(key.GetType()) + ", code " +
                                   std::to_string(input == &code9 ? 9 : value.GetType()) +
                                   (twoEntries ? ", two entries" : "");
          IFullDataServer* back = NewMap();
          EXPECT_EQ(Unserialize(back, *input), expected) << what;
          // What travels comes back as it was (code 9 as an empty value, an
          // empty key as the long key 0, as the format says).
          if (key.GetType() != TCle::kVide && input == &buffer) {
            EXPECT_EQ(Serialize(back), buffer) << what;
          } else {
            EXPECT_EQ(Count(back), expected) << what;
          }
          back->Release();
        }
        map->Release();
      }
    }
  }
}

TEST(SerializationTest, HugeCountsAreTheReadersOwnFailure) {
  IFullDataServer* map = NewMap();
  map->Add(TCle("a"), TValeur(int32_t{1}));
  std::vector<uint8_t> buffer = Serialize(map);
  map->Release();
  // Count 0x7FFFFFFF, then an entry with an unknown value code.
  buffer[48] = 0xFF, buffer[49] = 0xFF, buffer[50] = 0xFF, buffer[51] = 0x7F;
  buffer[56] = 0x7F;
  IFullDataServer* target = NewMap();
  EXPECT_EQ(Unserialize(target, buffer), -1);
  EXPECT_EQ(Count(target), 0);
  target->Release();
}

// What the format cannot carry is refused by both the size and the writer,
// at the top or anywhere below, and the caller's buffer stays untouched.
TEST(SerializationTest, TooLongTextsAndEndlessNestingRefusedByMeasureAndWrite) {
  const std::string longest(32767, 'a'), tooLong(32768, 'a');
  IFullDataServer* fits = NewMap();
  fits->Add(TCle(longest.c_str()), TValeur(longest.c_str()));
  EXPECT_EQ(SerializeKwzbaseSize(fits), 16 + 36 + (1 + 2 + 32767) + (2 + 2 + 32767) + 1);
  fits->Release();

  struct Case {
    const char* what;
    IFullDataServer* (*make)();
  };
  const Case cases[] = {
      {"long text value", [] {
         IFullDataServer* map = NewMap();
         map->Add(TCle("long"), TValeur(std::string(32768, 'a').c_str()));
         return map;
       }},
      {"long text key", [] {
         IFullDataServer* map = NewMap();
         map->Add(TCle(std::string(32768, 'k').c_str()), TValeur(int32_t{1}));
         return map;
       }},
      {"long block in a nested array", [] {
         IFullDataServer* map = NewMap();
         IArrayDataServer* list = NewArray();
         const std::vector<char> block(40000, 'b');
         list->PushBack(TCle(), TValeur(int32_t{1}));
         list->PushBack(TCle(), TValeur(block.data(), static_cast<uint32_t>(block.size())));
         map->Add(TCle("a"), TValeur(int32_t{1}));
         map->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
         list->Release();
         return map;
       }},
      {"server holding itself", [] {
         IFullDataServer* map = NewMap();
         map->Add(TCle("moi"), TValeur(static_cast<IUnknown*>(map)));
         return map;
       }},
  };
  for (const Case& c : cases) {
    IFullDataServer* map = c.make();
    EXPECT_EQ(SerializeKwzbaseSize(map), 0) << c.what;
    std::vector<uint8_t> buffer(64, 0xEE);
    EXPECT_EQ(SerializeKwzbase(map, kTag, buffer.data()), -1) << c.what;
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xEE)) << c.what;
    map->Remove(TCle("moi"));  // lets the server holding itself go
    map->Release();
  }
}

// The library's servers, read in place, write what any server gives through
// its walk, entry for entry, whatever their size; what is not a data server
// travels as an empty value.
TEST(SerializationTest, LibraryServersWriteWhatTheirWalkGivesWhateverTheirSize) {
  int destroyed = 0;
  auto* notAServer = new CountedProbe(&destroyed);
  for (const int size : {0, 1, 7, 8, 9, 16, 17, 300}) {
    IFullDataServer* map = NewMap();
    IArrayDataServer* array = NewArray();
    for (int i = 0; i < size; ++i) {
      TValeur value(int32_t{i});
      if (i % 5 == 1) {
        value = TValeur(std::string(static_cast<size_t>(i * 37 % 300), static_cast<char>('a' + i % 26)).c_str());
      } else if (i % 5 == 2) {
        IArrayDataServer* nested = NewArray();
        nested->PushBack(TCle(), TValeur(i * 0.5));
        nested->PushBack(TCle(), TValeur("libellé"));
        value = TValeur(static_cast<IUnknown*>(nested));
        nested->Release();
      } else if (i % 5 == 3) {
        value = TValeur(static_cast<IUnknown*>(notAServer));
      }
      const std::string key = "cle-" + std::to_string(1000 + i);
      map->Add(TCle(key.c_str()), value);
      array->PushBack(TCle(), value);
    }
    for (IReadOnlyDataServer* server : {static_cast<IReadOnlyDataServer*>(map), static_cast<IReadOnlyDataServer*>(array)}) {
      const std::string what = std::to_string(size) + (server == map ? " map entries" : " array entries");
      auto* walked = new CallersServer(server);
      const std::vector<uint8_t> bytes = Serialize(server);
      EXPECT_EQ(Serialize(walked), bytes) << what;
      walked->Release();

      IFullDataServer* back = server == map ? NewMap() : static_cast<IFullDataServer*>(NewArray());
      EXPECT_EQ(Unserialize(back, bytes), size) << what;
      int emptied = 0;
      for (int i = 0; i < size; ++i) {
        const std::string key = "cle-" + std::to_string(1000 + i);
        const TCle at = server == map ? TCle(key.c_str()) : TCle(i);
        TValeur before, after;
        server->GetValue(at, &before);
        back->GetValue(at, &after);
        if (i % 5 == 3) {
          emptied += after.GetType() == TValeur::kVide;
        } else {
          EXPECT_EQ(TexteValeur(after), TexteValeur(before)) << what << ", entry " << i;
        }
      }
      EXPECT_EQ(emptied, (size + 1) / 5) << what;
      EXPECT_EQ(Serialize(back), bytes) << what;
      back->Release();
    }
    map->Release();
    array->Release();
  }
  notAServer->Release();
  EXPECT_EQ(destroyed, 1);
}

// However a map is changed (adds in any order, removals, clearing, reading
// buffers into it), writing it gives its entries in key order, as its walk does.
TEST(SerializationTest, AMapChangedInAnyOrderIsWrittenInKeyOrder) {
  IFullDataServer* source = NewMap();
  for (const char* key : {"b", "d", "m", "x"}) source->Add(TCle(key), TValeur(key));
  const std::vector<uint8_t> few = Serialize(source);
  source->Release();

  IFullDataServer* map = NewMap();
  auto* walked = new CallersServer(map);
  std::mt19937 random(99);
  const auto key = [&]() -> TCle {
    const uint32_t n = random() % 40;
    if (n < 8) return TCle(static_cast<int32_t>(n) - 4);
    return TCle(std::string(1, static_cast<char>('a' + n % 26)).append(n / 26, 'z').c_str());
  };
  for (int step = 0; step < 1500; ++step) {
    const uint32_t what = random() % 100;
    if (what < 55) {
      map->Add(key(), TValeur(static_cast<int32_t>(step)));
    } else if (what < 90) {
      map->Remove(key());
    } else if (what < 97) {
      Unserialize(map, few);
    } else {
      map->Clear();
    }
    ASSERT_EQ(Serialize(map), Serialize(walked)) << "step " << step;
  }
  walked->Release();
  map->Release();
}

// A nested block names the class and interface the library's factory makes
// its server from: every pair that gives a data server reads, at that
// server's access level (a server below the full level takes no entry);
// any other pair refuses the buffer.
TEST(SerializationTest, EveryServerTheFactoryMakesIsReadAtItsLevel) {
  const GUID unknownClass = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  struct Case {
    const char* what;
    const GUID* classId;
    const GUID* interfaceId;
    bool read;
    int32_t count;          // entries the nested server took
    int32_t setValueError;  // SetValue at index 0 afterwards: the level shows
  };
  const Case cases[] = {
      {"array, read only", &CLSID_TArrayDataServerSTL, &IID_IReadOnlyDataServer, true, 0, kErrAccess},
      {"array, modify", &CLSID_TArrayDataServerSTL, &IID_IModifyDataServer, true, 0, kErrOutOfRange},
      {"array, array", &CLSID_TArrayDataServerSTL, &IID_IArrayDataServer, true, 1, kOk},
      {"map, read only", &CLSID_TFullDataServerSTL, &IID_IReadOnlyDataServer, true, 1, kOk},
      {"map, modify", &CLSID_TFullDataServerSTL, &IID_IModifyDataServer, true, 1, kOk},
      {"map, full", &CLSID_TFullDataServerSTL, &IID_IFullDataServer, true, 1, kOk},
      {"array, full", &CLSID_TArrayDataServerSTL, &IID_IFullDataServer, false, 0, 0},
      {"map, array", &CLSID_TFullDataServerSTL, &IID_IArrayDataServer, false, 0, 0},
      {"composite command", &CLSID_TMultiCommand, &IID_IMultiCommand, false, 0, 0},
      {"composite command as a command", &CLSID_TMultiCommand, &IID_ICommand, false, 0, 0},
      {"unknown class", &unknownClass, &IID_IFullDataServer, false, 0, 0},
  };
  for (const Case& c : cases) {
    // "n" -> a nested block of the case's identifiers holding 0 -> long 5.
    std::vector<uint8_t> buffer;
    const auto add = [&buffer](const std::vector<uint8_t>& bytes) { buffer.insert(buffer.end(), bytes.begin(), bytes.end()); };
    add(GuidBytes(kTag));
    add(GuidBytes(CLSID_TFullDataServerSTL));
    add(GuidBytes(IID_IFullDataServer));
    add({1, 0, 0, 0, 0x02, 0x01, 0x00, 'n', 0x0C, 0x00});
    add(GuidBytes(*c.classId));
    add(GuidBytes(*c.interfaceId));
    add({1, 0, 0, 0, 0x01, 0, 0, 0, 0, 0x03, 0x00, 5, 0, 0, 0});
    IFullDataServer* back = NewMap();
    const int32_t read = Unserialize(back, buffer);
    EXPECT_EQ(read, c.read ? 1 : -1) << c.what;
    if (c.read) {
      const auto nested = NestedAt(back, TCle("n"));
      ASSERT_TRUE(nested) << c.what;
      GUID classId{};
      nested->GetClassID(&classId);
      EXPECT_EQ(classId, *c.classId) << c.what;
      EXPECT_EQ(Count(nested.get()), c.count) << c.what;
      nested->SetValue(TCle(0), TValeur(int32_t{6}));
      EXPECT_EQ(LastError(nested.get()), c.setValueError) << c.what;
    } else {
      EXPECT_EQ(Count(back), 0) << c.what;
    }
    back->Release();
  }
}

// The positions a walk through the interface hands out: its first, each
// next, its end.
std::vector<int32_t> Positions(IReadOnlyDataServer* s) {
  int32_t position = 0, end = 0;
  s->GetFirstPos(&position);
  s->GetEndPos(&end);
  std::vector<int32_t> positions{position};
  while (position != end) {
    s->NextPos(&position);
    positions.push_back(position);
  }
  positions.push_back(end);
  return positions;
}

// What a walk left on a server, read without moving it: the last error, then
// at each of the positions the entry and the error that GetAt gives.
std::vector<std::string> WalkState(IReadOnlyDataServer* s, const std::vector<int32_t>& positions) {
  std::vector<std::string> state{std::to_string(LastError(s))};
  for (int32_t position : positions) {
    TCle key;
    TValeur value;
    s->GetAt(&position, &key, &value);
    state.push_back(TexteCle(key) + " " + TexteValeur(value) + " " + std::to_string(LastError(s)));
  }
  return state;
}

// A walk halfway through (its current position on the second entry), then a
// failed read.
void Disturb(IReadOnlyDataServer* s) {
  int32_t position = 0;
  s->GetFirstPos(&position);
  s->NextPos(&position);
  TValeur none;
  s->GetValue(TCle("absent"), &none);
}

// What the writer of the buffer does to each server it reads, through the
// interface: identifiers and count, then the whole walk.
void WalkThroughTheInterface(IReadOnlyDataServer* s) {
  GUID id{};
  int32_t count = 0;
  s->GetClassID(&id);
  s->GetInterfaceID(&id);
  s->GetCount(&count);
  EachEntry(s, [](const TCle&, const TValeur&) {});
}

// Measuring and writing go through every server as their walk through the
// interface does, and leave each one as that walk does (walk positions and
// last error), whether the library reads it in place or not. A write that
// finds something it cannot write still walks the server it is in to its end.
TEST(SerializationTest, AWriteLeavesEachServerAsItsWalkDoes) {
  const NestedServers nested;
  IFullDataServer* root = nested.root;
  IFullDataServer* emptyMap = NewMap();
  IArrayDataServer* emptyArray = NewArray();
  IFullDataServer* big = NewMap();
  for (int32_t i = 0; i < 40; ++i) big->Add(TCle(i), TValeur(i));
  IFullDataServer* tooLong = NewMap();
  tooLong->Add(TCle("a"), TValeur(std::string(40000, 'x').c_str()));
  tooLong->Add(TCle("b"), TValeur(int32_t{2}));
  root->Add(TCle("map vide"), TValeur(static_cast<IUnknown*>(emptyMap)));
  root->Add(TCle("liste vide"), TValeur(static_cast<IUnknown*>(emptyArray)));
  root->Add(TCle("grande"), TValeur(static_cast<IUnknown*>(big)));
  IReadOnlyDataServer* const servers[] = {root, nested.list, nested.inner, emptyMap, emptyArray, big, tooLong};

  std::vector<std::vector<int32_t>> positions;
  std::vector<std::vector<std::string>> walked;
  for (IReadOnlyDataServer* s : servers) {
    positions.push_back(Positions(s));
    Disturb(s);
    WalkThroughTheInterface(s);
    walked.push_back(WalkState(s, positions.back()));
  }

  auto* rootThroughItsInterface = new CallersServer(root);
  std::vector<uint8_t> buffer(static_cast<size_t>(SerializeKwzbaseSize(root)));
  const std::vector<IReadOnlyDataServer*> underRoot = {root, nested.list, nested.inner, emptyMap, emptyArray, big};
  const struct {
    const char* what;
    std::function<void()> write;
    std::vector<IReadOnlyDataServer*> reached;
  } writes[] = {
      {"measured", [&] { SerializeKwzbaseSize(root); }, underRoot},
      {"written", [&] { SerializeKwzbase(root, kTag, buffer.data()); }, underRoot},
      {"written through the interface", [&] { SerializeKwzbase(rootThroughItsInterface, kTag, buffer.data()); },
       underRoot},
      {"measured, a text too long", [&] { EXPECT_EQ(SerializeKwzbaseSize(tooLong), 0); }, {tooLong}},
      {"written, a text too long", [&] { EXPECT_EQ(SerializeKwzbase(tooLong, kTag, buffer.data()), -1); }, {tooLong}},
  };
  for (const auto& w : writes) {
    for (IReadOnlyDataServer* s : w.reached) Disturb(s);
    w.write();
    for (IReadOnlyDataServer* s : w.reached) {
      const size_t at = static_cast<size_t>(std::find(std::begin(servers), std::end(servers), s) - std::begin(servers));
      EXPECT_EQ(WalkState(s, positions[at]), walked[at]) << w.what << ", server " << at;
    }
  }
  rootThroughItsInterface->Release();
  emptyMap->Release();
  emptyArray->Release();
  big->Release();
  tooLong->Release();
}

TEST(SerializationTest, NestedServersNeedTheLibraryByName) {
  IFullDataServer* root = RichTree();
  std::vector<uint8_t> buffer = Serialize(root);
  wyq::loader::HideLibraryForTests("kwztables.dll");
  IFullDataServer* back = NewMap();
  EXPECT_EQ(Unserialize(back, buffer), -1);
  EXPECT_EQ(Count(back), 0);
  wyq::loader::ClearHiddenForTests();
  back->Release();
  root->Release();
}

// A buffer that says something the reader refuses, at the top or deep in a
// nested server, adds nothing: a negative count or length, an unknown value
// code.
TEST(SerializationTest, RefusedContentAddsNothing) {
  IFullDataServer* root = RichTree();
  const std::vector<uint8_t> valid = Serialize(root);
  root->Release();
  const auto find = [&](std::vector<uint8_t> bytes) {
    return static_cast<size_t>(std::search(valid.begin(), valid.end(), bytes.begin(), bytes.end()) - valid.begin());
  };
  // The nested map's key "deep" and its code (long), and the text "second" of the list.
  const size_t deep = find({0x02, 0x04, 0x00, 'd', 'e', 'e', 'p', 0x03, 0x00});
  const size_t second = find({0x08, 0x00, 0x06, 0x00, 's', 'e', 'c'});
  ASSERT_LT(deep, valid.size());
  ASSERT_LT(second, valid.size());

  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"negative count", 48, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"negative length of a nested text key", deep + 1, {0xFF, 0xFF}},
      {"negative length of a nested text", second + 2, {0x00, 0x80}},
      {"unknown code in a nested map", deep + 7, {0x0D, 0x00}},
      {"negative code", deep + 7, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = valid;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
    IFullDataServer* target = NewMap();
    EXPECT_EQ(Unserialize(target, bad), -1) << c.what;
    EXPECT_EQ(Count(target), 0) << c.what;
    target->Release();
  }

  // Maps nested in one another, as deep as forwarding goes and one deeper:
  // depth alone is no reason to refuse.
  for (const int depth : {64, 65}) {
    std::vector<uint8_t> bytes = GuidBytes(kTag);
    for (int level = 0; level <= depth; ++level) {
      for (const GUID* g : {&CLSID_TFullDataServerSTL, &IID_IFullDataServer}) {
        const auto b = GuidBytes(*g);
        bytes.insert(bytes.end(), b.begin(), b.end());
      }
      if (level < depth) {
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0x02, 0x01, 0x00, 'n', 0x0C, 0x00});
      } else {
        bytes.insert(bytes.end(), {0, 0, 0, 0});
      }
    }
    IFullDataServer* target = NewMap();
    EXPECT_EQ(Unserialize(target, bytes), 1) << depth;
    EXPECT_EQ(Count(target), 1) << depth;
    target->Release();
  }
}

}  // namespace

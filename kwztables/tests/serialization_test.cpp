#include <cstring>
#include <random>
#include <vector>

#include "helpers.h"
#include "wyq/loader.h"

using namespace kwztest;
using namespace kwz;

namespace {

constexpr GUID kTag = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

std::vector<uint8_t> Serialize(IReadOnlyDataServer* server) {
  const int32_t size = SerializeKwzbaseSize(server);
  std::vector<uint8_t> buffer(static_cast<size_t>(size), 0xEE);
  SerializeKwzbase(server, kTag, buffer.data());
  return buffer;
}

std::vector<uint8_t> GuidBytes(const GUID& g) {
  const uint8_t* d = g.Data4;
  return {uint8_t(g.Data1), uint8_t(g.Data1 >> 8), uint8_t(g.Data1 >> 16), uint8_t(g.Data1 >> 24),
          uint8_t(g.Data2), uint8_t(g.Data2 >> 8), uint8_t(g.Data3), uint8_t(g.Data3 >> 8),
          d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

TEST(SerializationTest, GoldenBytes) {
  IArrayDataServer* empty = NewArray();
  EXPECT_EQ(SerializeKwzbaseSize(empty), 53);
  std::vector<uint8_t> expected = GuidBytes(kTag);
  for (const GUID* g : {&CLSID_TArrayDataServerSTL, &IID_IArrayDataServer}) {
    const auto b = GuidBytes(*g);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  expected.insert(expected.end(), {0, 0, 0, 0});
  expected.push_back(0xEE);  // the last byte of the buffer is not written
  EXPECT_EQ(Serialize(empty), expected);
  empty->Release();

  IFullDataServer* map = NewMap();
  map->Add(TCle("A"), TValeur(int32_t{7}));
  const std::vector<uint8_t> buffer = Serialize(map);
  ASSERT_EQ(buffer.size(), 16u + 36u + 10u + 1u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 16, buffer.begin() + 32), GuidBytes(CLSID_TFullDataServerSTL));
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 48, buffer.begin() + 52), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 52, buffer.end() - 1),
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
  list->PushBack(TCle(), TValeur("second"));
  root->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(list)));
  inner->Release();
  list->Release();
  return root;
}

TEST(SerializationTest, RoundTripWithNestingAndEveryCode) {
  IFullDataServer* root = RichTree();
  std::vector<uint8_t> buffer = Serialize(root);
  IFullDataServer* back = NewMap();
  EXPECT_EQ(UnserializeKwzbaseChecked(back, buffer.data(), buffer.size()), Count(root));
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

TEST(SerializationTest, RawPointersTravelAsNothingAndEmptyBlocksComeBackAsNullPointers) {
  IFullDataServer* map = NewMap();
  map->Add(TCle("p"), TValeur(static_cast<const void*>("x"), 0));
  std::vector<uint8_t> buffer = Serialize(map);
  ASSERT_EQ(buffer.size(), 16u + 36u + 1u + 3u + 2u + 1u);
  EXPECT_EQ(buffer[buffer.size() - 3], TValeur::kPointeur);
  // The same entry as an empty block: code 10 with length 0.
  buffer[buffer.size() - 3] = TValeur::kBloc;
  buffer.back() = 0;
  buffer.push_back(0);
  IFullDataServer* back = NewMap();
  EXPECT_EQ(UnserializeKwzbaseChecked(back, buffer.data(), buffer.size()), 1);
  TValeur v;
  back->GetValue(TCle("p"), &v);
  EXPECT_EQ(v.GetType(), TValeur::kPointeur);
  void* p = &v;
  v.GetPointer(&p);
  EXPECT_EQ(p, nullptr);
  back->Release();
  map->Release();
}

// Entries as small as the format allows: a text key of 0 or 1 character and
// a value without payload take 5 or 6 bytes.
TEST(SerializationTest, SmallestEntriesOfEveryKeyTypeAndCodeReadBackThroughBothReaders) {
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
        if (rewritable) code9[code9.size() - 3] = TValeur::kTableau;
        for (const std::vector<uint8_t>* input : {&buffer, &code9}) {
          if (input == &code9 && !rewritable) continue;
          const std::string what = "key type " + std::to_string(key.GetType()) + ", code " +
                                   std::to_string(input == &code9 ? 9 : value.GetType()) +
                                   (twoEntries ? ", two entries" : "");
          IFullDataServer* checked = NewMap();
          EXPECT_EQ(UnserializeKwzbaseChecked(checked, input->data(), input->size() - 1), expected) << what;
          IFullDataServer* trusted = NewMap();
          EXPECT_EQ(UnserializeKwzbase(trusted, const_cast<uint8_t*>(input->data())), expected) << what;
          // What travels comes back as it was (codes 9 and 11 as empty values, an
          // empty key as the long key 0, as the format says).
          const std::vector<uint8_t> again = Serialize(checked);
          EXPECT_EQ(Serialize(trusted), again) << what;
          if (value.GetType() != TValeur::kPointeur && key.GetType() != TCle::kVide && input == &buffer) {
            EXPECT_EQ(again, buffer) << what;
          }
          checked->Release();
          trusted->Release();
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
  EXPECT_EQ(UnserializeKwzbaseChecked(target, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(UnserializeKwzbase(target, buffer.data()), -1);
  EXPECT_EQ(Count(target), 0);
  target->Release();
}

TEST(SerializationTest, TooLongTextsAreRefusedByMeasureAndWrite) {
  IFullDataServer* map = NewMap();
  map->Add(TCle("ok"), TValeur(std::string(32767, 'a').c_str()));
  EXPECT_GT(SerializeKwzbaseSize(map), 32767);
  map->Add(TCle("long"), TValeur(std::string(32768, 'a').c_str()));
  EXPECT_EQ(SerializeKwzbaseSize(map), 0);
  std::vector<uint8_t> buffer(64, 0xEE);
  EXPECT_EQ(SerializeKwzbase(map, kTag, buffer.data()), -1);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xEE));
  map->Release();
}

TEST(SerializationTest, NestedServersNeedTheLibraryByName) {
  IFullDataServer* root = RichTree();
  std::vector<uint8_t> buffer = Serialize(root);
  wyq::loader::HideLibraryForTests("kwztables.dll");
  IFullDataServer* back = NewMap();
  EXPECT_EQ(UnserializeKwzbaseChecked(back, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(Count(back), 0);
  wyq::loader::ClearHiddenForTests();
  back->Release();
  root->Release();
}

TEST(SerializationTest, MalformedBuffersAreRejectedWithoutReadingPastTheEnd) {
  IFullDataServer* root = RichTree();
  const std::vector<uint8_t> valid = Serialize(root);
  root->Release();
  const size_t written = valid.size() - 1;

  // Every truncation is refused.
  for (size_t cut = 0; cut < written; ++cut) {
    std::vector<uint8_t> part(valid.begin(), valid.begin() + static_cast<long>(cut));
    IFullDataServer* target = NewMap();
    EXPECT_EQ(UnserializeKwzbaseChecked(target, part.data(), part.size()), -1) << cut;
    EXPECT_EQ(Count(target), 0);
    target->Release();
  }

  // Negative counts and lengths, unknown codes.
  std::vector<uint8_t> bad = valid;
  bad[48] = 0xFF, bad[49] = 0xFF, bad[50] = 0xFF, bad[51] = 0xFF;
  IFullDataServer* target = NewMap();
  EXPECT_EQ(UnserializeKwzbaseChecked(target, bad.data(), bad.size()), -1);

  // A fixed number of random mutations from a fixed seed: never a crash, never a read past the end.
  std::mt19937 random(1234);
  for (int run = 0; run < 2000; ++run) {
    std::vector<uint8_t> mutated(valid.begin(), valid.begin() + static_cast<long>(written));
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
    if (random() % 3 == 0) mutated.resize(random() % mutated.size());
    IFullDataServer* t = NewMap();
    UnserializeKwzbaseChecked(t, mutated.data(), mutated.size());
    t->Release();
  }
  target->Release();
}

}  // namespace

// What a buffer cannot carry is refused without walking the rest: past what
// 32 bits count, the size function and the writer stop; a server whose walk
// gives other than its count is refused.
#include <limits>
#include <string>
#include <vector>

#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

// A chain of `depth` maps, each holding the next under the keys "a" and "b",
// the last holding `end` under both; the chain's first map, one reference.
IFullDataServer* Chain(int depth, IUnknown* end) {
  IUnknown* held = end;
  held->AddRef();
  for (int level = 0; level < depth; ++level) {
    IFullDataServer* map = NewMap();
    map->Add(TCle("a"), TValeur(held));
    map->Add(TCle("b"), TValeur(held));
    held->Release();
    held = map;
  }
  return static_cast<IFullDataServer*>(held);
}

// The bytes a chain's buffer takes, its map written 2^depth times.
int64_t ChainBytes(int depth, int64_t endBlock) {
  int64_t block = endBlock;
  for (int level = 0; level < depth; ++level) block = 36 + 2 * (1 + 2 + 1 + 2 + block);
  return 16 + block;
}

void Put(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + n);
}

void PutGuid(std::vector<uint8_t>& out, const GUID& g) {
  const uint8_t bytes[16] = {uint8_t(g.Data1), uint8_t(g.Data1 >> 8), uint8_t(g.Data1 >> 16), uint8_t(g.Data1 >> 24),
                             uint8_t(g.Data2), uint8_t(g.Data2 >> 8), uint8_t(g.Data3), uint8_t(g.Data3 >> 8),
                             g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]};
  Put(out, bytes, 16);
}

// The block the format gives a chain of `depth` maps ending in a map of
// `blocks` byte blocks keyed 0, 1, ...
void PutChainBlock(std::vector<uint8_t>& out, int depth, int32_t blocks, const std::vector<char>& block) {
  PutGuid(out, CLSID_TFullDataServerSTL);
  PutGuid(out, IID_IFullDataServer);
  const int32_t count = depth == 0 ? blocks : 2;
  Put(out, &count, 4);
  if (depth == 0) {
    for (int32_t k = 0; k < blocks; ++k) {
      const uint8_t head[] = {1, uint8_t(k), uint8_t(k >> 8), 0, 0, 10, 0, uint8_t(block.size()), uint8_t(block.size() >> 8)};
      Put(out, head, sizeof head);
      Put(out, block.data(), block.size());
    }
    return;
  }
  for (const char name : {'a', 'b'}) {
    const uint8_t head[] = {2, 1, 0, uint8_t(name), 12, 0};
    Put(out, head, sizeof head);
    PutChainBlock(out, depth - 1, blocks, block);
  }
}

// A chain of maps each holding the next twice: its buffer doubles with each
// map, and the size function walks the server at its end once for each time
// the buffer holds it. Past what 32 bits count, the size function and the
// writer refuse as soon as they pass it: twice as deep a chain costs them no
// more walks.
TEST(SerializationLimitsTest, ChainsPast32BitsAreRefusedAsSoonAsTheyPassThem) {
  // At the chain's end, 64 blocks of the longest length the format carries.
  const std::vector<char> block(32767, 'b');
  IFullDataServer* leaf = NewMap();
  for (int32_t k = 0; k < 64; ++k) leaf->Add(TCle(k), TValeur(block.data(), static_cast<uint32_t>(block.size())));
  auto* end = new CallersServer(leaf);
  const int64_t endBlock = 36 + 64 * (1 + 4 + 2 + 2 + 32767);
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  // The most times the end can be walked before the buffer passes 32 bits.
  const int64_t most = kMost / endBlock + 1;

  IFullDataServer* small = Chain(3, end);
  end->walks = 0;
  EXPECT_EQ(SerializeKwzbaseSize(small), ChainBytes(3, endBlock) + 1);
  EXPECT_EQ(end->walks, 8);
  EXPECT_EQ(Serialize(small).size(), static_cast<size_t>(ChainBytes(3, endBlock)));
  EXPECT_EQ(end->walks, 8 + 16);  // measured, then measured and written
  small->Release();

  // Written whole, however long the buffer.
  IFullDataServer* longer = Chain(6, end);
  std::vector<uint8_t> expected;
  PutGuid(expected, kTag);
  PutChainBlock(expected, 6, 64, block);
  ASSERT_EQ(static_cast<int64_t>(expected.size()), ChainBytes(6, endBlock));
  EXPECT_TRUE(Serialize(longer) == expected);
  longer->Release();

  ASSERT_GT(ChainBytes(10, endBlock), kMost);
  std::vector<int64_t> walks;
  for (const int depth : {11, 22}) {
    IFullDataServer* chain = Chain(depth, end);
    end->walks = 0;
    EXPECT_EQ(SerializeKwzbaseSize(chain), 0) << depth;
    walks.push_back(end->walks);
    ASSERT_LE(end->walks, most) << depth << " maps";
    chain->Release();
  }
  EXPECT_LE(walks[1], walks[0]);

  // The writer as well (it may measure too), into a buffer it leaves as it was.
  IFullDataServer* chain = Chain(22, end);
  end->walks = 0;
  std::vector<uint8_t> buffer(64, 0xEE);
  EXPECT_EQ(SerializeKwzbase(chain, kTag, buffer.data()), -1);
  EXPECT_LE(end->walks, 2 * most);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xEE));
  chain->Release();
  end->Release();
  leaf->Release();
}

// An object held by a map that changes the map while the map is written.
class ChangingObject final : public TRefCounted<IUnknown, ChangingObject> {
 public:
  explicit ChangingObject(IFullDataServer* map) : map_(map) {}
  int32_t QueryInterface(const GUID& id, void** out) override {
    map_->Remove(TCle("z"));
    return TRefCounted::QueryInterface(id, out);
  }
  static bool Accepts(const GUID& id) { return id == IID_IUnknown; }

 private:
  IFullDataServer* map_;  // no reference: the map holds this object
};

// A server whose walk gives fewer or more entries than its count says would
// make a buffer whose reader reads entries that are not there, or misses
// some: both the size function and the writer refuse it.
TEST(SerializationLimitsTest, AWalkThatGivesOtherThanItsCountIsRefused) {
  IFullDataServer* inner = NewMap();
  inner->Add(TCle("x"), TValeur(int32_t{1}));
  inner->Add(TCle("y"), TValeur(int32_t{2}));
  IFullDataServer* changing = NewMap();
  auto* object = new ChangingObject(changing);
  changing->Add(TCle("a"), TValeur(static_cast<IUnknown*>(object)));
  changing->Add(TCle("z"), TValeur(int32_t{3}));
  object->Release();
  struct Case {
    const char* what;
    IReadOnlyDataServer* server;
    bool nested;
  };
  auto* saysMore = new CallersServer(inner, 1);
  auto* saysLess = new CallersServer(inner, -1);
  const Case cases[] = {
      {"a count of one more", saysMore, false},
      {"a count of one less", saysLess, false},
      {"a count of one more, nested", saysMore, true},
      {"a map that an object it holds changes", changing, false},
  };
  for (const Case& c : cases) {
    IFullDataServer* holder = NewMap();
    holder->Add(TCle("n"), TValeur(static_cast<IUnknown*>(c.server)));
    IReadOnlyDataServer* written = c.nested ? holder : c.server;
    EXPECT_EQ(SerializeKwzbaseSize(written), 0) << c.what;
    changing->Add(TCle("z"), TValeur(int32_t{3}));
    std::vector<uint8_t> buffer(256, 0xEE);
    EXPECT_EQ(SerializeKwzbase(written, kTag, buffer.data()), -1) << c.what;
    EXPECT_EQ(buffer, std::vector<uint8_t>(256, 0xEE)) << c.what;
    changing->Add(TCle("z"), TValeur(int32_t{3}));
    holder->Release();
  }
  saysMore->Release();
  saysLess->Release();
  changing->Release();
  inner->Release();
}

}  // namespace

// Servers nested in one another far deeper than anything forwards through
// by calls (65 levels, 100 000): collecting level commands covers every one,
// letting go of the chain takes no call per level, the chain is written and
// read back whole, and an append goes down to the last array.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "helpers.h"

namespace {

using namespace kwztest;

// Level `i` of a chain is a map holding the next under "n" when i is even,
// an array holding it at index 0 when odd.
bool IsArrayInChainOfServers(int i) { return i % 2 == 1; }

IFullDataServer* NewChainLevel(int i) {
  return IsArrayInChainOfServers(i) ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
}

// A chain of `depth` servers, the last holding "fin" -> 42 (a map) or [42]
// (an array) and, when given, `leaf` after it. The first server, one reference.
IFullDataServer* ChainOfServers(int depth, IUnknown* leaf = nullptr) {
  IFullDataServer* below = NewChainLevel(depth - 1);
  below->Add(TCle("fin"), TValeur(int32_t{42}));
  if (leaf != nullptr) below->Add(TCle("leaf"), TValeur(leaf));
  for (int i = depth - 2; i >= 0; --i) {
    IFullDataServer* server = NewChainLevel(i);
    server->Add(IsArrayInChainOfServers(i) ? TCle(0) : TCle("n"), TValeur(static_cast<IUnknown*>(below)));
    EXPECT_EQ(LastError(server), 0);
    below->Release();
    below = server;
  }
  return below;
}

// The server under `server` in a chain, null at its end (no reference added).
IFullDataServer* NextInChain(IFullDataServer* server, int level) {
  const TValeur* v = nullptr;
  server->GetValueRef(IsArrayInChainOfServers(level) ? TCle(0) : TCle("n"), &v);
  IUnknown* object = nullptr;
  if (v == nullptr || v->GetInterface(&object) != 0) return nullptr;
  return static_cast<IFullDataServer*>(object);
}

// The level at which each server of the chain stands, as a removal of an
// entry it does not hold answers: 4 below the full level.
std::vector<int> ReadOnlyChainLevels(IFullDataServer* root) {
  std::vector<int> readOnly;
  int level = 0;
  for (IFullDataServer* s = root; s != nullptr; s = NextInChain(s, level), ++level) {
    s->Remove(IsArrayInChainOfServers(level) ? TCle(-1) : TCle("absent"));
    if (LastError(s) == 4) readOnly.push_back(level);
  }
  return readOnly;
}

// The text `f` writes on the standard output (the collection traces each entry).
template <typename F>
std::string CapturedStandardOutput(F f) {
  std::fflush(stdout);
  FILE* capture = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(capture), 1);
  f();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string text;
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

size_t CountOccurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(DeepChainTest, CollectingMakesTheWholeHierarchyReadOnly) {
  for (const int depth : {65, 66, 100000}) {
    IFullDataServer* root = ChainOfServers(depth);
    auto* group = Make<IMultiCommand>(make_NewMultiCommand, kwz::IID_IMultiCommand);
    const std::string trace = CapturedStandardOutput([&] { root->CollectLevelCommands(group, 0, true); });
    EXPECT_EQ(CountOccurrences(trace, "\ncle "), static_cast<size_t>(depth)) << depth << ": one line per entry";
    group->Execute();
    const std::vector<int> readOnly = ReadOnlyChainLevels(root);
    EXPECT_EQ(readOnly.size(), static_cast<size_t>(depth)) << depth;
    group->Undo();
    EXPECT_TRUE(ReadOnlyChainLevels(root).empty()) << depth;
    group->Release();
    root->Release();
  }
}

// A chain built by calls that all succeed, with an object of the caller's
// own at its end, let go of whichever way: the object goes, once.
TEST(DeepChainTest, LettingGoOfADeepChainTakesNoCallPerLevel) {
  struct Way {
    const char* what;
    void (*letGo)(IFullDataServer* holder);
  };
  const Way ways[] = {
      {"last Release", [](IFullDataServer* holder) { holder->Release(); }},
      {"Clear", [](IFullDataServer* holder) { holder->Clear(); holder->Release(); }},
      {"Remove", [](IFullDataServer* holder) { holder->Remove(TCle("chain")); holder->Release(); }},
      {"SetValue", [](IFullDataServer* holder) { holder->SetValue(TCle("chain"), TValeur()); holder->Release(); }},
  };
  for (const Way& way : ways) {
    int destroyed = 0;
    auto* leaf = new CountedProbe(&destroyed);
    IFullDataServer* chain = ChainOfServers(100000, leaf);
    leaf->Release();
    IFullDataServer* holder = NewMap();
    holder->Add(TCle("chain"), TValeur(static_cast<IUnknown*>(chain)));
    chain->Release();
    way.letGo(holder);
    EXPECT_EQ(destroyed, 1) << way.what;
  }
}

// The bytes of a chain's buffer, worked out from the format: the tag, then
// per level the identifiers, the count 1 and the entry leading down (a text
// key "n" of one character or a long key, then the code 12), and at the end
// the entry "fin" -> long 42 (a map) or index 0 -> long 42 (an array).
size_t ChainOfServersBytes(int depth) {
  size_t bytes = 16;
  for (int i = 0; i < depth - 1; ++i) bytes += 36 + (IsArrayInChainOfServers(i) ? 1 + 4 : 1 + 2 + 1) + 2;
  bytes += 36 + (IsArrayInChainOfServers(depth - 1) ? 1 + 4 : 1 + 2 + 3) + 2 + 4;
  return bytes;
}

TEST(DeepChainTest, DeepChainsAreWrittenAndReadBackWhole) {
  for (const int depth : {64, 65, 100000}) {
    IFullDataServer* root = ChainOfServers(depth);
    const std::vector<uint8_t> bytes = Serialize(root);
    EXPECT_EQ(bytes.size(), ChainOfServersBytes(depth)) << depth;
    IFullDataServer* copy = NewMap();
    ASSERT_EQ(Unserialize(copy, bytes), 1) << depth;
    // Down the copy: each level of its class, the last holding 42.
    int level = 0;
    IFullDataServer* s = copy;
    for (IFullDataServer* next; (next = NextInChain(s, level)) != nullptr; s = next, ++level) {
      GUID id{};
      next->GetClassID(&id);
      ASSERT_TRUE(id == (IsArrayInChainOfServers(level + 1) ? CLSID_TArrayDataServerSTL : CLSID_TFullDataServerSTL)) << level;
    }
    EXPECT_EQ(level, depth - 1);
    EXPECT_EQ(LongAt(s, IsArrayInChainOfServers(level) ? TCle(0) : TCle("fin")), 42) << depth;
    EXPECT_EQ(Serialize(copy), bytes) << depth;
    copy->Release();
    root->Release();
  }
}

// A server of the caller's own holding, under "n", a new one like it, made
// when asked for: a hierarchy without end. The objects alive and made are
// counted.
class EndlessServer final : public kwz::TRefCounted<IReadOnlyDataServer, EndlessServer> {
 public:
  EndlessServer() { ++alive; ++made; }
  int32_t GetClassID(GUID* out) override { *out = kwz::CLSID_TFullDataServerSTL; return 0; }
  int32_t GetInterfaceID(GUID* out) override { *out = kwz::IID_IFullDataServer; return 0; }
  int32_t GetLastError(int32_t* out) override { *out = 0; return 0; }
  int32_t GetCount(int32_t* out) override { *out = 1; return 0; }
  int32_t Exists(const TCle&, bool* out) override { *out = true; return 0; }
  int32_t SetName(const char*) override { return 0; }
  int32_t GetName(char*, int32_t) override { return 0; }
  int32_t GetValue(const TCle&, TValeur* out) override { return GetAt(nullptr, nullptr, out); }
  int32_t GetValueRef(const TCle&, const TValeur** out) override { *out = nullptr; return 0; }
  int32_t GetFirstPos(int32_t* out) override { *out = 0; return 0; }
  int32_t GetEndPos(int32_t* out) override { *out = 1; return 0; }
  int32_t NextPos(int32_t* position) override { *position = 1; return 0; }
  int32_t GetAt(int32_t*, TCle* key, TValeur* value) override {
    if (key != nullptr) *key = TCle("n");
    auto* below = new EndlessServer;
    if (value != nullptr) *value = TValeur(static_cast<IUnknown*>(below));
    below->Release();
    return 0;
  }
  static bool Accepts(const GUID& id) { return id == kwz::IID_IUnknown || id == kwz::IID_IReadOnlyDataServer; }

  static inline int64_t alive = 0;
  static inline int64_t made = 0;

 private:
  ~EndlessServer() override { --alive; }
};

// A hierarchy without end is refused by the size function and the writer,
// past 262 144 levels (far beyond any hierarchy of servers that exist), the
// caller's buffer untouched; every object made for it goes.
TEST(DeepChainTest, AHierarchyWithoutEndIsRefused) {
  auto* endless = new EndlessServer;
  EXPECT_EQ(SerializeKwzbaseSize(endless), 0);
  EXPECT_GT(EndlessServer::made, int64_t{1} << 18);
  EXPECT_LT(EndlessServer::made, (int64_t{1} << 18) + 10);
  EXPECT_EQ(EndlessServer::alive, 1);
  std::vector<uint8_t> buffer(64, 0xEE);
  EXPECT_EQ(SerializeKwzbase(endless, kTag, buffer.data()), -1);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xEE));
  endless->Release();
  EXPECT_EQ(EndlessServer::alive, 0);
}

// An append through arrays that each hold the next at the index the key
// gives goes into the last, however deep; the arrays it went through take
// its outcome. Arrays that hold each other in a ring have no last one: 1.
TEST(DeepChainTest, AppendingGoesDownToTheLastArray) {
  for (const int depth : {65, 5000}) {
    std::vector<IArrayDataServer*> arrays;
    for (int i = 0; i < depth; ++i) arrays.push_back(NewArray());
    for (int i = depth - 2; i >= 0; --i) arrays[i]->PushBack(TCle(), TValeur(static_cast<IUnknown*>(arrays[i + 1])));
    arrays[0]->PushBack(TCle(0), TValeur(int32_t{7}));
    EXPECT_EQ(Count(arrays[depth - 1]), 1) << depth;
    EXPECT_EQ(LongAt(arrays[depth - 1], TCle(0)), 7) << depth;
    for (int i = 0; i < depth; ++i) {
      EXPECT_EQ(LastError(arrays[i]), 0) << depth << " at " << i;
      if (i < depth - 1) {
        EXPECT_EQ(Count(arrays[i]), 1) << depth << " at " << i;
      }
    }
    for (IArrayDataServer* a : arrays) a->Release();
  }

  IArrayDataServer* a = NewArray();
  IArrayDataServer* b = NewArray();
  a->PushBack(TCle(), TValeur(static_cast<IUnknown*>(b)));
  b->PushBack(TCle(), TValeur(static_cast<IUnknown*>(a)));
  a->PushBack(TCle(0), TValeur(int32_t{7}));
  EXPECT_EQ(LastError(a), 1);
  EXPECT_EQ(LastError(b), 1);
  EXPECT_EQ(Count(a), 1);
  EXPECT_EQ(Count(b), 1);
  b->Clear();
  a->Release();
  b->Release();
}

}  // namespace

// Servers of the caller's own held by the library's servers: the writer
// writes only what its reader makes again, and refuses the rest whole.
#include <string>
#include <vector>

#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

constexpr GUID kOwnClass = {0x5EC0A11E, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};

// The caller's own server, forwarding to a new library server (a map, or
// an array) that holds "v" -> long 41 when `holding`, and naming the given
// identifiers (none: those of the server it forwards to).
struct OwnServer {
  OwnServer(bool overArray, bool holding, const GUID* classId, const GUID* interfaceId) {
    IFullDataServer* inner = overArray ? static_cast<IFullDataServer*>(NewArray()) : NewMap();
    if (holding) inner->Add(TCle("v"), TValeur(int32_t{41}));
    server = new CallersServer(inner);
    inner->Release();
    if (classId != nullptr) server->Name(*classId, *interfaceId);
  }
  ~OwnServer() { server->Release(); }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  CallersServer* server;
};

// Size 0, the writer -1 and the caller's buffer as it was.
void ExpectRefused(IReadOnlyDataServer* server, const char* what) {
  EXPECT_EQ(SerializeKwzbaseSize(server), 0) << what;
  std::vector<uint8_t> buffer(256, 0xEE);
  EXPECT_EQ(SerializeKwzbase(server, kTag, buffer.data()), -1) << what;
  EXPECT_EQ(buffer, std::vector<uint8_t>(256, 0xEE)) << what << ": a refused write touched the buffer";
}

// A map holding "A" -> long 7 and, under "h", a server of the caller's own
// reached through the value made from its IUnknown. Written when the
// library's factory makes a data server of the two identifiers it names
// that takes its entries, and then read back whole: "A", and under "h" a
// new server of the class named (the library's when it names none) holding
// what it held. Otherwise both the size function and the writer refuse the
// map, and nothing of it is lost.
TEST(NestedClassTest, WrittenOnlyWhenItsReaderMakesItAgain) {
  const GUID& array = CLSID_TArrayDataServerSTL;
  const GUID& map = CLSID_TFullDataServerSTL;
  struct Case {
    const char* what;
    bool overArray;
    bool holding;
    const GUID* classId;  // null: names the identifiers of the server it forwards to
    const GUID* interfaceId;
    bool written;
    const GUID* classBack;  // the class of the server read back
    int32_t levelBack;      // SetValue of an entry shows it: 0 refuses with 4
  };
  const Case cases[] = {
      {"forwarding to a map", false, true, nullptr, nullptr, true, &map, 2},
      {"forwarding to an array", true, true, nullptr, nullptr, true, &array, 2},
      {"a class of its own", false, true, &kOwnClass, &IID_IFullDataServer, false, nullptr, 0},
      {"an empty server of a class of its own", false, false, &kOwnClass, &IID_IFullDataServer, false, nullptr, 0},
      {"the map class as an array", false, true, &map, &IID_IArrayDataServer, false, nullptr, 0},
      {"the array class as a map", true, true, &array, &IID_IFullDataServer, false, nullptr, 0},
      {"the composite command's class", false, false, &CLSID_TMultiCommand, &IID_IMultiCommand, false, nullptr, 0},
      {"a read-only array holding an entry", true, true, &array, &IID_IReadOnlyDataServer, false, nullptr, 0},
      {"an array to modify holding an entry", true, true, &array, &IID_IModifyDataServer, false, nullptr, 0},
      {"an empty read-only array", true, false, &array, &IID_IReadOnlyDataServer, true, &array, 0},
      {"a read-only map", false, true, &map, &IID_IReadOnlyDataServer, true, &map, 2},
      {"a map named an array", false, true, &array, &IID_IArrayDataServer, true, &array, 2},
  };
  for (const Case& c : cases) {
    const OwnServer own(c.overArray, c.holding, c.classId, c.interfaceId);
    IFullDataServer* root = NewMap();
    root->Add(TCle("A"), TValeur(int32_t{7}));
    root->Add(TCle("h"), TValeur(static_cast<IUnknown*>(own.server)));
    if (!c.written) {
      ExpectRefused(root, c.what);
      EXPECT_EQ(Count(root), 2) << c.what;
      root->Release();
      continue;
    }
    const std::vector<uint8_t> bytes = Serialize(root);
    IFullDataServer* back = NewMap();
    ASSERT_EQ(Unserialize(back, bytes), 2) << c.what;
    EXPECT_EQ(LongAt(back, TCle("A")), 7) << c.what;
    const auto nested = NestedAt(back, TCle("h"));
    ASSERT_TRUE(nested) << c.what;
    EXPECT_NE(static_cast<void*>(nested.get()), static_cast<void*>(own.server)) << c.what;
    GUID classId{};
    nested->GetClassID(&classId);
    EXPECT_EQ(classId, *c.classBack) << c.what;
    ASSERT_EQ(Count(nested.get()), c.holding ? 1 : 0) << c.what;
    if (c.holding) {
      // An array holds the entry at index 0, a map under its key.
      const TCle at = *c.classBack == array ? TCle(0) : TCle("v");
      EXPECT_EQ(LongAt(nested.get(), at), 41) << c.what;
      nested->SetValue(at, TValeur(int32_t{42}));
      EXPECT_EQ(LastError(nested.get()), kOk) << c.what;
    } else {
      nested->SetValue(TCle(0), TValeur(int32_t{42}));
      EXPECT_EQ(LastError(nested.get()), c.levelBack == 0 ? kErrAccess : kErrOutOfRange) << c.what;
    }
    back->Release();
    root->Release();
  }
}

// However deep the server the reader would not make lies, the whole buffer
// is refused; the server written, not its nested ones, may name a class of
// its own: the reader adds its entries to the target it is given.
TEST(NestedClassTest, WhereTheServerOfAClassOfItsOwnLies) {
  const OwnServer deep(false, true, &kOwnClass, &IID_IFullDataServer);
  IArrayDataServer* middle = NewArray();
  middle->PushBack(TCle(), TValeur(int32_t{1}));
  middle->PushBack(TCle(), TValeur(static_cast<IUnknown*>(deep.server)));
  IFullDataServer* root = NewMap();
  root->Add(TCle("m"), TValeur(static_cast<IUnknown*>(middle)));
  ExpectRefused(root, "two levels below");
  ExpectRefused(middle, "one level below");

  const OwnServer top(false, true, &kOwnClass, &IID_IFullDataServer);
  const std::vector<uint8_t> bytes = Serialize(top.server);
  IFullDataServer* back = NewMap();
  ASSERT_EQ(Unserialize(back, bytes), 1);
  EXPECT_EQ(LongAt(back, TCle("v")), 41);
  back->Release();
  root->Release();
  middle->Release();
}

}  // namespace

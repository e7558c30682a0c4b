// Handles, path resolution, key creation, renaming and removal.

#include "registry_fixture.h"
#include "wyq/loader.h"

namespace ywn::test {
namespace {

TEST(YwnstoreLifeTest, InterfaceExistsOnlyBetweenCreateAndDestroy) {
  IDataRegistry* reg = reinterpret_cast<IDataRegistry*>(1);
  EXPECT_FALSE(GetYwnstore(&reg));
  EXPECT_EQ(reg, nullptr);

  ASSERT_TRUE(CreateYwnstore());
  ASSERT_TRUE(GetYwnstore(&reg));
  int32_t handle = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &handle), YWN_OK);
  EXPECT_EQ(handle, 5);

  // A second creation keeps the tree and its domains on handles 1 to 4.
  EXPECT_TRUE(CreateYwnstore());
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Edition"), YWN_OK);

  DestroyYwnstore();
  EXPECT_FALSE(GetYwnstore(&reg));
  // An interface kept past the destruction answers without touching the old tree.
  IDataRegistry* kept = nullptr;
  ASSERT_TRUE(CreateYwnstore());
  GetYwnstore(&kept);
  DestroyYwnstore();
  EXPECT_EQ(kept->OpenDomain(DN_SETUP_HANDLE, "Edition", &handle), YWN_BAD_HANDLE);
  kept->ResetFirstError();
}

TEST(YwnstoreLifeTest, LoadedByNameLikeTheReportComponentDoes) {
  wyq::loader::Handle library = wyq::loader::Load("ywnkeeper.dll");
  ASSERT_NE(library, nullptr) << wyq::loader::LastError();
  auto get = reinterpret_cast<GetYwnstoreFunction>(wyq::loader::Symbol(library, "GetYwnstore"));
  ASSERT_NE(get, nullptr);
  ASSERT_TRUE(CreateYwnstore());
  IDataRegistry* reg = nullptr;
  EXPECT_TRUE(get(&reg));
  IDataRegistry* direct = nullptr;
  GetYwnstore(&direct);
  EXPECT_EQ(reg, direct);
  DestroyYwnstore();
  wyq::loader::Release(library);
}

class HandlesTest : public RegistryTest {};

TEST_F(HandlesTest, DomainsHoldTheFirstFiveHandles) {
  const struct {
    int32_t handle;
    const char* name;
  } domains[] = {{0, "ROOT_ELEMENT"}, {1, "DN_APPLICATION"}, {2, "DN_USER"}, {3, "DN_DATA"}, {4, "DN_SETUP"}};
  for (const auto& domain : domains) {
    int32_t size = 0;
    EXPECT_EQ(reg->GetDomainNameSize(domain.handle, &size), YWN_OK);
    EXPECT_EQ(size, static_cast<int32_t>(std::string(domain.name).size() + 1));
    char name[32] = "x";
    EXPECT_EQ(reg->GetDomainName(domain.handle, name, sizeof name), YWN_OK);
    EXPECT_STREQ(name, domain.name);
  }
}

TEST_F(HandlesTest, HandleLifeCycle) {
  int32_t a = -1, again = -1, b = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "A", &a), YWN_OK);
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "B", &b), YWN_OK);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  // Opening an open key gives the same handle; it lasts until the last close.
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "a", &again), YWN_OK);
  EXPECT_EQ(again, a);
  EXPECT_EQ(reg->CloseDomain(a), YWN_OK);
  EXPECT_EQ(reg->GetNbChildDomains(a, "", nullptr), YWN_OK);
  EXPECT_EQ(reg->CloseDomain(a), YWN_OK);
  EXPECT_EQ(reg->CloseDomain(a), YWN_BAD_HANDLE);
  // The lowest free number goes to the next key opened.
  int32_t c = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "C", &c), YWN_OK);
  EXPECT_EQ(c, 5);
  // An empty path gives the handle itself, one open more.
  int32_t self = -1;
  ASSERT_EQ(reg->OpenDomain(c, "", &self), YWN_OK);
  EXPECT_EQ(self, c);
  EXPECT_EQ(reg->CloseDomain(c), YWN_OK);
  EXPECT_EQ(reg->CloseDomain(c), YWN_OK);
  EXPECT_EQ(reg->CloseDomain(c), YWN_BAD_HANDLE);
  EXPECT_EQ(reg->GetFirstError(), YWN_BAD_HANDLE);
}

TEST_F(HandlesTest, PathResolution) {
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier/Rapport", &h), YWN_OK);
  reg->CloseDomain(h);
  int32_t list = -1, index = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Liste/Sous", &h), YWN_OK);
  reg->CloseDomain(h);
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Liste", &list), YWN_OK);
  ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
  reg->CloseDomain(list);

  const struct {
    const char* path;
    int32_t code;
  } cases[] = {
      {"Edition/Dossier/Rapport", YWN_OK},
      {"EDITION/dossier/rapport", YWN_OK},     // names ignore case
      {"/Edition//Dossier/", YWN_OK},          // empty components are skipped
      {"Edition/Rapport", YWN_KEY_MISSING},
      {"Edition/Dossier/Rapport/X", YWN_KEY_MISSING},
      {"Liste", YWN_OK},                       // a list itself can be opened
      {"Liste/Sous", YWN_THROUGH_LIST},        // but a path never runs through it
      {"Absent/Sous", YWN_KEY_MISSING},
  };
  for (const auto& c : cases) {
    int32_t out = 99;
    EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, c.path, &out), c.code) << c.path;
    if (c.code == YWN_OK) {
      EXPECT_GE(out, 5) << c.path;
      reg->CloseDomain(out);
    } else {
      EXPECT_EQ(out, -1) << c.path;
    }
  }
  EXPECT_EQ(reg->OpenDomain(17, "Edition", &h), YWN_BAD_HANDLE);
  EXPECT_EQ(h, -1);
}

TEST_F(HandlesTest, CreateDomain) {
  int32_t h = -1;
  EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition", &h), YWN_KEY_MISSING);
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier", &h), YWN_OK);
  EXPECT_EQ(h, 5);
  reg->ResetFirstError();
  int32_t again = 42;
  EXPECT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "edition/DOSSIER", &again), YWN_KEY_EXISTS);
  EXPECT_EQ(again, -1);
  EXPECT_EQ(reg->GetFirstError(), YWN_KEY_EXISTS);
  // Nothing opened by the refused creation: one close releases the handle.
  reg->CloseDomain(h);
  EXPECT_EQ(reg->CloseDomain(h), YWN_BAD_HANDLE);
  // Creation below a list is refused and leaves nothing behind.
  int32_t list = -1, index = -1, count = 0;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Liste", &list), YWN_OK);
  ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
  EXPECT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Liste/Nouveau", &h), YWN_THROUGH_LIST);
  // ... but through the list's own handle it goes under the current item.
  ASSERT_EQ(reg->SetPosition(list, 1), YWN_OK);
  ASSERT_EQ(reg->CreateDomain(list, "Nouveau", &h), YWN_OK);
  reg->CloseDomain(h);
  EXPECT_EQ(reg->GetNbChildDomains(list, "", &count), YWN_OK);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(reg->SetPosition(list, 0), YWN_OK);
  EXPECT_EQ(reg->GetNbChildDomains(list, "", &count), YWN_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(HandlesTest, ChildDomainsCountAListOnce) {
  int32_t h = -1, list = -1, index = -1, count = -1;
  for (const char* path : {"P/Un", "P/Liste", "P/Trois"}) {
    ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, path, &h), YWN_OK);
    reg->CloseDomain(h);
  }
  list = Open("P/Liste");
  reg->AddItem(list, &index);
  reg->AddItem(list, &index);
  reg->CloseDomain(list);
  EXPECT_EQ(reg->GetNbChildDomains(DN_SETUP_HANDLE, "P", &count), YWN_OK);
  EXPECT_EQ(count, 3);
  const char* expected[] = {"Un", "Liste", "Trois"};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "P", i, &h), YWN_OK);
    char name[16];
    reg->GetDomainName(h, name, sizeof name);
    EXPECT_STREQ(name, expected[i]);
    reg->CloseDomain(h);
  }
  EXPECT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "P", 3, &h), YWN_BAD_INDEX);
  EXPECT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "P", -1, &h), YWN_BAD_INDEX);
  EXPECT_EQ(h, -1);
}

// The path is opened before the child and closed after it: a path without a
// handle holds a number for the time of the call, and the child takes the
// next one.
TEST_F(HandlesTest, AChildIsOpenedWhileItsPathIsOpen) {
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "A/B", &h), YWN_OK);
  reg->CloseDomain(h);
  int32_t child = -1;
  ASSERT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "A", 0, &child), YWN_OK);
  EXPECT_EQ(child, DN_SETUP_HANDLE + 2);
  int32_t a = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "A", &a), YWN_OK);
  EXPECT_EQ(a, DN_SETUP_HANDLE + 1) << "the path's number went back when the call ended";
  reg->CloseDomain(child);
  reg->CloseDomain(a);

  // Refused, the call leaves nothing open either.
  EXPECT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "A", 1, &child), YWN_BAD_INDEX);
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "A/B", &child), YWN_OK);
  EXPECT_EQ(child, DN_SETUP_HANDLE + 1);
  reg->CloseDomain(child);
}

TEST_F(HandlesTest, RenameKeyRenamesEveryItem) {
  int32_t list = -1, index = -1, h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Ancien", &list), YWN_OK);
  reg->AddItem(list, &index);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "ancien", "Nouveau"), YWN_OK);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Ancien"), YWN_KEY_MISSING);
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "NOUVEAU", &h), YWN_OK);
  EXPECT_EQ(h, list);
  int32_t count = 0;
  reg->GetNbItems(h, &count);
  EXPECT_EQ(count, 2);
  reg->SetPosition(h, 1);
  EXPECT_EQ(reg->SetDataInteger(h, "", 3), YWN_OK);
  // A null name changes nothing; an empty one leaves a key no path reaches,
  // which a list of several items never is.
  EXPECT_EQ(reg->RenameKey(h, "", nullptr), YWN_OK);
  EXPECT_EQ(reg->RenameKey(h, "", ""), YWN_FAILED);
  ASSERT_EQ(reg->RemoveItem(h, 1), YWN_OK);
  EXPECT_EQ(reg->RenameKey(h, "", ""), YWN_OK);
  int32_t size = 0;
  reg->GetDomainNameSize(h, &size);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Nouveau"), YWN_KEY_MISSING);
  EXPECT_EQ(reg->GetNbChildDomains(DN_SETUP_HANDLE, "", &count), YWN_OK);
  EXPECT_EQ(count, 1);
}

// The children of `path` under DN_SETUP, in order: each name (<> for none),
// with "*n" for a list of n items.
std::string ChildrenOf(IDataRegistry* reg, const char* path) {
  std::string listing;
  int32_t count = 0;
  reg->GetNbChildDomains(DN_SETUP_HANDLE, path, &count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = -1, items = 0;
    char name[64] = {};
    if (reg->OpenChildDomainAt(DN_SETUP_HANDLE, path, i, &child) != YWN_OK) return listing + " ?";
    reg->GetDomainName(child, name, sizeof name);
    reg->GetNbItems(child, &items);
    reg->CloseDomain(child);
    listing += std::string(listing.empty() ? "" : " ") + (*name ? name : "<>");
    if (items > 1) listing += "*" + std::to_string(items);
  }
  return listing;
}

// No two children of one key share a name (ignoring case) unless they are
// the items of one list: a rename onto a sibling's name is refused, the tree
// unchanged; a key may take its own name in another case, a name used under
// another key, or no name (keys without a name are keys of their own, never
// a list).
TEST_F(HandlesTest, RenameKeyRefusesASiblingsName) {
  const struct {
    const char* path;  // under T
    const char* name;
    int32_t code;
    const char* after;  // the children of T
  } cases[] = {
      {"Z", "x", YWN_KEY_EXISTS, "X Y Z L*2 S"},
      {"Y", "X", YWN_KEY_EXISTS, "X Y Z L*2 S"},
      {"Y", "l", YWN_KEY_EXISTS, "X Y Z L*2 S"},
      {"L", "Z", YWN_KEY_EXISTS, "X Y Z L*2 S"},
      {"L", "", YWN_FAILED, "X Y Z L*2 S"},
      {"X", "x", YWN_OK, "x Y Z L*2 S"},
      {"L", "l", YWN_OK, "X Y Z l*2 S"},
      {"Z", "W", YWN_OK, "X Y W L*2 S"},
      {"Z", "Sous", YWN_OK, "X Y Sous L*2 S"},
      {"Z", "", YWN_OK, "X Y <> L*2 S"},
      {"Z", nullptr, YWN_OK, "X Y Z L*2 S"},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.path) + " -> " + (c.name ? c.name : "null");
    for (const char* key : {"T/X", "T/Y", "T/Z", "T/L", "T/S/Sous"}) {
      ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, key, 1), YWN_OK) << key;
    }
    const int32_t list = Open("T/L");
    int32_t index = -1;
    ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
    reg->ResetFirstError();
    EXPECT_EQ(reg->RenameKey(DN_SETUP_HANDLE, ("T/" + std::string(c.path)).c_str(), c.name), c.code) << what;
    EXPECT_EQ(reg->GetFirstError(), c.code) << what;
    EXPECT_EQ(ChildrenOf(reg, "T"), c.after) << what;
    reg->CloseDomain(list);
    reg->ResetFirstError();
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "T"), YWN_OK) << what;
  }
  // Keys without a name side by side stay keys of their own.
  for (const char* key : {"T/A", "T/B"}) ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, key, 1), YWN_OK);
  EXPECT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "T/A", ""), YWN_OK);
  EXPECT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "T/B", ""), YWN_OK);
  EXPECT_EQ(ChildrenOf(reg, "T"), "<> <>");
}

// A list is a run of keys of one name: a key without a name heads none. An
// item asked for on it is refused, the key unchanged; a named key takes one.
TEST_F(HandlesTest, AKeyWithoutANameTakesNoItem) {
  for (const char* key : {"T/A", "T/B"}) ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, key, 1), YWN_OK);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "T/A", ""), YWN_OK);
  int32_t unnamed = -1, index = 7;
  ASSERT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "T", 0, &unnamed), YWN_OK);
  reg->ResetFirstError();
  EXPECT_EQ(reg->AddItem(unnamed, &index), YWN_FAILED);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(reg->InsertItem(unnamed, 0), YWN_FAILED);
  EXPECT_EQ(reg->InsertItem(unnamed, 1), YWN_BAD_INDEX);
  EXPECT_EQ(reg->GetFirstError(), YWN_FAILED);
  int32_t items = 0;
  reg->GetNbItems(unnamed, &items);
  EXPECT_EQ(items, 1);
  EXPECT_EQ(ChildrenOf(reg, "T"), "<> B");
  EXPECT_EQ(ReadInteger(unnamed, ""), 1);
  reg->CloseDomain(unnamed);
}

TEST_F(HandlesTest, RemoveKey) {
  int32_t h = -1, below = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "A/B/C", &below), YWN_OK);
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "A", &h), YWN_OK);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "A"), YWN_KEY_OPEN);
  EXPECT_EQ(reg->GetFirstError(), YWN_KEY_OPEN);
  reg->CloseDomain(h);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "A"), YWN_SUBKEY_OPEN);
  reg->CloseDomain(below);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "a"), YWN_OK);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "A"), YWN_KEY_MISSING);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "A"), YWN_KEY_MISSING);
  // The domains themselves stay open and cannot go.
  EXPECT_EQ(reg->RemoveKey(0, "DN_SETUP"), YWN_KEY_OPEN);

  // A list goes with all its items.
  int32_t list = -1, index = -1, count = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "L", &list), YWN_OK);
  reg->AddItem(list, &index);
  reg->AddItem(list, &index);
  reg->CloseDomain(list);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "L"), YWN_OK);
  reg->GetNbChildDomains(DN_SETUP_HANDLE, "", &count);
  EXPECT_EQ(count, 0);
}

TEST_F(HandlesTest, LongListsAndDeepTreesAreDestroyedWithoutRecursion) {
  constexpr int32_t kKeys = 100000;
  int32_t list = -1, index = -1, deep = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Longue", &list), YWN_OK);
  for (int32_t i = 1; i < kKeys; ++i) reg->AddItem(list, &index);
  EXPECT_EQ(index, kKeys - 1);
  reg->CloseDomain(list);
  std::string path = "Profond";
  for (int32_t i = 0; i < 2000; ++i) path += "/n";
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, path.c_str(), &h), YWN_OK);
  reg->CloseDomain(h);
  // Deeper still, one level at a time from the last handle.
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, path.c_str(), &deep), YWN_OK);
  for (int32_t i = 0; i < kKeys; ++i) {
    ASSERT_EQ(reg->CreateDomain(deep, "n", &h), YWN_OK);
    reg->CloseDomain(deep);
    deep = h;
  }
  reg->CloseDomain(deep);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Longue"), YWN_OK);
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Profond"), YWN_OK);
  EXPECT_EQ(reg->GetFirstError(), YWN_OK);
}

}  // namespace
}  // namespace ywn::test

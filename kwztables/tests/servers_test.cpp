#include "helpers.h"

using namespace kwztest;
using namespace kwz;

namespace {

TEST(FactoriesTest, QueryAcceptanceMatrix) {
  const GUID* all[] = {&IID_IUnknown,     &IID_IReadOnlyDataServer, &IID_IModifyDataServer, &IID_IFullDataServer,
                       &IID_IArrayDataServer, &IID_ICommand,        &IID_IMultiCommand};
  struct Row {
    IUnknown* object;
    bool accepts[7];
  };
  IUnknown* array = NewArray();
  IUnknown* map = NewMap();
  IUnknown* multi = Make<IUnknown>(make_NewMultiCommand, IID_IMultiCommand);
  const Row rows[] = {
      {array, {true, true, true, false, true, false, false}},
      {map, {true, true, true, true, false, false, false}},
      {multi, {true, false, false, false, false, true, true}},
  };
  for (const Row& row : rows) {
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Answers(row.object, *all[i]), row.accepts[i]) << i;
  }
  array->Release();
  map->Release();
  multi->Release();
}

TEST(FactoriesTest, FactoriesServeTheirInterfacesWithTheirLevels) {
  struct Case {
    int32_t (*factory)(GUID, void**);
    const GUID* id;
    bool made;
  };
  const Case cases[] = {
      {make_NewArrayDataServer, &IID_IReadOnlyDataServer, true}, {make_NewArrayDataServer, &IID_IFullDataServer, false},
      {make_NewArrayDataServer, &IID_IUnknown, false},           {make_NewFullDataServer, &IID_IArrayDataServer, false},
      {make_NewFullDataServer, &IID_IModifyDataServer, true},    {make_NewMultiCommand, &IID_ICommand, false},
      {make_NewMultiCommand, &IID_IMultiCommand, true},
  };
  for (const Case& c : cases) {
    IUnknown* object = Make<IUnknown>(c.factory, *c.id);
    EXPECT_EQ(object != nullptr, c.made);
    if (object != nullptr) object->Release();
  }

  // Levels: read only, modify, full for the array; always full for the map.
  auto* readOnly = Make<IFullDataServer>(make_NewArrayDataServer, IID_IReadOnlyDataServer);
  readOnly->Add(TCle(), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(readOnly), kErrAccess);
  readOnly->Release();
  auto* modify = Make<IFullDataServer>(make_NewArrayDataServer, IID_IModifyDataServer);
  modify->Add(TCle(), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(modify), kErrAccess);
  modify->Release();
  auto* map = Make<IFullDataServer>(make_NewFullDataServer, IID_IReadOnlyDataServer);
  map->Add(TCle("k"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(map), kOk);
  map->Release();

  GUID id{};
  void* out = &id;
  WyqCreateObject(nullptr, *Get_IID_TMultiCommand(&id), IID_ICommand, &out);
  EXPECT_EQ(out, nullptr);
  WyqCreateObject(nullptr, IID_IFullDataServer, IID_IFullDataServer, &out);
  EXPECT_EQ(out, nullptr);
  WyqCreateObject(nullptr, *Get_IID_TFullDataServerSTL(&id), IID_IFullDataServer, &out);
  ASSERT_NE(out, nullptr);
  IUnknown* created = static_cast<IUnknown*>(out);
  created->Release();
}

// A server holding itself goes with its last Release, during which the value
// it holds releases it once more, at a count of 0: it is destroyed once (the
// address sanitizer reports a second destruction), and what it holds goes.
TEST(FactoriesTest, ReleaseAtZeroNeverDestroysTwice) {
  int destroyed = 0;
  auto* probe = new CountedProbe(&destroyed);
  IArrayDataServer* a = NewArray();
  a->PushBack(TCle(), TValeur(static_cast<IUnknown*>(a)));
  a->PushBack(TCle(), TValeur(static_cast<IUnknown*>(probe)));
  probe->Release();
  EXPECT_EQ(probe->references, 1);
  a->Release();
  EXPECT_EQ(destroyed, 0);
  a->Release();  // the last reference
  EXPECT_EQ(destroyed, 1);
}

TEST(ArrayServerTest, OperationsLevelsAndLastErrors) {
  IArrayDataServer* a = NewArray();
  a->InsertBefore(TCle(0), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(a), kErrOutOfRange);
  a->PushBack(TCle("ignored"), TValeur(int32_t{10}));
  a->InsertBefore(TCle(0), TValeur(int32_t{5}));
  a->InsertAfter(TCle(1), TValeur(int32_t{20}));
  a->PushFront(TCle(), TValeur(int32_t{1}));
  a->Add(TCle(), TValeur(int32_t{30}));
  ASSERT_EQ(Count(a), 5);
  const int32_t expected[] = {1, 5, 10, 20, 30};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(LongAt(a, TCle(i)), expected[i]);
  EXPECT_EQ(LongAt(a, TCle("text addresses index 0")), 1);

  TValeur v;
  a->GetValue(TCle(5), &v);
  EXPECT_EQ(LastError(a), kErrOutOfRange);
  EXPECT_EQ(v.GetType(), TValeur::kVide);
  const TValeur* ref = nullptr;
  a->GetValueRef(TCle(-1), &ref);
  EXPECT_EQ(ref->GetType(), TValeur::kVide);
  bool exists = true;
  a->Exists(TCle(9), &exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(LastError(a), kOk);
  a->Remove(TCle(0));
  EXPECT_EQ(LongAt(a, TCle(0)), 5);
  a->Remove(TCle(4));
  EXPECT_EQ(LastError(a), kErrOutOfRange);

  // Walk by index.
  int32_t pos = 0, end = 0, seen = 0;
  a->GetFirstPos(&pos);
  a->GetEndPos(&end);
  for (; pos != end; a->NextPos(&pos), ++seen) {
    TCle k;
    a->GetAt(&pos, &k, &v);
    EXPECT_EQ(k.GetLong(), seen);
  }
  EXPECT_EQ(seen, 4);
  a->NextPos(&pos);
  EXPECT_EQ(pos, end);
  a->Clear();
  EXPECT_EQ(Count(a), 0);
  a->Release();
}

TEST(MapServerTest, OperationsAndLastErrors) {
  IFullDataServer* m = NewMap();
  m->Add(TCle("b"), TValeur(int32_t{2}));
  m->Add(TCle("a"), TValeur(int32_t{1}));
  m->Add(TCle(7), TValeur(int32_t{7}));
  m->Add(TCle("a"), TValeur(int32_t{100}));
  EXPECT_EQ(LastError(m), kErrExists);
  EXPECT_EQ(LongAt(m, TCle("a")), 1);
  m->Remove(TCle("missing"));
  EXPECT_EQ(LastError(m), kOk);
  TValeur v;
  m->GetValue(TCle("missing"), &v);
  EXPECT_EQ(LastError(m), kErrNotFound);
  bool exists = false;
  m->Exists(TCle("a"), &exists);
  EXPECT_TRUE(exists);
  EXPECT_EQ(LastError(m), kErrNotFound);  // Exists leaves the last error alone
  m->SetValue(TCle("missing"), TValeur(int32_t{0}));
  EXPECT_EQ(LastError(m), kErrNotFound);
  m->SetValue(TCle("b"), TValeur(int32_t{22}));
  EXPECT_EQ(LongAt(m, TCle("b")), 22);

  // Key order: longs before texts.
  std::vector<std::string> order;
  int32_t pos = 0, end = 0;
  m->GetFirstPos(&pos);
  m->GetEndPos(&end);
  for (; pos != end; m->NextPos(&pos)) {
    TCle k;
    m->GetAt(&pos, &k, &v);
    order.push_back(TexteCle(k));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"'7L''0x7'", "\"a\"", "\"b\""}));
  m->Release();

  IFullDataServer* empty = NewMap();
  empty->GetFirstPos(&pos);
  empty->GetEndPos(&end);
  EXPECT_EQ(pos, end);
  empty->Release();
}

TEST(MapServerTest, ChangingTheMapEndsTheWalk) {
  IFullDataServer* m = NewMap();
  for (int32_t i = 0; i < 4; ++i) m->Add(TCle(i), TValeur(i));
  int32_t pos = 0, end = 0;
  m->GetFirstPos(&pos);
  m->GetEndPos(&end);
  m->NextPos(&pos);
  m->Remove(TCle(1));  // the entry the walk stands on
  TCle k;
  TValeur v;
  m->GetAt(&pos, &k, &v);
  EXPECT_EQ(LastError(m), kErrNotFound);
  m->NextPos(&pos);
  EXPECT_EQ(pos, end);
  m->Release();
}

TEST(ServerTest, Names) {
  IFullDataServer* m = NewMap();
  m->SetName("0123456789012345678901234567890123456789");
  char buffer[64];
  m->GetName(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "0123456789012345678901234567890");  // 31 characters at most
  m->GetName(buffer, 1);
  EXPECT_STREQ(buffer, "");
  m->GetName(buffer, 5);
  EXPECT_STREQ(buffer, "0123");
  m->GetName(buffer, 0);  // nothing written, nothing read
  m->Release();
}

// Each class has one empty value whose address a missing entry gives, also
// through a compound key that leads nowhere.
TEST(ServerTest, OneSharedEmptyValuePerClass) {
  IArrayDataServer* arrays[] = {NewArray(), NewArray()};
  IFullDataServer* maps[] = {NewMap(), NewMap()};
  maps[1]->Add(TCle("n"), TValeur(int32_t{1}));
  TCle throughNumber("n");
  throughNumber.Ajoute(TCle(0));
  const TValeur* ref[6] = {};
  arrays[0]->GetValueRef(TCle(3), &ref[0]);
  arrays[1]->GetValueRef(TCle(-1), &ref[1]);
  maps[0]->GetValueRef(TCle("absent"), &ref[2]);
  maps[1]->GetValueRef(TCle(7), &ref[3]);
  maps[1]->GetValueRef(throughNumber, &ref[4]);
  arrays[0]->GetValueRef(throughNumber, &ref[5]);
  for (const TValeur* r : ref) EXPECT_EQ(r->GetType(), TValeur::kVide);
  EXPECT_EQ(ref[0], ref[1]);
  EXPECT_EQ(ref[2], ref[3]);
  EXPECT_EQ(ref[2], ref[4]);
  EXPECT_EQ(ref[0], ref[5]);
  EXPECT_NE(ref[0], ref[2]);
  for (IArrayDataServer* a : arrays) a->Release();
  for (IFullDataServer* m : maps) m->Release();
}

// A key made of the components in `parts`, numbers and texts.
TCle Path(std::initializer_list<TCle> parts) {
  TCle key = *parts.begin();
  for (auto part = parts.begin() + 1; part != parts.end(); ++part) key.Ajoute(*part);
  return key;
}

TEST(CompoundKeyTest, ForwardsToNestedServers) {
  IFullDataServer* root = NewMap();
  IArrayDataServer* nested = NewArray();
  IFullDataServer* nestedMap = NewMap();
  root->Add(TCle("liste"), TValeur(static_cast<IUnknown*>(nested)));
  root->Add(TCle("table"), TValeur(static_cast<IUnknown*>(nestedMap)));
  root->Add(TCle("nombre"), TValeur(int32_t{3}));
  nested->PushBack(TCle(), TValeur(int32_t{40}));

  // A one-component key is the map's own, even when it holds a nested
  // server: the key is there, nothing changes.
  root->Add(TCle("table"), TValeur(int32_t{9}));
  EXPECT_EQ(LastError(root), kErrExists);
  EXPECT_EQ(Count(nestedMap), 0);
  root->Add(TCle("liste"), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(root), kErrExists);
  EXPECT_EQ(Count(nested), 1);
  // Through a compound key, an insertion whose last component names a nested
  // server goes into it; the array server does not answer the map's Add.
  root->Add(Path({TCle("table"), TCle("table")}), TValeur(int32_t{9}));
  EXPECT_EQ(LastError(root), kOk);
  EXPECT_EQ(LongAt(nestedMap, TCle("table")), 9);
  IFullDataServer* holder = NewMap();
  holder->Add(TCle("racine"), TValeur(static_cast<IUnknown*>(root)));
  holder->Add(Path({TCle("racine"), TCle("liste")}), TValeur(int32_t{1}));
  EXPECT_EQ(LastError(holder), kErrNotFound);
  EXPECT_EQ(Count(nested), 1);
  holder->Release();

  TCle into("liste");
  into.Ajoute(TCle(0));
  EXPECT_EQ(LongAt(root, into), 40);
  root->SetValue(into, TValeur(int32_t{41}));
  EXPECT_EQ(LongAt(nested, TCle(0)), 41);
  TCle past("liste");
  past.Ajoute(TCle(3));
  TValeur v;
  root->GetValue(past, &v);
  EXPECT_EQ(LastError(root), kErrOutOfRange);  // the nested server's error

  TCle through("nombre");
  through.Ajoute(TCle(0));
  root->GetValue(through, &v);
  EXPECT_EQ(LastError(root), kErrNotFound);
  EXPECT_EQ(v.GetType(), TValeur::kVide);
  const TValeur* ref = nullptr;
  root->GetValueRef(through, &ref);
  EXPECT_EQ(ref->GetType(), TValeur::kVide);

  // Array holding an array: a one-component key naming it appends there, with
  // PushBack and the Add that is PushBack; the other insertions are the
  // array's own.
  IArrayDataServer* outer = NewArray();
  outer->PushBack(TCle(), TValeur(static_cast<IUnknown*>(nested)));
  outer->PushBack(TCle(0), TValeur(int32_t{2}));
  EXPECT_EQ(LastError(outer), kOk);
  EXPECT_EQ(Count(outer), 1);
  EXPECT_EQ(Count(nested), 2);
  outer->Add(TCle(0), TValeur(int32_t{3}));
  EXPECT_EQ(Count(outer), 1);
  EXPECT_EQ(Count(nested), 3);
  outer->PushFront(TCle(0), TValeur(int32_t{4}));     // outer = [4, nested]
  outer->InsertBefore(TCle(1), TValeur(int32_t{6}));  // outer = [4, 6, nested]
  outer->InsertAfter(TCle(2), TValeur(int32_t{8}));   // outer = [4, 6, nested, 8]
  EXPECT_EQ(LastError(outer), kOk);
  EXPECT_EQ(Count(nested), 3);
  ASSERT_EQ(Count(outer), 4);
  EXPECT_EQ(LongAt(outer, TCle(0)), 4);
  EXPECT_EQ(LongAt(outer, TCle(1)), 6);
  EXPECT_EQ(LongAt(outer, TCle(3)), 8);
  outer->Remove(TCle(3));
  outer->Remove(TCle(1));
  outer->Remove(TCle(0));
  outer->PushBack(TCle(1), TValeur(int32_t{5}));
  TCle throughPlain(1);
  throughPlain.Ajoute(TCle(0));
  outer->PushBack(throughPlain, TValeur(int32_t{2}));  // through a value that is no server
  EXPECT_EQ(LastError(outer), kErrExists);
  EXPECT_EQ(Count(outer), 2);
  outer->Release();

  nestedMap->Release();
  nested->Release();
  root->Release();
}

// Every component of a key is resolved, whatever server it lands on: the
// server itself, reached through its own entries, acts on the last one.
TEST(CompoundKeyTest, KeysThatComeBackToTheServerActOnTheirLastComponent) {
  IArrayDataServer* a = NewArray();
  a->PushBack(TCle(), TValeur(static_cast<IUnknown*>(a)));
  a->PushBack(TCle(0), TValeur(int32_t{5}));  // names a itself: appended there
  ASSERT_EQ(Count(a), 2);                       // a = [a, 5]

  EXPECT_EQ(LongAt(a, Path({TCle(0), TCle(1)})), 5);
  EXPECT_EQ(LastError(a), kOk);
  EXPECT_EQ(LongAt(a, Path({TCle(0), TCle(0), TCle(1)})), 5);
  TValeur v;
  a->GetValue(Path({TCle(0), TCle(7)}), &v);
  EXPECT_EQ(v.GetType(), TValeur::kVide);
  EXPECT_EQ(LastError(a), kErrOutOfRange);
  bool exists = true;
  a->Exists(Path({TCle(0), TCle(7)}), &exists);
  EXPECT_FALSE(exists);
  a->Exists(Path({TCle(0), TCle(1)}), &exists);
  EXPECT_TRUE(exists);
  const TValeur* ref = nullptr;
  a->GetValueRef(Path({TCle(0), TCle(1)}), &ref);
  int32_t n = 0;
  EXPECT_EQ(ref->GetLong(&n), 0);
  EXPECT_EQ(n, 5);

  a->SetValue(Path({TCle(0), TCle(1)}), TValeur(int32_t{6}));
  EXPECT_EQ(LongAt(a, TCle(1)), 6);
  a->InsertBefore(Path({TCle(0), TCle(1)}), TValeur(int32_t{9}));  // a = [a, 9, 6]
  a->InsertAfter(Path({TCle(0), TCle(2)}), TValeur(int32_t{3}));   // a = [a, 9, 6, 3]
  EXPECT_EQ(LastError(a), kOk);
  // Like any array server it lands on, it does not answer the map's
  // interface, to which removal belongs.
  a->Remove(Path({TCle(0), TCle(2)}));
  EXPECT_EQ(LastError(a), kErrNotFound);
  ASSERT_EQ(Count(a), 4);
  a->Remove(TCle(2));  // a = [a, 9, 3]
  ASSERT_EQ(Count(a), 3);
  EXPECT_EQ(LongAt(a, TCle(1)), 9);
  EXPECT_EQ(LongAt(a, TCle(2)), 3);

  // Through another server and back: a[0] = b, b[0] = a.
  IArrayDataServer* b = NewArray();
  b->PushBack(TCle(), TValeur(static_cast<IUnknown*>(a)));
  a->SetValue(TCle(0), TValeur(static_cast<IUnknown*>(b)));
  EXPECT_EQ(LongAt(a, Path({TCle(0), TCle(0), TCle(2)})), 3);
  EXPECT_EQ(LongAt(b, Path({TCle(0), TCle(0), TCle(0), TCle(1)})), 9);
  // An insertion whose key names a server holding the other bounces between
  // the two: the forwarding ends, with a failure.
  a->PushBack(TCle(0), TValeur(int32_t{2}));
  EXPECT_NE(LastError(a), kOk);
  EXPECT_EQ(Count(a), 3);

  IFullDataServer* m = NewMap();
  m->Add(TCle("self"), TValeur(static_cast<IUnknown*>(m)));
  m->Add(TCle("x"), TValeur(int32_t{7}));
  EXPECT_EQ(LongAt(m, Path({TCle("self"), TCle("x")})), 7);
  EXPECT_EQ(LongAt(m, Path({TCle("self"), TCle("self"), TCle("x")})), 7);
  m->GetValue(Path({TCle("self"), TCle("y")}), &v);
  EXPECT_EQ(LastError(m), kErrNotFound);
  m->Add(Path({TCle("self"), TCle("y")}), TValeur(int32_t{8}));
  EXPECT_EQ(LastError(m), kOk);
  EXPECT_EQ(LongAt(m, TCle("y")), 8);
  m->Add(Path({TCle("self"), TCle("x")}), TValeur(int32_t{0}));
  EXPECT_EQ(LastError(m), kErrExists);
  EXPECT_EQ(LongAt(m, TCle("x")), 7);
  m->SetValue(Path({TCle("self"), TCle("x")}), TValeur(int32_t{70}));
  m->Remove(Path({TCle("self"), TCle("y")}));
  EXPECT_EQ(Count(m), 2);
  EXPECT_EQ(LongAt(m, TCle("x")), 70);

  // Break the cycles so that every server goes.
  m->Remove(TCle("self"));
  a->SetValue(TCle(0), TValeur());
  m->Release();
  b->Release();
  a->Release();
}

// A server reached through the entry of another, which alone holds it, and
// asked to change that very entry through a key leading back there: it lets
// go of what holds it, and lives until its call ends.
TEST(CompoundKeyTest, AServerLetGoOfByItsOwnCallLivesUntilTheCallEnds) {
  for (const bool remove : {false, true}) {
    int destroyed = 0;
    IFullDataServer* holder = NewMap();
    IFullDataServer* held = NewMap();
    auto* probe = new CountedProbe(&destroyed);
    held->Add(TCle("probe"), TValeur(static_cast<IUnknown*>(probe)));
    probe->Release();
    held->Add(TCle("back"), TValeur(static_cast<IUnknown*>(holder)));
    holder->Add(TCle("held"), TValeur(static_cast<IUnknown*>(held)));
    held->Release();  // `held` is borrowed from here on: `holder` alone holds it
    if (remove) {
      held->Remove(Path({TCle("back"), TCle("held")}));
    } else {
      held->SetValue(Path({TCle("back"), TCle("held")}), TValeur(int32_t{1}));
    }
    EXPECT_EQ(destroyed, 1) << remove;
    EXPECT_EQ(Count(holder), remove ? 0 : 1) << remove;
    EXPECT_EQ(LastError(holder), kOk) << remove;
    holder->Release();
  }
}

}  // namespace

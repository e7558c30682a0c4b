#include <cstring>

#include "helpers.h"

using namespace kwztest;

namespace {

TEST(ValeurTest, ReadersMatchOnlyTheirCode) {
  const TValeur f(1.5f);
  float fl = 0;
  EXPECT_EQ(f.GetFloat(&fl), 0);
  EXPECT_FLOAT_EQ(fl, 1.5f);
  int32_t l = 99;
  EXPECT_EQ(f.GetLong(&l), 1);
  EXPECT_EQ(l, 0);
  void* p = &l;
  EXPECT_EQ(f.GetPointer(&p), 1);
  EXPECT_EQ(p, nullptr);

  const char block[] = {1, 2, 3};
  const TValeur b(block, 3);
  uint32_t length = 0;
  EXPECT_EQ(b.GetType(), TValeur::kBloc);
  EXPECT_EQ(b.GetLength(&length), 0);
  EXPECT_EQ(length, 3u);
  const TValeur raw(block, 0);
  EXPECT_EQ(raw.GetType(), TValeur::kPointeur);
  EXPECT_EQ(raw.GetPointer(&p), 0);
  EXPECT_EQ(p, block);
  EXPECT_EQ(TValeur(static_cast<const char*>(nullptr)).GetType(), TValeur::kVide);
}

TEST(ValeurTest, CopiesAreDeepAndSelfAssignmentIsSafe) {
  TValeur text("bonjour");
  {
    TValeur copy(text);
    copy = TValeur("autre");
  }
  void* p = nullptr;
  text.GetPointer(&p);
  EXPECT_STREQ(static_cast<char*>(p), "bonjour");
  TValeur& same = text;
  text = same;
  text.GetPointer(&p);
  EXPECT_STREQ(static_cast<char*>(p), "bonjour");

  const char data[] = {9, 8, 7, 6};
  TValeur block(data, 4);
  TValeur copy = block;
  void* a = nullptr;
  void* b = nullptr;
  block.GetPointer(&a);
  copy.GetPointer(&b);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::memcmp(a, b, 4), 0);
}

TEST(ValeurTest, InterfaceValuesHoldOneReferenceEach) {
  int destroyed = 0;
  auto* probe = new CountedProbe(&destroyed);
  {
    TValeur one(static_cast<IUnknown*>(probe));
    EXPECT_EQ(probe->references, 2);
    TValeur two = one;
    EXPECT_EQ(probe->references, 3);
    TValeur three;
    three = two;
    EXPECT_EQ(probe->references, 4);
    three = two;  // reassigning the same object releases the old reference first
    EXPECT_EQ(probe->references, 4);
    TValeur& same = three;
    three = same;
    EXPECT_EQ(probe->references, 4);
    IUnknown* held = nullptr;
    EXPECT_EQ(two.GetInterface(&held), 0);
    EXPECT_EQ(held, probe);
    EXPECT_EQ(probe->references, 4);  // reading does not add a reference
  }
  EXPECT_EQ(probe->references, 1);
  EXPECT_EQ(destroyed, 0);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(CleTest, EqualityAndMapOrder) {
  TCleLess less;
  EXPECT_TRUE(TCle() == TCle());
  EXPECT_FALSE(less(TCle(), TCle()));
  EXPECT_TRUE(less(TCle(5), TCle("A")));
  EXPECT_TRUE(less(TCle(-3), TCle(2)));
  EXPECT_TRUE(less(TCle("A"), TCle("B")));
  EXPECT_TRUE(less(TCle(), TCle(0)));

  TCle a1("A");
  a1.Ajoute(TCle(1));
  TCle a2("A");
  a2.Ajoute(TCle(2));
  EXPECT_FALSE(a1 == a2);
  EXPECT_FALSE(less(a1, a2));
  EXPECT_FALSE(less(a2, a1));
  TCle copy = a1;
  EXPECT_TRUE(copy == a1);
  copy = copy;
  EXPECT_TRUE(copy == a1);
  // A key given a part of its own chain takes that part whole.
  TCle chain("A");
  chain.Ajoute(TCle("B")).Ajoute(TCle(3));
  chain = *chain.GetSousCle();
  TCle rest("B");
  rest.Ajoute(TCle(3));
  EXPECT_TRUE(chain == rest);
  EXPECT_EQ(TCle("x").ArrayIndex(), 0);
  EXPECT_EQ(TCle(7).ArrayIndex(), 7);
}

TEST(CleTest, LongChainsAreFreedWithoutDeepRecursion) {
  TCle key(0);
  const TCle* last = &key;
  for (int32_t i = 1; i < 200000; ++i) {
    const_cast<TCle*>(last)->Ajoute(TCle(i));  // appending to the last component is immediate
    last = last->GetSousCle();
  }
  TCle copy = key;
  EXPECT_TRUE(copy == key);
}

TEST(TextFormTest, KeysAndValues) {
  TCle compound("A");
  compound.Ajoute(TCle(5));
  const std::pair<std::string, std::string> cases[] = {
      {TexteCle(TCle("nom")), "\"nom\""},
      {TexteCle(TCle(5)), "'5L''0x5'"},
      {TexteCle(TCle(0x41424344)), "\"ABCD\""},
      {TexteCle(TCle()), "cle vide typeclelong:0 Value cle:0"},
      {TexteCle(compound), "\"A\"-'5L''0x5'"},
      {TexteValeur(TValeur()), "(type:vide)"},
      {TexteValeur(TValeur(int16_t{-2})), "(type:short):-2"},
      {TexteValeur(TValeur(int32_t{12})), "(type:long):'12L''0xc'"},
      {TexteValeur(TValeur(2.5)), "(type:double):2.5"},
      {TexteValeur(TValeur("abc")), "(type:char):abc"},
      {TexteValeur(TValeur("\x01\xff", 2)), "(type:void par copie):1 ff "},
      {TexteValeur(TValeur(reinterpret_cast<const void*>(uintptr_t{0x1f2e3d4c}), 0)), "(type:pointeur void):0x1f2e3d4c"},
      {TexteValeur(TValeur(static_cast<const void*>(nullptr), 0)), "(type:pointeur void):0x0"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);

  IArrayDataServer* array = NewArray();
  IFullDataServer* map = NewMap();
  EXPECT_EQ(TexteValeur(TValeur(static_cast<IUnknown*>(map))), "(type IUnknown):(type IFullDataServer):");
  EXPECT_EQ(TexteValeur(TValeur(static_cast<IUnknown*>(array))), "(type IUnknown):(type IArrayDataServer):");
  array->Release();
  map->Release();
}

}  // namespace

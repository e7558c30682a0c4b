/*
 * Checks how values and keys copy, compare, print and give up what they own. Text and blocks are
 * checked by their bytes and addresses, and objects by the reference count of a probe that also
 * reports its destruction through an int. The key tests cover equality, map order and very long
 * chains, and the text forms are compared with exact strings. The last test combines these parts:
 * it overwrites a value with one stored inside the server it holds, and uses the text form to see
 * what survived.
 */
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
  // A reader that doesn't match returns 1 and still writes its output: the 99 becomes 0 here, and
  // the pointer below becomes null.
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
  // With length 0 nothing is copied: the value keeps the caller's address, so the same array gives
  // a kBloc with length 3 and a kPointeur here.
  const TValeur raw(block, 0);
  EXPECT_EQ(raw.GetType(), TValeur::kPointeur);
  EXPECT_EQ(raw.GetPointer(&p), 0);
  EXPECT_EQ(p, block);
  EXPECT_EQ(TValeur(static_cast<const char*>(nullptr)).GetType(), TValeur::kVide);
}

TEST(ValeurTest, CopiesAreDeepAndSelfAssignmentIsSafe) {
  TValeur text("bonjour");
  {
    // The copy is overwritten and destroyed before `text` is read again, so a buffer shared
    // between the two would show up as lost text.
    TValeur copy(text);
    copy = TValeur("autre");
  }
  void* p = nullptr;
  text.GetPointer(&p);
  EXPECT_STREQ(static_cast<char*>(p), "bonjour");
  TValeur& same = text;
  // Self-assignment has to keep the text, which freeing the old buffer before copying would lose.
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
  // The probe starts with one reference, the test's own, so each live value adds one to it: 2, 3,
  // then 4 with three values.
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
  // The three values are gone, 4 - 3 = 1, and the object lives until the test releases its own
  // reference.
  EXPECT_EQ(probe->references, 1);
  EXPECT_EQ(destroyed, 0);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(CleTest, EqualityAndMapOrder) {
  TCleLess less;
  EXPECT_TRUE(TCle() == TCle());
  EXPECT_FALSE(less(TCle(), TCle()));
  // Across types, an empty key sorts before a long, even 0, and a long sorts before a text.
  EXPECT_TRUE(less(TCle(5), TCle("A")));
  EXPECT_TRUE(less(TCle(-3), TCle(2)));
  EXPECT_TRUE(less(TCle("A"), TCle("B")));
  EXPECT_TRUE(less(TCle(), TCle(0)));

  TCle a1("A");
  a1.Ajoute(TCle(1));
  TCle a2("A");
  a2.Ajoute(TCle(2));
  // Equality compares the whole chain, but the order looks no further than the first component
  // here: A-1 and A-2 differ, yet neither comes before the other, so a container ordered by
  // TCleLess treats them as the same key.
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
  // The source belongs to the chain being overwritten, so it must be taken before the old
  // components are freed.
  chain = *chain.GetSousCle();
  TCle rest("B");
  rest.Ajoute(TCle(3));
  EXPECT_TRUE(chain == rest);
  // A text key gives index 0, the same as the long key 0.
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
  // Copying, comparing and, at the end of the test, destroying both chains each go through 200000
  // components; one nested call per component could exhaust the stack.
  TCle copy = key;
  EXPECT_TRUE(copy == key);
}

TEST(TextFormTest, KeysAndValues) {
  TCle compound("A");
  compound.Ajoute(TCle(5));
  // A long whose four bytes are printable letters is shown as text (0x41 to 0x44 give ABCD), while
  // 5 is shown in decimal and hexadecimal. Block bytes print unsigned, so \xff gives ff and not a
  // sign-extended number.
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

// A value assigned from inside what it holds: the source an entry of a
// server this value is the only holder of. The copy is taken before that
// server goes. Reached through SetValue of a map or an array whose entry
// holds the server, the source given by GetValueRef, directly or through a
// compound key.
TEST(ValeurTest, AssignedFromInsideWhatItHolds) {
  int destroyed = 0;
  const char block[] = {0, 1, 2, 3};
  struct Source {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the counter and the block
    // are passed as arguments.
    TValeur (*make)(int* destroyed, const char* block);
    std::string text;  // of the value, once assigned
  };
  const Source sources[] = {
      {"a text", [](int*, const char*) { return TValeur("bonjour"); }, "(type:char):bonjour"},
      {"a block", [](int*, const char* b) { return TValeur(b, 4); }, "(type:void par copie):0 1 2 3 "},
      {"a long", [](int*, const char*) { return TValeur(int32_t{7}); }, "(type:long):'7L''0x7'"},
      {"an object held there only",
       [](int* d, const char*) {
         auto* probe = new CountedProbe(d);
         TValeur v(static_cast<IUnknown*>(probe));
         // Drops the creation reference, leaving the value as the only owner of the probe.
         probe->Release();
         return v;
       },
       "(type IUnknown):"},
  };
  enum class Through { kValue, kMap, kArray, kCompoundKey };
  for (const Source& source : sources) {
    for (const Through through : {Through::kValue, Through::kMap, Through::kArray, Through::kCompoundKey}) {
      const std::string what = std::string(source.what) + ", through " + std::to_string(static_cast<int>(through));
      destroyed = 0;
      // The nested map, holding the source under "x", held by `holder` alone.
      IFullDataServer* nested = NewMap();
      nested->Add(TCle("x"), source.make(&destroyed, block));
      IFullDataServer* map = NewMap();
      IArrayDataServer* array = NewArray();
      TValeur holder(static_cast<IUnknown*>(nested));
      map->Add(TCle("a"), holder);
      array->PushBack(TCle(), holder);
      // With `holder` emptied, the nested map has three references left: the one from NewMap, the
      // map's entry and the array's entry. Each case below drops all but one.
      holder = TValeur();
      const TValeur* ref = nullptr;
      TValeur direct;
      switch (through) {
        case Through::kValue:
          // `direct` takes its reference before the other three go, so `nested` stays usable as a
          // plain pointer until the assignment.
          direct = TValeur(static_cast<IUnknown*>(nested));
          map->Remove(TCle("a"));
          array->Remove(TCle(0));
          nested->Release();
          nested->GetValueRef(TCle("x"), &ref);
          // Releasing the old content destroys the nested map and the entry `ref` points to, so
          // neither `nested` nor `ref` may be used after this line.
          direct = *ref;
          EXPECT_EQ(TexteValeur(direct), source.text) << what;
          break;
        case Through::kMap:
        case Through::kCompoundKey:
          array->Remove(TCle(0));
          nested->Release();
          if (through == Through::kMap) {
            nested->GetValueRef(TCle("x"), &ref);
          } else {
            // The compound key goes through entry "a" into the nested map and reaches the same "x"
            // entry as the direct lookup.
            TCle key("a");
            key.Ajoute(TCle("x"));
            map->GetValueRef(key, &ref);
          }
          // Entry "a" is now the nested map's only holder, so replacing it destroys the map that
          // `*ref` lives in.
          map->SetValue(TCle("a"), *ref);
          EXPECT_EQ(LastError(map), kwz::kOk) << what;
          map->GetValue(TCle("a"), &direct);
          EXPECT_EQ(TexteValeur(direct), source.text) << what;
          break;
        case Through::kArray:
          // Mirror of the map case: the array's entry 0 is left as the only holder.
          map->Remove(TCle("a"));
          nested->Release();
          nested->GetValueRef(TCle("x"), &ref);
          array->SetValue(TCle(0), *ref);
          EXPECT_EQ(LastError(array), kwz::kOk) << what;
          array->GetValue(TCle(0), &direct);
          EXPECT_EQ(TexteValeur(direct), source.text) << what;
          break;
      }
      // The object the nested map held lives on in its one holder left.
      EXPECT_EQ(destroyed, 0) << what;
      // `direct` may hold a second reference to the probe, so it is emptied before the servers go.
      // Only the object source touches the counter, hence 1 for it and 0 for the others.
      direct = TValeur();
      map->Release();
      array->Release();
      EXPECT_EQ(destroyed, source.text == "(type IUnknown):" ? 1 : 0) << what;
    }
  }
}

// Item lists with their position, and the deep copy of a subtree.
#include "registry_fixture.h"

namespace ywn::test {
namespace {

// The helpers work through the current item of the list: an empty path on a list handle reads or
// writes the item that SetPosition last chose. MakeList and Values both leave the list on its last
// item, so a test that cares about the position must set it, or check it, before or after them
// accordingly.
class ItemsTest : public RegistryTest {
 protected:
  // A list "L" under DN_SETUP whose items hold the integers 0 .. count-1.
  int32_t MakeList(int32_t count) {
    int32_t list = -1, index = -1;
    EXPECT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "L", &list), YWN_OK);
    // A new key already counts as one item, so only count - 1 are added: for a count of 3, two
    // calls to AddItem give items 0, 1 and 2.
    for (int32_t i = 1; i < count; ++i) reg->AddItem(list, &index);
    for (int32_t i = 0; i < count; ++i) {
      reg->SetPosition(list, i);
      reg->SetDataInteger(list, "", i);
    }
    // The handle is returned open. A test that removes "L" must close it first, as RemoveKey
    // refuses an open key with YWN_KEY_OPEN.
    return list;
  }
  // Reads the whole list by moving its position, so CurrentValue has to be asked before this, not
  // after.
  std::vector<int32_t> Values(int32_t list) {
    int32_t count = 0, position = -1;
    reg->GetNbItems(list, &count);
    std::vector<int32_t> values;
    for (int32_t i = 0; i < count; ++i) {
      reg->SetPosition(list, i);
      // Set anew for each item, so that an item without a value shows as -1 and not as the value
      // of the item before it.
      int32_t value = -1;
      reg->GetDataInteger(list, "", &value);
      values.push_back(value);
    }
    (void)position;
    return values;
  }
  int32_t CurrentValue(int32_t list) {
    int32_t value = -1;
    reg->GetDataInteger(list, "", &value);
    return value;
  }
};

TEST_F(ItemsTest, AddItemTurnsAKeyIntoAList) {
  int32_t h = -1, index = -1, count = 0;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Cle", &h), YWN_OK);
  reg->GetNbItems(h, &count);
  // A key that was never given a further item is a list of one.
  EXPECT_EQ(count, 1);
  ASSERT_EQ(reg->AddItem(h, &index), YWN_OK);
  // Indexes count from 0, so the second item is 1, and with two items the positions 2 and -1 are
  // both refused below.
  EXPECT_EQ(index, 1);
  reg->GetNbItems(h, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reg->SetPosition(h, 2), YWN_BAD_INDEX);
  EXPECT_EQ(reg->SetPosition(h, -1), YWN_BAD_INDEX);
  EXPECT_EQ(reg->AddItem(99, &index), YWN_BAD_HANDLE);
  // A failed AddItem overwrites the index: it held 1 from the call above.
  EXPECT_EQ(index, -1);
  // Opening the list by name from its parent resets the position; an empty path does not.
  reg->SetPosition(h, 1);
  int32_t again = -1;
  reg->OpenDomain(h, "", &again);
  // Opening with the empty path left the list on item 1, so the integer goes there and item 0
  // stays empty.
  EXPECT_EQ(reg->SetDataInteger(h, "", 1), YWN_OK);
  // Opened by name, the list goes back to item 0, and the read through h sees it: the position
  // belongs to the list and not to one opening of it.
  reg->OpenDomain(DN_SETUP_HANDLE, "Cle", &again);
  EXPECT_EQ(reg->GetDataInteger(h, "", &index), YWN_WRONG_TYPE_READ);  // item 0 has no value
}

// The new item takes the index given, and the item that was there moves up with all that follow:
// index 1 in 0, 1, 2 gives 0, empty, 1, 2.
TEST_F(ItemsTest, InsertItem) {
  const struct {
    int32_t index;
    std::vector<int32_t> values;  // -1 for the new, empty item
  } cases[] = {
      {0, {-1, 0, 1, 2}},
      {1, {0, -1, 1, 2}},
      {2, {0, 1, -1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const int32_t list = MakeList(3);
    ASSERT_EQ(reg->InsertItem(list, c.index), YWN_OK);
    // The caller's handle stays valid, on the new first item when inserted at 0.
    EXPECT_EQ(Values(list), c.values);
    // A further item still goes after the last one.
    int32_t added = -1;
    ASSERT_EQ(reg->AddItem(list, &added), YWN_OK);
    // Three items and the inserted one make four, so the next index is 4.
    EXPECT_EQ(added, 4);
    std::vector<int32_t> longer = c.values;
    longer.push_back(-1);
    EXPECT_EQ(Values(list), longer);
    int32_t reopened = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "L", &reopened), YWN_OK);
    EXPECT_EQ(reopened, list);
    // Both variables hold the same handle number, but each opening needs its own close before
    // RemoveKey accepts the key. The removal in turn lets the next pass create "L" again.
    reg->CloseDomain(reopened);
    reg->CloseDomain(list);
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "L"), YWN_OK);
  }
  const int32_t list = MakeList(2);
  // Only the index of an existing item is accepted. With two items, 2 would mean adding at the
  // end, which is the work of AddItem.
  EXPECT_EQ(reg->InsertItem(list, 2), YWN_BAD_INDEX);
  EXPECT_EQ(reg->InsertItem(list, -1), YWN_BAD_INDEX);
}

// The current item stays the same item when another one goes, even if its index changes: with item
// 2 current, removing item 1 leaves value 2 current, now at index 1. When the current item itself
// goes, the next one takes over, or the one before it if it was the last.
TEST_F(ItemsTest, RemoveItemKeepsPositionOnAnItem) {
  const struct {
    int32_t count, position, removed;
    std::vector<int32_t> values;
    int32_t current;  // value of the current item afterwards
  } cases[] = {
      {3, 1, 0, {1, 2}, 1},  // the first item goes: the second becomes the head
      {3, 0, 0, {1, 2}, 1},
      {3, 2, 1, {0, 2}, 2},
      {3, 2, 2, {0, 1}, 1},  // the current, last item goes
      {4, 2, 1, {0, 2, 3}, 2},
      {2, 1, 1, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " " << c.position << " " << c.removed);
    const int32_t list = MakeList(c.count);
    reg->SetPosition(list, c.position);
    ASSERT_EQ(reg->RemoveItem(list, c.removed), YWN_OK);
    // Checked before Values, which moves the position to the last item.
    EXPECT_EQ(CurrentValue(list), c.current);
    EXPECT_EQ(Values(list), c.values);
    int32_t added = -1;
    ASSERT_EQ(reg->AddItem(list, &added), YWN_OK);  // still after the last item
    std::vector<int32_t> longer = c.values;
    longer.push_back(-1);
    EXPECT_EQ(Values(list), longer);
    int32_t reopened = -1;
    ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "L", &reopened), YWN_OK);
    // The handle must still stand for the list when item 0 was removed and another item became the
    // head.
    EXPECT_EQ(reopened, list);
    reg->CloseDomain(reopened);
    reg->CloseDomain(list);
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "L"), YWN_OK);
  }
  const int32_t list = MakeList(1);
  // Index 0 exists, but a list may not lose its only item, hence YWN_FAILED. Index 1 is simply out
  // of range.
  EXPECT_EQ(reg->RemoveItem(list, 0), YWN_FAILED);
  EXPECT_EQ(reg->RemoveItem(list, 1), YWN_BAD_INDEX);
}

TEST_F(ItemsTest, RemovingAnItemReleasesHandlesBelowIt) {
  const int32_t list = MakeList(2);
  reg->SetPosition(list, 1);
  int32_t below = -1;
  // Created below item 1, the current one, and left open on purpose.
  ASSERT_EQ(reg->CreateDomain(list, "Sous", &below), YWN_OK);
  ASSERT_EQ(reg->RemoveItem(list, 1), YWN_OK);
  // The removal went ahead despite the open handle and made it invalid. RemoveKey, by contrast,
  // refuses a key that is itself open.
  EXPECT_EQ(reg->CloseDomain(below), YWN_BAD_HANDLE);
}

// The change goes to every key below, each item of a list selected in turn:
// the lists below are left on their last item, and whatever the walk opens it
// closes again.
TEST_F(ItemsTest, SetAllChildDataModifyWalksEveryItemAndLeavesListsOnTheirLast) {
  int32_t haut = -1, list = -1, index = -1, m0 = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Haut", &haut), YWN_OK);
  ASSERT_EQ(reg->CreateDomain(haut, "L", &list), YWN_OK);
  reg->AddItem(list, &index);
  reg->AddItem(list, &index);
  for (int32_t i = 0; i < 3; ++i) {
    reg->SetPosition(list, i);
    reg->SetDataInteger(list, "", i);
    int32_t m = -1;
    ASSERT_EQ(reg->CreateDomain(list, "M", &m), YWN_OK);
    reg->AddItem(m, &index);
    for (int32_t j = 0; j < 2; ++j) {
      reg->SetPosition(m, j);
      // The values tell the items apart: the second item of "M" below item 2 holds 21.
      reg->SetDataInteger(m, "", 10 * i + j);
    }
    // Only the "M" of item 0 stays open, to see later where the walk leaves its position.
    if (i == 0) {
      m0 = m;
    } else {
      reg->CloseDomain(m);
    }
  }
  reg->SetDataInteger(haut, "P", 7);
  // Neither list starts on its last item, so finding them there afterwards shows that the walk
  // moved them: "L" from 1 to 2, the first "M" from 0 to 1.
  reg->SetPosition(list, 1);
  reg->SetPosition(m0, 0);

  ASSERT_EQ(reg->SetAllChildDataModify(DN_SETUP_HANDLE, "Haut", false), YWN_OK);
  EXPECT_EQ(CurrentValue(list), 2);
  EXPECT_EQ(CurrentValue(m0), 1);
  const auto modifiable = [this](int32_t handle, const char* path) {
    bool flag = false;
    EXPECT_EQ(reg->GetDataModify(handle, path, &flag), YWN_OK) << path;
    return flag;
  };
  // Gathers 11 flags in a fixed order: "Haut", "P", then for each of the three items of "L" the
  // item itself and the two items of its "M", so 2 + 3 * 3. It leaves "L" on its last item.
  const auto flags = [&] {
    std::vector<bool> all = {modifiable(DN_SETUP_HANDLE, "Haut"), modifiable(haut, "P")};
    for (int32_t i = 0; i < 3; ++i) {
      reg->SetPosition(list, i);
      all.push_back(modifiable(list, ""));
      int32_t m = -1;
      // "M" is looked up below the current item, so the position must be set first, or the same
      // "M" would be read three times.
      reg->OpenDomain(list, "M", &m);
      for (int32_t j = 0; j < 2; ++j) {
        reg->SetPosition(m, j);
        all.push_back(modifiable(m, ""));
      }
      reg->CloseDomain(m);
    }
    return all;
  };
  EXPECT_EQ(flags(), std::vector<bool>(11, false));

  // From the current item of a list: that item and what lies below it only;
  // the list stays on it.
  reg->SetPosition(list, 1);
  ASSERT_EQ(reg->SetAllChildDataModify(list, "", true), YWN_OK);
  // Asked before flags(), which moves the position.
  EXPECT_EQ(CurrentValue(list), 1);
  // The flags of item i begin at 2 + 3 * i, so those of item 1 are numbers 5 to 7, the only ones
  // set back to true.
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false, false, true, true, true, false, false, false}));
  EXPECT_EQ(reg->GetFirstError(), YWN_OK);

  // Every key the walks opened was closed again: once the test's handles
  // are closed, the next key opened takes the first number after the domains.
  for (const int32_t h : {m0, list, haut}) reg->CloseDomain(h);
  int32_t next = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Haut/P", &next), YWN_OK);
  // A key left open by a walk would still hold this number, and the next one opened would get a
  // higher one.
  EXPECT_EQ(next, DN_SETUP_HANDLE + 1);
  reg->CloseDomain(next);
}

TEST_F(ItemsTest, RemoveDataItem) {
  const int32_t list = MakeList(3);
  ASSERT_EQ(reg->RemoveDataItem(list, 1), YWN_OK);
  reg->SetPosition(list, 1);
  int32_t type = -1;
  reg->GetTypeData(list, "", &type);
  // The item loses its value but stays in the list. Had it been taken out, the old item 2 would
  // stand at index 1 with its integer.
  EXPECT_EQ(type, DR_NONE);
  EXPECT_EQ(reg->RemoveDataItem(list, 3), YWN_BAD_INDEX);
}

// Every operation that creates keys works under whichever item is current,
// the first included; only a list met on the path with more to follow refuses.
TEST_F(ItemsTest, CreatingUnderTheCurrentItemOfAList) {
  reg->SetDataInteger(DN_SETUP_HANDLE, "Source/Valeur", 3);
  // Each function gets the list with an item already selected and must make "Nouveau" directly
  // below that item.
  const struct {
    const char* name;
    int32_t (*create)(IDataRegistry* reg, int32_t list);
  } operations[] = {
      {"SetDataInteger", [](IDataRegistry* r, int32_t l) { return r->SetDataInteger(l, "Nouveau", 1); }},
      {"SetDataString", [](IDataRegistry* r, int32_t l) { return r->SetDataString(l, "Nouveau", "x"); }},
      {"SetDataFloat", [](IDataRegistry* r, int32_t l) { return r->SetDataFloat(l, "Nouveau/Sous", 1.5); }},
      {"SetDataModify", [](IDataRegistry* r, int32_t l) { return r->SetDataModify(l, "Nouveau", false); }},
      {"SetAllChildDataModify", [](IDataRegistry* r, int32_t l) { return r->SetAllChildDataModify(l, "Nouveau", true); }},
      {"CreateDomain",
       [](IDataRegistry* r, int32_t l) {
         // The only operation here that hands back an open handle, so it closes it itself.
         int32_t h = -1;
         const int32_t code = r->CreateDomain(l, "Nouveau", &h);
         r->CloseDomain(h);
         return code;
       }},
      {"CopyDomain", [](IDataRegistry* r, int32_t l) { return r->CopyDomain(DN_SETUP_HANDLE, "Source", l, "Nouveau"); }},
  };
  for (const auto& op : operations) {
    for (int32_t position : {0, 1, 2}) {
      const int32_t list = MakeList(3);
      ASSERT_EQ(reg->SetPosition(list, position), YWN_OK);
      EXPECT_EQ(op.create(reg, list), YWN_OK) << op.name << " at item " << position;
      // Must come before the loop below, which selects the other items.
      EXPECT_EQ(reg->ExistKey(list, "Nouveau"), YWN_OK) << op.name << " at item " << position;
      int32_t count = -1;
      for (int32_t other = 0; other < 3; ++other) {
        reg->SetPosition(list, other);
        reg->GetNbChildDomains(list, "", &count);
        // Exactly one direct child, and only below the chosen item. This holds for "Nouveau/Sous"
        // and for the copy too, which add their second key one level further down.
        EXPECT_EQ(count, other == position ? 1 : 0) << op.name << " at item " << position;
      }
      reg->CloseDomain(list);
      ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "L"), YWN_OK);
    }
  }
  // Through the list's name with more components to follow, creation is refused.
  const int32_t list = MakeList(2);
  // The second item makes "L" a list. A key with a single item, such as "Source" above, can be
  // passed through on a path.
  EXPECT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "L/Nouveau", 1), YWN_THROUGH_LIST);
  EXPECT_EQ(reg->SetDataModify(DN_SETUP_HANDLE, "L/Nouveau", true), YWN_THROUGH_LIST);
  EXPECT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, "Source", DN_SETUP_HANDLE, "L/Nouveau"), YWN_THROUGH_LIST);
  reg->CloseDomain(list);
}

class CopyTest : public RegistryTest {};

TEST_F(CopyTest, CopiesEveryTypeBothSlotsAndLists) {
  // Only its address matters: the copy must hold the same pointer.
  static int marker;
  const unsigned char block[3] = {9, 8, 7};
  reg->SetDataInteger(DN_SETUP_HANDLE, "A/Entier", 1);
  // The mode applies to the whole registry until it is changed. "Entier" gets 1 as its value and 2
  // as its default, and without the SelectValue below the other writes would go to the defaults as
  // well.
  reg->SelectDefaultValue();
  reg->SetDataInteger(DN_SETUP_HANDLE, "A/Entier", 2);
  reg->SelectValue();
  reg->SetDataCurrency(DN_SETUP_HANDLE, "A/Devise", 3.5);
  reg->SetDataBinary(DN_SETUP_HANDLE, "A/Bloc", block, sizeof block);
  reg->SetDataPointer(DN_SETUP_HANDLE, "A/Pointeur", &marker);
  reg->SetDataString(DN_SETUP_HANDLE, "A/Fige", "fixe");
  // Comes after the string is written, since a key that is not modifiable refuses a new value.
  reg->SetDataModify(DN_SETUP_HANDLE, "A/Fige", false);
  int32_t list = -1, index = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "A/Liste", &list);
  reg->AddItem(list, &index);
  reg->SetPosition(list, 1);
  reg->SetDataString(list, "Sous", "item 1");
  reg->CloseDomain(list);

  reg->SelectDefaultValue();
  // The source goes below the target under its own name, so "A" ends up as "Copie/Ici/A", and the
  // missing target path is made on the way.
  ASSERT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, "A", DN_SETUP_HANDLE, "Copie/Ici"), YWN_OK);
  bool valueSelected = false;
  reg->IsValueSelected(&valueSelected);
  // The copy began with the default selected and ends with the value selected. A caller that works
  // on defaults has to select them again after a copy.
  EXPECT_TRUE(valueSelected);

  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Copie/Ici/A/Entier"), 1);
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Copie/Ici/A/Entier"), 2);
  reg->SelectValue();
  double money = 0;
  EXPECT_EQ(reg->GetDataCurrency(DN_SETUP_HANDLE, "Copie/Ici/A/Devise", &money), YWN_OK);
  EXPECT_EQ(money, 3.5);
  unsigned char out[3] = {};
  EXPECT_EQ(reg->GetDataBinary(DN_SETUP_HANDLE, "Copie/Ici/A/Bloc", out, sizeof out), YWN_OK);
  EXPECT_EQ(out[2], 7);
  void* pointer = nullptr;
  reg->GetDataPointer(DN_SETUP_HANDLE, "Copie/Ici/A/Pointeur", &pointer);
  EXPECT_EQ(pointer, &marker);
  // Starts as true, so that a call that sets nothing cannot pass the check.
  bool modifiable = true;
  reg->GetDataModify(DN_SETUP_HANDLE, "Copie/Ici/A/Fige", &modifiable);
  EXPECT_FALSE(modifiable);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Copie/Ici/A/Fige"), "fixe");

  // The copy of a list is again a list of as many items.
  int32_t copied = -1, count = 0;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Copie/Ici/A/Liste", &copied), YWN_OK);
  reg->GetNbItems(copied, &count);
  EXPECT_EQ(count, 2);
  reg->SetPosition(copied, 1);
  EXPECT_EQ(ReadString(copied, "Sous"), "item 1");
  reg->CloseDomain(copied);
}

TEST_F(CopyTest, Refusals) {
  int32_t h = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "A/B", &h);
  reg->CloseDomain(h);
  reg->CreateDomain(DN_SETUP_HANDLE, "Cible/A", &h);
  reg->CloseDomain(h);
  // The first three targets are the source itself or lie below it, whether they exist or not.
  // "Cible" already holds an "A", which a copy does not merge with or replace.
  const struct {
    const char* source;
    const char* target;
    int32_t code;
  } cases[] = {
      {"A", "A/B", YWN_RECURSIVE_COPY},
      {"A", "A", YWN_RECURSIVE_COPY},
      {"A", "A/B/Nouveau", YWN_RECURSIVE_COPY},
      {"A", "Cible", YWN_KEY_EXISTS},
      {"Absent", "Cible", YWN_KEY_MISSING},
      {"A/B", "Cible/A", YWN_OK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, c.source, DN_SETUP_HANDLE, c.target), c.code)
        << c.source << " -> " << c.target;
  }
  // Only the last name of the source path is kept, so "A/B" copied into "Cible/A" gives
  // "Cible/A/B".
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Cible/A/B"), YWN_OK);
}

}  // namespace
}  // namespace ywn::test

namespace ywn::test {
namespace {

// The calls the report component makes to write a manual report: a list
// "RapportTemporaire" whose empty head is followed by one item per document.
TEST_F(ItemsTest, ReportTreeAsTheReportComponentWritesIt) {
  // The first visit creates the folders. The second finds them, removes the old report and writes
  // it again.
  for (int visit = 0; visit < 2; ++visit) {
    int32_t edition = -1, dossier = -1, rapport = -1;
    if (reg->OpenDomain(DN_SETUP_HANDLE, "Edition", &edition) != YWN_OK) {
      reg->CreateDomain(DN_SETUP_HANDLE, "Edition", &edition);
    }
    if (reg->OpenDomain(edition, "Dossier", &dossier) != YWN_OK) reg->CreateDomain(edition, "Dossier", &dossier);
    // Written on the first visit only. Reading it back at the end shows that replacing the report
    // leaves its sibling alone.
    if (visit == 0) reg->SetDataString(dossier, "SelectionRapport", "Rapport 1");
    if (reg->ExistKey(dossier, "RapportTemporaire") == YWN_OK) {
      // This works because the visit before closed its handle on the report. The keys inside were
      // set as not modifiable, which protects their values but does not prevent removal.
      ASSERT_EQ(reg->RemoveKey(dossier, "RapportTemporaire"), YWN_OK);
    }
    ASSERT_EQ(reg->CreateDomain(dossier, "RapportTemporaire", &rapport), YWN_OK);
    reg->CloseDomain(dossier);
    reg->CloseDomain(edition);
    const char* titles[] = {"Chapitre un", "Chapitre un", "Chapitre deux", "Chapitre deux"};
    for (int32_t document = 0; document < 4; ++document) {
      int32_t index = -1, chapitre = -1, identifiant = -1;
      ASSERT_EQ(reg->AddItem(rapport, &index), YWN_OK);
      EXPECT_EQ(index, document + 1);
      // "Chapitre" is created below the current item, so the new item has to be selected first, or
      // the next document would meet the "Chapitre" of the one before.
      reg->SetPosition(rapport, index);
      ASSERT_EQ(reg->CreateDomain(rapport, "Chapitre", &chapitre), YWN_OK);
      EXPECT_EQ(reg->SetDataString(chapitre, "Titre", titles[document]), YWN_OK);
      EXPECT_EQ(reg->SetDataBoolean(chapitre, "Presence", true), YWN_OK);
      ASSERT_EQ(reg->CreateDomain(chapitre, "Identifiant", &identifiant), YWN_OK);
      EXPECT_EQ(reg->SetDataInteger(identifiant, "Numero", document), YWN_OK);
      reg->CloseDomain(identifiant);
      reg->CloseDomain(chapitre);
      // Done once the document is complete, as its keys accept no new value afterwards. It covers
      // the current item only, so the next document can still be written.
      EXPECT_EQ(reg->SetAllChildDataModify(rapport, "", false), YWN_OK);
    }
    reg->CloseDomain(rapport);
  }
  const int32_t rapport = Open("Edition/Dossier/RapportTemporaire");
  int32_t count = 0;
  reg->GetNbItems(rapport, &count);
  // The empty head and four documents. Nine would mean that the second visit had added to the
  // first report.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(reg->ExistKey(rapport, "Chapitre"), YWN_KEY_MISSING);  // item 0 stays empty
  reg->SetPosition(rapport, 3);
  // Document d is item d + 1, so item 3 is document 2, with the third title and the number 2.
  EXPECT_EQ(ReadString(rapport, "Chapitre/Titre"), "Chapitre deux");
  EXPECT_EQ(ReadInteger(rapport, "Chapitre/Identifiant/Numero"), 2);
  EXPECT_EQ(reg->SetDataInteger(rapport, "Chapitre/Identifiant/Numero", 9), YWN_NOT_MODIFIABLE);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Edition/Dossier/SelectionRapport"), "Rapport 1");
  reg->CloseDomain(rapport);
}

}  // namespace
}  // namespace ywn::test

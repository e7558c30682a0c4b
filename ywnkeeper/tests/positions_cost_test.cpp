// Items and children reached by their position cost the same work whatever
// their number and whatever the order they are asked for in: the work of
// each walk below, counted at n and 2n keys, no more than doubles.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "suite/work_count.h"

namespace ywn::test {
namespace {

using suite::test::WorkOf;

class PositionsCostTest : public RegistryTest {
 protected:
  // A list "Liste" of n items, each holding a key Sous of two integers a
  // and b equal to its index.
  void MakeList(int n) {
    int32_t list = -1;
    ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Liste", &list), YWN_OK);
    for (int32_t i = 0; i < n; ++i) {
      int32_t index = 0;
      if (i > 0) {
        ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
      }
      ASSERT_EQ(reg->SetPosition(list, index), YWN_OK);
      ASSERT_EQ(reg->SetDataInteger(list, "Sous/a", i), YWN_OK);
      ASSERT_EQ(reg->SetDataInteger(list, "Sous/b", i), YWN_OK);
    }
    reg->CloseDomain(list);
  }
  // A key "Arbre" of n children k<i>, each holding the integers a and b.
  void MakeTree(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string child = "Arbre/k" + std::to_string(i);
      ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, (child + "/a").c_str(), i), YWN_OK);
      ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, (child + "/b").c_str(), i), YWN_OK);
    }
  }

  // Opens child `index` of "Arbre", checks it is k<index>, and opens its two children.
  void OpenChildAt(int32_t tree, int32_t index) {
    int32_t child = -1, grandchild = -1;
    ASSERT_EQ(reg->OpenChildDomainAt(tree, "", index, &child), YWN_OK);
    char name[32] = "";
    reg->GetDomainName(child, name, sizeof name);
    EXPECT_EQ(name, "k" + std::to_string(index));
    for (int32_t below = 1; below >= 0; --below) {
      ASSERT_EQ(reg->OpenChildDomainAt(child, "", below, &grandchild), YWN_OK);
      EXPECT_EQ(ReadInteger(grandchild, ""), index);
      reg->CloseDomain(grandchild);
    }
    reg->CloseDomain(child);
  }

  // Selects item `index` of the list and reads it.
  void ReadItemAt(int32_t list, int32_t index) {
    ASSERT_EQ(reg->SetPosition(list, index), YWN_OK);
    EXPECT_EQ(ReadInteger(list, "Sous/b"), index);
  }
};

// The orders of n positions.
std::vector<int32_t> Forward(int n) {
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  return order;
}
std::vector<int32_t> Backward(int n) {
  std::vector<int32_t> order = Forward(n);
  std::reverse(order.begin(), order.end());
  return order;
}
std::vector<int32_t> Shuffled(int n) {
  std::vector<int32_t> order = Forward(n);
  std::shuffle(order.begin(), order.end(), std::mt19937(20240611));
  return order;
}

struct Walk {
  const char* name;
  // Builds what the walk goes through, uncounted, for n keys.
  std::function<void(int)> build;
  // The walk whose work is counted.
  std::function<void(int)> walk;
};

TEST_F(PositionsCostTest, WorkGrowsLinearlyInEveryOrder) {
  const auto children = [this](std::vector<int32_t> (*order)(int)) {
    return [this, order](int n) {
      const int32_t tree = Open("Arbre");
      for (int32_t i : order(n)) OpenChildAt(tree, i);
      reg->CloseDomain(tree);
    };
  };
  const auto items = [this](std::vector<int32_t> (*order)(int)) {
    return [this, order](int n) {
      const int32_t list = Open("Liste");
      for (int32_t i : order(n)) ReadItemAt(list, i);
      reg->CloseDomain(list);
    };
  };
  const auto removed = [this, &children](std::vector<int32_t> (*order)(int)) {
    return [this, &children, order](int n) {
      children(Forward)(n);
      for (int32_t i : order(n)) reg->RemoveKey(DN_SETUP_HANDLE, ("Arbre/k" + std::to_string(i)).c_str());
    };
  };
  const auto tree = [this](int n) { MakeTree(n); };
  const auto list = [this](int n) { MakeList(n); };
  const Walk walks[] = {
      // The calls the report component makes to write a manual report: one
      // item per document, selected, filled and made read-only.
      {"a report written document by document", [](int) {},
       [this](int n) {
         int32_t rapport = -1;
         ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Edition/Dossier/RapportTemporaire", &rapport), YWN_OK);
         for (int32_t document = 0; document < n; ++document) {
           int32_t index = -1, chapitre = -1, identifiant = -1;
           ASSERT_EQ(reg->AddItem(rapport, &index), YWN_OK);
           ASSERT_EQ(reg->SetPosition(rapport, index), YWN_OK);
           ASSERT_EQ(reg->CreateDomain(rapport, "Chapitre", &chapitre), YWN_OK);
           reg->SetDataString(chapitre, "Titre", "Chapitre");
           reg->SetDataBoolean(chapitre, "Presence", true);
           ASSERT_EQ(reg->CreateDomain(chapitre, "Identifiant", &identifiant), YWN_OK);
           reg->SetDataInteger(identifiant, "Numero", document);
           reg->CloseDomain(identifiant);
           reg->CloseDomain(chapitre);
           ASSERT_EQ(reg->SetAllChildDataModify(rapport, "", false), YWN_OK);
         }
         reg->CloseDomain(rapport);
       }},
      {"the flag set on children of two children", tree,
       [this](int) { ASSERT_EQ(reg->SetAllChildDataModify(DN_SETUP_HANDLE, "Arbre", false), YWN_OK); }},
      {"the flag set on items of a child of two children", list,
       [this](int) { ASSERT_EQ(reg->SetAllChildDataModify(DN_SETUP_HANDLE, "", false), YWN_OK); }},
      {"children opened forwards", tree, children(Forward)},
      {"children opened backwards", tree, children(Backward)},
      {"children opened in a shuffled order", tree, children(Shuffled)},
      {"items selected forwards", list, items(Forward)},
      {"items selected backwards", list, items(Backward)},
      {"items selected in a shuffled order", list, items(Shuffled)},
      {"children removed from the first after a walk", tree, removed(Forward)},
      {"children removed from the last after a walk", tree, removed(Backward)},
      {"items removed from the last while read", list,
       [this](int n) {
         const int32_t list = Open("Liste");
         for (int32_t i = n - 1; i > 0; --i) {
           ReadItemAt(list, i);
           ASSERT_EQ(reg->RemoveItem(list, i), YWN_OK);
         }
         reg->CloseDomain(list);
       }},
  };
  constexpr int kKeys = 2000;
  for (const Walk& w : walks) {
    uint64_t work[2] = {};
    for (int size : {1, 2}) {
      const int n = kKeys * size;
      w.build(n);
      if (HasFatalFailure()) return;
      work[size - 1] = WorkOf([&] { w.walk(n); });
      if (HasFatalFailure()) return;
      TearDown();
      SetUp();
    }
    // Twice the keys, at most twice the work and a twentieth more; a walk
    // that went back to the first key at each step would do up to four
    // times the work.
    EXPECT_LE(work[1] * 20, work[0] * 42) << w.name << ": " << work[0] << " then " << work[1];
  }
}

}  // namespace
}  // namespace ywn::test

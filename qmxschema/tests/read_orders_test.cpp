// Reads of a list by index in the orders hosts ask, with look-ups of the
// first occurrence (Has, Get) between them, on a list that lies after
// another list: the nodes the kit visits grow as the list does, and each
// read gives the occurrence asked for.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "QMX_shapes/all.h"
#include "switch_guard.h"
#include "work_in_proportion.h"

using namespace QMX_shapes;

namespace {

// n labels, then n items numbered by their quantity, indented.
std::string LabelsThenItems(int count) {
    std::string text = "<qmx>";
    for (int i = 0; i < count; ++i) {
        text += "\n  <libelle>l" + std::to_string(i) + "</libelle>";
    }
    for (int i = 0; i < count; ++i) {
        text += "\n  <item code=\"OUI\"><quantity>" + std::to_string(i) + "</quantity></item>";
    }
    return text + "\n</qmx>";
}

int64_t Quantity(const Cshape_item_type& item) { return item.Getquantity().GetValue(); }

// Each order runs on a root of n labels then n items, and counts the reads
// that gave another item than the one asked for.
const SizedRun kReadOrders[] = {
    {"a presence test before each read",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         for (int i = 0; i < root.GetitemCount(); ++i) {
             wrong += root.Hasitem() && Quantity(root.GetitemAt(i)) == i ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
         EXPECT_EQ(root.GetitemCount(), n);
     }},
    {"each read followed by a read of the first",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         for (int i = 0; i < n; ++i) {
             wrong += Quantity(root.GetitemAt(i)) == i ? 0 : 1;
             wrong += Quantity(root.Getitem()) == 0 ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
     }},
    {"the count, an insert at the count, a presence test",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         for (int i = 0; i < n / 4; ++i) {
             const int count = root.GetitemCount();
             Cshape_item_type item;
             item.Addquantity(altova::CSchemaLong(int64_t{n} + i));
             root.InsertitemAt(item, count);
             wrong += root.Hasitem() ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
         EXPECT_EQ(root.GetitemCount(), n + n / 4);
         EXPECT_EQ(Quantity(root.GetitemAt(n + n / 4 - 1)), n + n / 4 - 1);
     }},
    {"a presence test before each read, from the last",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         for (int i = n - 1; i >= 0; --i) {
             wrong += root.Hasitem() && Quantity(root.GetitemAt(i)) == i ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
     }},
    {"the first removed, then a read of the last",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         for (int i = 0; i < n / 2; ++i) {
             root.RemoveitemAt(0);
             wrong += Quantity(root.GetitemAt(root.GetitemCount() - 1)) == n - 1 ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
         EXPECT_EQ(Quantity(root.Getitem()), n / 2);
     }},
    {"the walk by GetNext with a presence test before each step",
     [](Cshape_root_type& root, int n) {
         int wrong = 0;
         int i = 0;
         for (Cshape_item_type it = root.Getitem(); it.GetDOMNode() != nullptr; it = root.GetNextitem(it), ++i) {
             wrong += root.Hasitem() && Quantity(it) == i ? 0 : 1;
         }
         EXPECT_EQ(wrong, 0);
         EXPECT_EQ(i, n);
     }},
};

}  // namespace

TEST(ReadOrders, LookUpsOfTheFirstBetweenReadsVisitNodesInProportionToTheList) {
    SwitchGuard on(true);
    ExpectWorkInProportion(kReadOrders, LabelsThenItems, 1000);
}

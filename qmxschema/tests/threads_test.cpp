// The generated classes on several threads, at the sizes where the kit once
// crashed or read wrong values: an object made on one thread and filled on
// another while the first makes objects of its own, and two threads reading
// different members of one loaded document through objects of their own.
// Run under ThreadSanitizer by scripts/test tsan (suites named ...Threads).
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cetude_type.h"
#include "QMX_shapes/all.h"
#include "switch_guard.h"

using namespace QMX_shapes;
using QMX_mapping::Cbool_type;

namespace {

void AddItems(Cshape_root_type& root, int count) {
    for (int i = 0; i < count; ++i) {
        Cshape_item_type item;
        item.Addcode(Cbool_type(i % 2 == 0 ? "OUI" : "NON"));
        item.Addquantity(altova::CSchemaLong(int64_t{i}));
        root.Additem(item);
    }
}

// The occurrences walked one after the other that do not hold what AddItems gave.
int WrongItems(Cshape_root_type& root, int count) {
    int wrong = root.GetitemCount() == count ? 0 : 1;
    int i = 0;
    for (Cshape_item_type item = root.Getitem(); item.GetDOMNode() != nullptr;
         item = root.GetNextitem(item), ++i) {
        if (item.Getquantity().GetValue() != i ||
            item.Getcode().GetValue() != (i % 2 == 0 ? "OUI" : "NON")) {
            ++wrong;
        }
    }
    return wrong;
}

}  // namespace

TEST(BindingThreads, ObjectMadeHereFilledThereWhileThisThreadMakesItsOwn) {
    SwitchGuard on(true);
    constexpr int kElements = 20000;
    Cshape_root_type there;
    std::thread worker([&there] { AddItems(there, kElements); });
    Cshape_root_type here;
    AddItems(here, kElements);
    worker.join();
    EXPECT_EQ(WrongItems(there, kElements), 0);
    EXPECT_EQ(WrongItems(here, kElements), 0);
}

TEST(BindingThreads, TwoThreadsReadDifferentMembersOfOneLoadedDocument) {
    SwitchGuard on(true);
    constexpr int kEach = 1000;
    constexpr int kReads = 100000;  // per thread
    std::string text = "<qmx>";
    for (int i = 0; i < kEach; ++i) {
        text += "\n  <libelle>l" + std::to_string(i) + "</libelle>";
        text += "\n  <item code=\"OUI\"><quantity>" + std::to_string(i) + "</quantity></item>";
    }
    text += "\n</qmx>";
    QMX_mapping::CQMX_mappingDoc doc;
    xercesc::DOMNode* loaded = doc.LoadFromString(text);
    int wrong[2] = {0, 0};
    std::thread labels([&] {
        Cshape_root_type root(loaded);
        for (int read = 0; read < kReads; ++read) {
            const int i = read % kEach;
            wrong[0] += root.GetlibelleAt(i).GetValue() == "l" + std::to_string(i) ? 0 : 1;
        }
    });
    std::thread items([&] {
        Cshape_root_type root(loaded);
        for (int read = 0; read < kReads; ++read) {
            const int i = kEach - 1 - read % kEach;
            wrong[1] += root.GetitemAt(i).Getquantity().GetValue() == i ? 0 : 1;
        }
    });
    labels.join();
    items.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

// One study handed by value to two threads, each reading other members
// through its copy: a copy is an object of its own, and reads through copies
// of one object run at once on one loaded document.
TEST(BindingThreads, CopiesOfOneStudyHandedByValueToTwoThreads) {
    SwitchGuard on(true);
    constexpr int kReads = 100000;  // per thread and member
    QMX_mapping::CQMX_mappingDoc doc;
    QMX_mapping::Cetude_type etude(doc.LoadFromString(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<etude id=\"E1\">\n  <libelle>Étude de M. Dupont</libelle>\n  <conseiller_id>C1</conseiller_id>"
        "\n  <client_id>K1</client_id>\n  <commentaire>M1</commentaire>\n</etude>"));
    std::string wrong[2];
    auto note = [](std::string& wrongHere, const std::string& read, const std::string& expected) {
        if (read != expected && wrongHere.empty()) {
            wrongHere = "read \"" + read + "\" for \"" + expected + "\"";
        }
    };
    std::thread first(
        [&](QMX_mapping::Cetude_type mine) {
            for (int i = 0; i < kReads && wrong[0].empty(); ++i) {
                note(wrong[0], mine.Hasid() ? mine.Getid().GetValue() : "(none)", "E1");
                note(wrong[0], mine.Haslibelle() ? mine.Getlibelle().GetValue() : "(none)", "Étude de M. Dupont");
            }
        },
        etude);
    std::thread second(
        [&](QMX_mapping::Cetude_type mine) {
            for (int i = 0; i < kReads && wrong[1].empty(); ++i) {
                note(wrong[1], mine.Hasconseiller_id() ? mine.Getconseiller_id().GetValue() : "(none)", "C1");
                note(wrong[1], mine.Hasclient_id() ? mine.Getclient_id().GetValue() : "(none)", "K1");
                note(wrong[1], mine.Getcommentaire().GetValue(), "M1");
            }
        },
        etude);
    first.join();
    second.join();
    EXPECT_EQ(wrong[0], "");
    EXPECT_EQ(wrong[1], "");
}

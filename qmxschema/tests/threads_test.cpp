// The generated classes on several threads, at the sizes where the kit once
// crashed or read wrong values: an object made on one thread and filled on
// another while the first makes objects of its own, threads reading
// different members, and the same members, of one loaded document through
// objects of their own. Run under helgrind by scripts/test threads, and
// under ThreadSanitizer by scripts/test tsan (suites named ...Threads), which
// sees Xerces-C's reads of texts through the program's copy of them
// (xerces_text_stores.h).
#include <string>
#include <thread>
#include <vector>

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

// Copies of one root handed to several threads read the same members of one
// loaded document at once, by index and by walks (simple elements,
// attributes, mixed content), and save it through documents of their own:
// every value as the text was made, every saved text that text.
TEST(BindingThreads, ThreadsReadTheSameMembersOfOneLoadedDocumentAndSaveIt) {
    SwitchGuard on(true);
    constexpr int kEach = 100;
    constexpr int kRounds = 3;
    constexpr int kThreads = 4;
    auto code = [](int i) { return std::string(i % 3 == 0 ? "NON" : "OUI"); };
    std::string text = "<qmx>";
    for (int i = 0; i < kEach; ++i) {
        text += "<libelle>l&amp;" + std::to_string(i) + "</libelle>";
    }
    for (int i = 0; i < kEach; ++i) {
        text += "<item code=\"" + code(i) + "\"><quantity>" + std::to_string(i) + "</quantity></item>";
    }
    text += "<note lang=\"fr\">avant<item code=\"NON\"><quantity>-1</quantity></item><![CDATA[<apres>]]></note></qmx>";
    QMX_mapping::CQMX_mappingDoc doc;
    Cshape_root_type root(doc.LoadFromString(text));
    std::vector<std::string> wrong(kThreads);
    auto reader = [&](Cshape_root_type mine, int slot) {
        std::string& seen = wrong[static_cast<std::size_t>(slot)];
        auto check = [&seen](bool right, const std::string& what) {
            if (!right && seen.empty()) {
                seen = what;
            }
        };
        QMX_mapping::CQMX_mappingDoc saving;
        saving.SetRootElementName("", "qmx");
        for (int round = 0; round < kRounds && seen.empty(); ++round) {
            for (int j = 0; j < kEach; ++j) {
                const int i = (round + slot) % 2 == 0 ? j : kEach - 1 - j;
                check(mine.GetlibelleAt(i).GetValue() == "l&" + std::to_string(i), "libelle " + std::to_string(i));
                Cshape_item_type item = mine.GetitemAt(i);
                check(item.Getcode().GetValue() == code(i) && item.Getquantity().GetValue() == i,
                      "item " + std::to_string(i));
            }
            int walked = 0;
            for (Cshape_item_type item = mine.Getitem(); item.GetDOMNode() != nullptr;
                 item = mine.GetNextitem(item), ++walked) {
                check(item.Getcode().GetValue() == code(walked) && item.Getquantity().GetValue() == walked,
                      "the walk at " + std::to_string(walked));
            }
            check(walked == kEach, "the walk's length");
            Cshape_note_type note = mine.Getnote();
            check(note.Getlang().GetValue() == "fr" &&
                      static_cast<altova::CSchemaString>(note).GetValue() == "avant<apres>" &&
                      note.Getitem().Getquantity().GetValue() == -1,
                  "the note");
            check(saving.SaveToString(mine, false, false) == text, "the saved text");
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(reader, root, t);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], "") << "thread " << t;
    }
}

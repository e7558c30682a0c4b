// Reads and edits spread over many documents by one thread, each document in
// turn: the work the kit does (DOM nodes and copies looked at, not time)
// grows as the documents do, however many documents take turns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "altova/node.h"
#include "altova/work_count.h"

using namespace altova;

namespace {

// Twenty elements of another member first (the items lie past a walk near
// the start), then count indented items "<tag><i>".
std::string Items(int count, const std::string& tag) {
    std::string text = "<qmx>";
    for (int i = 0; i < 20; ++i) {
        text += "\n  <lead/>";
    }
    for (int i = 0; i < count; ++i) {
        text += "\n  <item>" + tag + std::to_string(i) + "</item>";
    }
    return text + "\n</qmx>";
}

struct Rotation {
    std::uint64_t work = 0;
    int wrong = 0;
};

// Every document holds count items. Round i visits the documents in turn:
// in each, the count, the round's item read at its index and replaced, a new
// item inserted after it, and an object built apart (in the thread's scratch
// document) appended. Afterwards every item is read back against a plain
// list of what each document should hold.
Rotation ReadAndEditInRotation(int documents, int count) {
    std::vector<std::unique_ptr<CDoc>> docs;
    std::vector<CNode> roots;
    std::vector<std::vector<std::string>> model(static_cast<std::size_t>(documents));
    for (int d = 0; d < documents; ++d) {
        const std::string tag = "d" + std::to_string(d) + "-";
        docs.push_back(std::make_unique<CDoc>());
        roots.emplace_back(docs.back()->LoadFromString(Items(count, tag)));
        for (int i = 0; i < count; ++i) {
            model[static_cast<std::size_t>(d)].push_back(tag + std::to_string(i));
        }
    }
    Rotation result;
    const std::uint64_t start = detail::WorkDone();
    for (int i = 0; i < count; ++i) {
        for (int d = 0; d < documents; ++d) {
            CNode& root = roots[static_cast<std::size_t>(d)];
            std::vector<std::string>& items = model[static_cast<std::size_t>(d)];
            const int at = 2 * i;  // the round's item: one was inserted in each round before
            result.wrong += root.ChildCountInternal(CNode::Element, "", "item") != count + i;
            result.wrong += CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "item", at)) !=
                            items[static_cast<std::size_t>(at)];
            const std::string replaced = "r" + std::to_string(i);
            root.InternalReplaceAt(CNode::Element, "", "item", at, replaced);
            items[static_cast<std::size_t>(at)] = replaced;
            const std::string inserted = "n" + std::to_string(i);
            root.InternalInsertAt(CNode::Element, "", "item", at + 1, inserted);
            items.insert(items.begin() + at + 1, inserted);
            CNode made;
            made.InternalAppend(CNode::Attribute, "", "round", std::to_string(i));
            root.InternalAppendNode("", "made", made);
        }
    }
    for (int d = 0; d < documents; ++d) {
        CNode& root = roots[static_cast<std::size_t>(d)];
        const std::vector<std::string>& items = model[static_cast<std::size_t>(d)];
        result.wrong += root.ChildCountInternal(CNode::Element, "", "item") != static_cast<int>(items.size());
        result.wrong += root.ChildCountInternal(CNode::Element, "", "made") != count;
        for (std::size_t i = 0; i < items.size(); ++i) {
            result.wrong += CNode::GetNodeTextValue(root.InternalGetAt(CNode::Element, "", "item", static_cast<int>(i))) !=
                            items[i];
        }
    }
    result.work = detail::WorkDone() - start;
    return result;
}

}  // namespace

// Five documents and the scratch document (one more than a thread once kept
// positions for), and twelve: at four times the items, at most six times the
// work (the records of the copies of objects built apart are looked over
// each time they double, which moves the work of one size by up to half).
TEST(KitDocumentsInRotation, ReadsAndEditsCostWorkInProportionToTheDocuments) {
    for (int documents : {5, 12}) {
        SCOPED_TRACE(std::to_string(documents) + " documents");
        const Rotation small = ReadAndEditInRotation(documents, 400);
        const Rotation large = ReadAndEditInRotation(documents, 1600);
        EXPECT_EQ(small.wrong, 0);
        EXPECT_EQ(large.wrong, 0);
        ASSERT_GT(small.work, 0u);
        EXPECT_LE(large.work, 4 * 1.5 * small.work) << small.work << " " << large.work;
    }
}

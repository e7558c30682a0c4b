// One original copied into other documents many times: what the copies cost,
// counted as work (the nodes and copies the kit looked at), not timed, and
// what reads of the original's document take meanwhile.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../src/document_holder.h"
#include "altova/doc.h"
#include "altova/node.h"
#include "altova/work_count.h"
#include "thread_signals.h"

using namespace altova;

namespace {

struct Work {
    std::uint64_t copier = 0;  // the copying thread's, for all its copies
    std::uint64_t reader = 0;  // this thread's, for all its reads
};

constexpr int kCopiesPerTarget = 64;

// count copies of one element of a loaded document, made by another thread
// (the original stays in its tree, so this thread's objects keep reading
// it), into one target document that stays, or into a new one every 64
// copies, the one before released. Then as many reads of the original through an object made before
// the copies, and through objects made after them, each checked.
Work CopiesOfOneOriginal(int count, bool targetStays) {
    CDoc source;
    CNode root(source.LoadFromString("<qmx><item code=\"x\"><v>1</v></item><other/></qmx>"));
    xercesc::DOMNode* original = root.InternalGetAt(CNode::Element, "", "item", 0);
    CNode before(original);
    Work work;
    std::thread copier([&] {
        auto target = std::make_unique<CDoc>();
        CNode into(target->LoadFromString("<t/>"));
        const std::uint64_t start = detail::WorkDone();
        for (int i = 0; i < count; ++i) {
            if (!targetStays && i % kCopiesPerTarget == 0 && i > 0) {
                // the last target goes (with the objects on it): a new one
                target = std::make_unique<CDoc>();
                into = CNode(target->LoadFromString("<t/>"));
            }
            CNode copied(original);
            into.InternalAppendNode("", "copy", copied);
        }
        work.copier = detail::WorkDone() - start;
        EXPECT_EQ(into.ChildCountInternal(CNode::Element, "", "copy"), targetStays ? count : (count - 1) % kCopiesPerTarget + 1);
    });
    copier.join();
    const std::uint64_t start = detail::WorkDone();
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        CNode now(original);
        for (CNode* reader : {&before, &now}) {
            wrong += reader->GetDOMNode() != original ||
                     CNode::GetNodeTextValue(reader->InternalGetAt(CNode::Attribute, "", "code", 0)) != "x";
        }
    }
    work.reader = detail::WorkDone() - start;
    EXPECT_EQ(wrong, 0);
    return work;
}

}  // namespace

// Each copy of one original, and each read of it after them, costs the same
// work at 4 000, 16 000 and 64 000 copies: no table of copies is walked
// whole at each copy or each read.
TEST(KitCopies, CopiesOfOneOriginalCostTheSameEach) {
    for (bool targetStays : {true, false}) {
        SCOPED_TRACE(targetStays ? "into a document that stays" : "into documents released as copies go on");
        const Work small = CopiesOfOneOriginal(4000, targetStays);
        const Work large = CopiesOfOneOriginal(64000, targetStays);
        const Work middle = CopiesOfOneOriginal(16000, targetStays);
        ASSERT_GT(small.copier, 0u);
        RecordProperty(targetStays ? "work_staying" : "work_going",
                       std::to_string(small.copier) + "/" + std::to_string(middle.copier) + "/" +
                           std::to_string(large.copier) + " copier, " + std::to_string(small.reader) + "/" +
                           std::to_string(middle.reader) + "/" + std::to_string(large.reader) + " reader");
        // per copy, the large runs within a margin of the small one
        EXPECT_LE(middle.copier, 4 * 1.5 * small.copier) << small.copier << " " << middle.copier;
        EXPECT_LE(large.copier, 16 * 1.5 * small.copier) << small.copier << " " << large.copier;
        EXPECT_LE(middle.reader, 4 * 1.5 * small.reader + 4) << small.reader << " " << middle.reader;
        EXPECT_LE(large.reader, 16 * 1.5 * small.reader + 16) << small.reader << " " << large.reader;
    }
}

// Once something was copied out of a loaded document, reads of it go on
// without its lock, as reads of one document on several threads do: through
// objects made after the copies, and through objects made before them once
// they have read since. Shown by holding the document's lock while another
// thread reads (a read that waits for it fails the test after the guard's
// time).
TEST(KitCopiesThreads, ReadsAfterACopyTakeNoLock) {
    CDoc source;
    CNode root(source.LoadFromString("<qmx><item code=\"x\"><v>1</v><v>2</v></item><item code=\"y\"/></qmx>"));
    xercesc::DOMNode* item = root.InternalGetAt(CNode::Element, "", "item", 0);
    test::Signal madeThere;
    test::Signal copied;
    test::Signal readOnce;
    test::Signal locked;
    test::Signal readThere;
    bool right = true;
    std::thread reader([&] {
        CNode early(item);  // made before the copies, on a thread that does not follow them
        madeThere.Set();
        copied.Wait();
        early.InternalGetAt(CNode::Element, "", "v", 0);  // a first read after them
        readOnce.Set();
        locked.Wait();
        for (int round = 0; round < 2; ++round) {
            CNode late(item);
            for (CNode* object : {&early, &late}) {
                right = right && object->ChildCountInternal(CNode::Element, "", "v") == 2 &&
                        object->InternalHasChild(CNode::Attribute, "", "code") &&
                        CNode::GetNodeTextValue(object->InternalGetAt(CNode::Element, "", "v", 1)) == "2" &&
                        object->InternalGetNextChild(CNode::Element, "", "v",
                                                     object->InternalGetFirstChild(CNode::Element, "", "v")) !=
                            nullptr &&
                        object->InternalGetElementValue().empty();
            }
        }
        readThere.Set();
    });
    madeThere.Wait();
    CDoc target;
    CNode into(target.LoadFromString("<t/>"));
    for (int i = 0; i < 3; ++i) {
        CNode copy(item);
        into.InternalAppendNode("", "copy", copy);
    }
    std::shared_ptr<detail::DocumentHolder> holder = detail::HolderOf(item);
    copied.Set();
    readOnce.Wait();
    bool read = false;
    {
        std::lock_guard<std::mutex> lock(holder->mutex);
        locked.Set();
        read = readThere.WaitFor(std::chrono::seconds(60));
    }
    EXPECT_TRUE(read) << "a read waited for the document's lock";
    reader.join();
    EXPECT_TRUE(right);
}

// The first documents of a process built on two threads at once. CTest runs
// this suite in a process of its own (one suite, one process), so its threads
// are the first of the process to make a document, insert a node, set an
// attribute, copy a tree into another document and save. The threads take
// each step in the same round: nothing but the kit orders what their first
// steps do in Xerces-C, which a race detector then sees (scripts/test
// threads).
#include <cstddef>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "altova/doc.h"
#include "altova/node.h"
#include "thread_signals.h"

using namespace altova;

namespace {

// What one thread builds: made on that thread (its objects in its own
// scratch document), then taken step by step.
struct Building {
    explicit Building(int slot) : tag("t" + std::to_string(slot)) {}

    const std::string tag;
    CNode built;
    CNode child;
    CNode note;
    CDoc doc;
    CNode root;
    std::string saved;
};

using Step = void (*)(Building&);
const Step kSteps[] = {
    [](Building& b) { b.built.InternalAppend(CNode::Element, "", "item", b.tag); },
    [](Building& b) { b.built.InternalAppend(CNode::Attribute, "", "n", b.tag); },
    [](Building& b) { b.built.InternalSetAttribute("m", "", b.tag); },
    [](Building& b) {
        b.child.InternalSetElementValue(b.tag);
        b.built.InternalAppendNode("", "child", b.child);
    },
    [](Building& b) {
        b.note.InternalAppend(CNode::CData, "", "", "c<" + b.tag);
        b.note.InternalAppend(CNode::ProcessingInstruction, "", "p", b.tag);
    },
    [](Building& b) { b.built.InternalAppendNode("", "note", b.note); },
    [](Building& b) { b.built.InternalAppend(CNode::Element, "urn:n", "x", b.tag); },
    [](Building& b) { b.built.InternalAppend(CNode::Attribute, "urn:n", "a", b.tag); },
    [](Building& b) { b.built.InternalInsertAt(CNode::Element, "", "item", 0, "first"); },
    [](Building& b) { b.built.InternalReplaceAt(CNode::Element, "", "item", 1, b.tag + b.tag); },
    [](Building& b) { b.built.InternalRemoveAt(CNode::Element, "", "item", 0); },
    [](Building& b) { b.root = CNode(b.doc.LoadFromString("<qmx/>")); },
    [](Building& b) { b.root.InternalAppendNode("", "built", b.built); },
    [](Building& b) {
        CDoc saving;
        saving.SetRootElementName("", "qmx");
        b.saved = saving.SaveToString(b.root, true, true);
    },
};
constexpr long kStepCount = static_cast<long>(std::size(kSteps));

}  // namespace

TEST(KitFirstUseThreads, TwoThreadsBuildTheFirstDocumentsAtOnce) {
    constexpr int kThreads = 2;
    test::Rounds rounds(kThreads);
    std::vector<std::string> saved(kThreads);
    std::vector<std::string> failures(kThreads);
    auto build = [&rounds, &saved, &failures](int slot) {
        std::string& failure = failures[static_cast<std::size_t>(slot)];
        Building building(slot);
        for (long step = 0; step < kStepCount; ++step) {
            rounds.Begin(slot, step);
            try {
                kSteps[step](building);
            } catch (const std::exception& e) {
                if (failure.empty()) {
                    failure = "step " + std::to_string(step) + ": " + e.what();
                }
            }
            rounds.End(slot, step);  // failed or not
        }
        saved[static_cast<std::size_t>(slot)] = building.saved;
    };
    std::vector<std::thread> threads;
    for (int slot = 0; slot < kThreads; ++slot) {
        threads.emplace_back(build, slot);
    }
    rounds.Run(kStepCount);
    for (std::thread& t : threads) {
        t.join();
    }
    for (int slot = 0; slot < kThreads; ++slot) {
        const std::string tag = "t" + std::to_string(slot);
        EXPECT_EQ(failures[static_cast<std::size_t>(slot)], "") << "thread " << slot;
        // the attribute in a namespace written with a prefix of its own
        EXPECT_EQ(saved[static_cast<std::size_t>(slot)],
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<qmx>\n"
                  "\t<built ns1:a=\"" + tag + "\" m=\"" + tag + "\" n=\"" + tag + "\" xmlns:ns1=\"urn:n\">\n"
                  "\t\t<item>" + tag + tag + "</item>\n"
                  "\t\t<child>" + tag + "</child>\n"
                  "\t\t<note><![CDATA[c<" + tag + "]]><?p " + tag + "?></note>\n"
                  "\t\t<x xmlns=\"urn:n\">" + tag + "</x>\n"
                  "\t</built>\n"
                  "</qmx>\n")
            << "thread " << slot;
    }
}

// The kit's objects on several threads: an object is used by one thread at a
// time; different objects, and reads of one loaded document through objects
// of their own, run on different threads at once. Run under ThreadSanitizer
// by scripts/test tsan (suites named ...Threads).
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>

#include "altova/doc.h"
#include "altova/node.h"

using namespace altova;

namespace {

std::string WrittenText(CNode& root) {
    CDoc doc;
    doc.SetRootElementName("", "qmx");
    return doc.SaveToString(root, false, false);
}

// count children, each with an attribute, a text and a placed child of its
// own, as a bottom-up build makes them.
void FillItems(CNode& parent, int count, const std::string& tag) {
    for (int i = 0; i < count; ++i) {
        CNode item;
        item.InternalAppend(CNode::Attribute, "", "n", tag + std::to_string(i));
        CNode value;
        value.InternalSetElementValue(std::to_string(i));
        item.InternalAppendNode("", "value", value);
        parent.InternalAppendNode("", "item", item);
    }
}

std::string ItemsText(int count, const std::string& tag) {
    std::string text = "<qmx>";
    for (int i = 0; i < count; ++i) {
        text += "<item n=\"" + tag + std::to_string(i) + "\"><value>" + std::to_string(i) + "</value></item>";
    }
    return text + "</qmx>";
}

}  // namespace

// Objects made on this thread (in its scratch document) are filled by
// another while this one makes and fills objects of its own; and objects made
// here are placed by the other thread into a document of its own.
TEST(KitThreads, ObjectsMadeOnOneThreadFilledOnAnother) {
    constexpr int kCount = 5000;
    CNode filledThere;
    std::vector<CNode> madeHere(50);
    for (std::size_t i = 0; i < madeHere.size(); ++i) {
        madeHere[i].InternalAppend(CNode::Attribute, "", "n", std::to_string(i));
    }
    CDoc otherDoc;
    std::string placedThere;
    std::thread worker([&] {
        FillItems(filledThere, kCount, "there");
        CNode root(otherDoc.LoadFromString("<qmx/>"));
        for (CNode& made : madeHere) {
            root.InternalAppendNode("", "made", made);
        }
        placedThere = WrittenText(root);
    });
    CNode filledHere;
    FillItems(filledHere, kCount, "here");
    worker.join();
    EXPECT_EQ(WrittenText(filledThere), ItemsText(kCount, "there"));
    EXPECT_EQ(WrittenText(filledHere), ItemsText(kCount, "here"));
    std::string made = "<qmx>";
    for (std::size_t i = 0; i < madeHere.size(); ++i) {
        made += "<made n=\"" + std::to_string(i) + "\"/>";
    }
    EXPECT_EQ(placedThere, made + "</qmx>");
}

// Two threads read different members of one loaded document, and a third the
// same members, each through objects of its own: by index forwards and
// backwards, counts, presence tests, attributes, and objects kept from the
// start. Meanwhile a fourth copies those same nodes into a document of its
// own: the readers' objects keep reading the loaded document.
TEST(KitThreads, ReadsOfOneLoadedDocumentThroughObjectsOfTheirOwn) {
    constexpr int kCount = 500;
    std::string text = "<qmx>";
    for (int i = 0; i < kCount; ++i) {
        text += "\n  <a k=\"a" + std::to_string(i) + "\">" + std::to_string(i) + "</a>";
        text += "\n  <b k=\"b" + std::to_string(i) + "\">" + std::to_string(-i) + "</b>";
    }
    text += "\n</qmx>";
    CDoc doc;
    xercesc::DOMNode* root = doc.LoadFromString(text);
    const xercesc::DOMDocument* loaded = root->getOwnerDocument();
    auto reader = [root, loaded](const std::vector<std::string>& members, int* wrong) {
        CNode mine(root);
        std::vector<CNode> kept;
        for (const std::string& member : members) {
            for (int i = 0; i < kCount; ++i) {
                kept.emplace_back(mine.InternalGetAt(CNode::Element, "", member, i));
            }
        }
        for (int round = 0; round < 40; ++round) {
            for (const std::string& member : members) {
                const int sign = member == "a" ? 1 : -1;
                if (mine.ChildCountInternal(CNode::Element, "", member) != kCount ||
                    !mine.InternalHasChild(CNode::Element, "", member)) {
                    ++*wrong;
                }
                for (int j = 0; j < kCount; ++j) {
                    const int i = round % 2 == 0 ? j : kCount - 1 - j;
                    CNode child(mine.InternalGetAt(CNode::Element, "", member, i));
                    if (CNode::GetNodeTextValue(child.GetDOMNode()) != std::to_string(sign * i) ||
                        CNode::GetNodeTextValue(child.InternalGetAt(CNode::Attribute, "", "k", 0)) !=
                            member + std::to_string(i)) {
                        ++*wrong;
                    }
                }
            }
            for (const CNode& held : kept) {
                if (held.GetDOMNode()->getOwnerDocument() != loaded) {
                    ++*wrong;
                }
            }
        }
    };
    int wrong[3] = {0, 0, 0};
    int copied = 0;
    std::thread first(reader, std::vector<std::string>{"a"}, &wrong[0]);
    std::thread second(reader, std::vector<std::string>{"b"}, &wrong[1]);
    std::thread third(reader, std::vector<std::string>{"b", "a"}, &wrong[2]);
    std::thread copier([root, &copied] {
        CNode source(root);
        CDoc mine;
        CNode target(mine.LoadFromString("<copies/>"));
        for (int i = 0; i < kCount; ++i) {
            CNode a(source.InternalGetAt(CNode::Element, "", "a", i));
            CNode b(source.InternalGetAt(CNode::Element, "", "b", i));
            target.InternalAppendNode("", "a", a);
            target.InternalAppendNode("", "b", b);
        }
        copied = target.ChildCountInternal(CNode::Element, "", "b");
    });
    first.join();
    second.join();
    third.join();
    copier.join();
    EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0);
    EXPECT_EQ(copied, kCount);
}

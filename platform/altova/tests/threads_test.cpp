// The kit's objects on several threads: an object is used by one thread at a
// time; different objects, and reads of one loaded document through objects
// of their own, run on different threads at once. Run under helgrind by
// scripts/test threads, and under ThreadSanitizer by scripts/test tsan
// (suites named ...Threads).
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>

#include "altova/doc.h"
#include "altova/node.h"
#include "xerces_text_stores.h"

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

// Copies of one object, each handed to a thread of its own, read one loaded
// document at once (a copy is an object of its own): four copies of the root
// read a member each, by index both ways, with counts, presence tests and
// attributes. Meanwhile copies of an object made before its node was copied
// into another document out of no tree (which every thread's objects
// follow), made by each thread at once, and copies of an object made before
// this thread copied its node out of its tree (which this thread's objects
// follow, so copies made here designate the copy) read their nodes.
TEST(KitThreads, CopiesOfOneObjectReadOnSeveralThreads) {
    constexpr int kCount = 40;
    constexpr int kRounds = 400;
    const std::string members[] = {"a", "b", "c", "d"};
    std::string text = "<qmx>";
    for (int i = 0; i < kCount; ++i) {
        for (const std::string& m : members) {
            text += "\n  <" + m + " k=\"" + m + std::to_string(i) + "\">" + m + std::to_string(i) + "</" + m + ">";
        }
    }
    text += "\n</qmx>";
    CDoc doc;
    CNode root(doc.LoadFromString(text));
    // An object built apart, with a child whose object is kept, placed into
    // the loaded document: the kept object follows the copy of its node.
    CNode apart;
    CNode kid;
    kid.InternalAppend(CNode::Attribute, "", "k", "kid");
    apart.InternalAppendNode("", "kid", kid);
    CNode early(root.InternalGetAt(CNode::Element, "", "a", 0));
    root.InternalAppendNode("", "apart", apart);
    // This thread copies a node that stays in its tree: its own objects made
    // before follow the copy (other threads' objects go on reading the node).
    CDoc other;
    CNode into(other.LoadFromString("<t/>"));
    CNode copied(root.InternalGetAt(CNode::Element, "", "a", 0));
    into.InternalAppendNode("", "a", copied);

    std::vector<std::string> wrong(4);
    auto reader = [&wrong, &kid](CNode mine, CNode earlyCopy, const std::string& member, int slot) {
        const CNode kidCopy = kid;  // copies of one object made on every thread at once
        std::string& seen = wrong[static_cast<std::size_t>(slot)];
        auto check = [&seen, &member](bool right, const std::string& what) {
            if (!right && seen.empty()) {
                seen = "member " + member + ": " + what;
            }
        };
        for (int round = 0; round < kRounds && seen.empty(); ++round) {
            try {
                check(mine.ChildCountInternal(CNode::Element, "", member) == kCount, "count");
                check(mine.InternalHasChild(CNode::Element, "", member), "presence");
                for (int j = 0; j < kCount; ++j) {
                    const int i = round % 2 == 0 ? j : kCount - 1 - j;
                    const std::string expected = member + std::to_string(i);
                    CNode child(mine.InternalGetAt(CNode::Element, "", member, i));
                    const std::string read = CNode::GetNodeTextValue(child.GetDOMNode());
                    check(read == expected, "index " + std::to_string(i) + " read '" + read + "'");
                    check(child.InternalHasChild(CNode::Attribute, "", "k") &&
                              CNode::GetNodeTextValue(child.InternalGetAt(CNode::Attribute, "", "k", 0)) == expected,
                          "attribute at index " + std::to_string(i));
                }
                check(CNode::GetNodeTextValue(kidCopy.InternalGetAt(CNode::Attribute, "", "k", 0)) == "kid",
                      "the object that follows a copy");
                check(CNode::GetNodeTextValue(earlyCopy.GetDOMNode()) == "a0", "the object made before a copy");
            } catch (const CAltovaException& e) {
                check(false, e.GetInfo());
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back(reader, root, early, members[t], static_cast<int>(t));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const std::string& w : wrong) {
        EXPECT_EQ(w, "");
    }
    // this thread's objects made before its copy designate the copy
    EXPECT_EQ(early.GetDOMNode()->getOwnerDocument(), into.GetDOMNode()->getOwnerDocument());
    EXPECT_EQ(kid.GetDOMNode()->getOwnerDocument(), root.GetDOMNode()->getOwnerDocument());
}

// Several threads read one loaded document at once, each through objects of
// its own (copies of one root object), and save it: the texts of elements,
// attributes, CDATA sections and processing instructions, mixed content,
// comments (written by the save), by index both ways and by walks. Each
// value is checked against the records the text was made from, and each
// saved text against that text. A read of a text writes nothing another
// reader reads or writes (ThreadSanitizer sees Xerces's reads of texts
// through this program's copy of them).
TEST(KitThreads, TextsOfOneLoadedDocumentReadAndSavedOnSeveralThreads) {
    constexpr int kCount = 150;
    constexpr int kRounds = 4;
    constexpr int kThreads = 4;
    struct Record {
        std::string a, b, v, text, cdata, instruction, comment, inner, tail;
    };
    std::vector<Record> records;
    std::string text = "<qmx>";
    for (int i = 0; i < kCount; ++i) {
        const std::string n = std::to_string(i);
        records.push_back({"a" + n, "b&" + n, "v" + n, "t" + n, "c<" + n, "p" + n, "k" + n, "e" + n, "u" + n});
        const Record& r = records.back();
        text += "<r a=\"" + r.a + "\" b=\"b&amp;" + n + "\"><v>" + r.v + "</v><m>" + r.text + "<![CDATA[" + r.cdata +
                "]]><?p " + r.instruction + "?><!--" + r.comment + "--><e>" + r.inner + "</e>" + r.tail + "</m></r>";
    }
    text += "</qmx>";
    CDoc doc;
    CNode root(doc.LoadFromString(text));

    std::vector<std::string> wrong(kThreads);
    std::vector<std::uint64_t> textReads(kThreads);
    auto reader = [&records, &text, &wrong, &textReads](CNode mine, int slot) {
        std::string& seen = wrong[static_cast<std::size_t>(slot)];
        auto check = [&seen](bool right, const std::string& what) {
            if (!right && seen.empty()) {
                seen = what;
            }
        };
        CDoc saving;
        saving.SetRootElementName("", "qmx");
        try {
            for (int round = 0; round < kRounds && seen.empty(); ++round) {
                check(mine.ChildCountInternal(CNode::Element, "", "r") == kCount, "count");
                for (int j = 0; j < kCount; ++j) {
                    const int i = (round + slot) % 2 == 0 ? j : kCount - 1 - j;
                    const Record& expected = records[static_cast<std::size_t>(i)];
                    const std::string at = " at " + std::to_string(i);
                    CNode r(mine.InternalGetAt(CNode::Element, "", "r", i));
                    check(CNode::GetNodeTextValue(r.InternalGetAt(CNode::Attribute, "", "a", 0)) == expected.a,
                          "attribute a" + at);
                    check(CNode::GetNodeTextValue(r.InternalGetAt(CNode::Attribute, "", "b", 0)) == expected.b,
                          "attribute b" + at);
                    check(CNode::GetNodeTextValue(r.InternalGetAt(CNode::Element, "", "v", 0)) == expected.v,
                          "element v" + at);
                    CNode m(r.InternalGetAt(CNode::Element, "", "m", 0));
                    check(m.InternalGetElementValue() == expected.text + expected.cdata + expected.tail,
                          "the element value of m" + at);
                    check(CNode::GetNodeTextValue(m.GetDOMNode()) ==
                              expected.text + expected.cdata + expected.inner + expected.tail,
                          "the text of m" + at);
                    check(CNode::GetNodeTextValue(m.InternalGetAt(CNode::Text, "", "", 1)) == expected.tail,
                          "the second text of m" + at);
                    check(CNode::GetNodeTextValue(m.InternalGetAt(CNode::CData, "", "", 0)) == expected.cdata,
                          "the CDATA section of m" + at);
                    check(CNode::GetNodeTextValue(m.InternalGetAt(CNode::ProcessingInstruction, "", "p", 0)) ==
                              expected.instruction,
                          "the processing instruction of m" + at);
                }
                int walked = 0;
                for (xercesc::DOMNode* r = mine.InternalGetFirstChild(CNode::Element, "", "r"); r != nullptr;
                     r = mine.InternalGetNextChild(CNode::Element, "", "r", r), ++walked) {
                    CNode held(r);
                    check(walked < kCount && CNode::GetNodeTextValue(held.InternalGetAt(CNode::Element, "", "v", 0)) ==
                                                 records[static_cast<std::size_t>(walked)].v,
                          "the walk at " + std::to_string(walked));
                }
                check(walked == kCount, "the walk's length");
                check(saving.SaveToString(mine, false, false) == text, "the saved text");
            }
        } catch (const CAltovaException& e) {
            check(false, e.GetInfo());
        }
        textReads[static_cast<std::size_t>(slot)] = altova::test::TextReadsOnThisThread();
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
        // the texts were read through the accessors ThreadSanitizer sees
        EXPECT_GT(textReads[static_cast<std::size_t>(t)], 0u) << "thread " << t;
    }
}

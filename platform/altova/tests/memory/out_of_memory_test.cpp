// Objects let go of while memory runs out. This program replaces operator
// new: while armed, every allocation fails with std::bad_alloc. Letting go of
// an object runs destructors, which must not need memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "altova/node.h"

// Xerces-C keeps what it allocated before running out; leaks are not the
// business of a program that makes it run out.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

bool g_armed = false;

void* Allocate(std::size_t size) {
    if (g_armed) {
        throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using altova::CNode;

// A built object never placed in a document, and an object taken out of its
// tree, each with members below: both are let go of with no memory left.
TEST(KitOutOfMemory, ObjectsApartFromAnyTreeAreLetGoOfWithNoMemoryLeft) {
    {
        CNode built;
        built.InternalAppend(CNode::Attribute, "", "id", "A1");
        built.InternalAppend(CNode::Element, "", "item", "one");
        built.InternalAppend(CNode::Element, "", "item", "two");
        g_armed = true;
    }
    g_armed = false;

    CNode parent;
    {
        CNode child;
        child.InternalAppend(CNode::Element, "", "item", "one");
        parent.InternalAppendNode("", "child", child);
        parent.InternalRemove(child);
        g_armed = true;
    }
    g_armed = false;
    EXPECT_EQ(parent.ChildCountInternal(CNode::Element, "", "child"), 0);
}

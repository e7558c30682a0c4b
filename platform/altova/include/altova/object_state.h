// What one object of the kit holds by value (internal to the kit: only the
// kit's own code reads or writes these; laid out here because every object
// holds them, and copies of an object are made by the caller's code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace altova::detail {

struct DocumentHolder;

// The node an object designates and the holder that keeps its document
// alive, with where the object stands among the copies of nodes made out of
// that document into others (which the object may have to follow: see
// DocumentHolder::Forward).
struct Designation {
    xercesc::DOMNode* node = nullptr;
    std::shared_ptr<DocumentHolder> holder;
    // Copies numbered up to since were made before the object designated
    // node: they do not concern it.
    std::uint64_t since = 0;
    // The copies up to looked were looked at for this object on the thread
    // numbered lookedThread, and none was its to follow (0: none looked at).
    std::uint64_t looked = 0;
    std::uint64_t lookedThread = 0;
};

// What the object's own reads found last. Kept and trusted by the kit's
// read memory alone: src/read_memory.h tells what it holds, for what, and
// what makes it forget.
struct ObjectReads {
    static constexpr std::size_t kNamed = 32;
    // Where the member was looked up: the document (0: nothing kept), its
    // count of changes then, and the object's node.
    std::uint64_t serial = 0;
    int changes = 0;
    const xercesc::DOMNode* parent = nullptr;
    // The member: its kind, and its namespace then its name in names.
    int kind = -1;
    std::uint8_t nsSize = 0;
    std::uint8_t nameSize = 0;
    char16_t names[kNamed];  // written before it is read, never copied
    // What was found: the occurrence at index (-1: none kept; node null:
    // there is none there), and the number of occurrences (-1: not known).
    int index = -1;
    xercesc::DOMNode* node = nullptr;
    int count = -1;
    // The attribute read last, of the object's node in that document (0: none).
    std::uint64_t attributeSerial = 0;
    const xercesc::DOMNode* attributeOwner = nullptr;
    xercesc::DOMAttr* attribute = nullptr;
};

// A default-constructed object's node, shared by the object and its copies
// until the last of them goes (src/document_holder.h).
struct MadeApart;

}  // namespace altova::detail

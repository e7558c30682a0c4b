// The limits the kit puts on the documents it loads, counted the same way by
// the look over the bytes before parsing and by the writer, so that the
// writer refuses what the loader would (internal).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace altova::detail {

// Far above what the kit's schemas produce.
inline constexpr int kMaxDepth = 50000;  // elements nested in one another
inline constexpr int kMaxAttributesPerElement = 1000;  // namespace declarations included
// In a document that uses namespaces, Xerces looks each name up through
// every open element: there, the sum over the elements of their depth times
// one plus their attributes is kept within this base plus so much per byte
// of the document, so that parsing time stays linear in the size (a bare
// chain of elements under a namespace declaration goes about 23 000 deep
// unindented). A document without namespaces is parsed without namespace
// processing, in linear time at any depth.
inline constexpr unsigned long long kNestingWorkBase = 1ULL << 28;
inline constexpr unsigned long long kNestingWorkPerByte = 64;

// Counts the elements of one document as their tags come, in document order.
class LimitCount {
public:
    // A start tag (empty: an empty-element tag) with that many attributes.
    // Gives the limit it goes beyond, or an empty text.
    std::string Element(bool empty, int attributes);
    // An end tag.
    void End() { --m_depth; }
    // A name with a prefix, or a namespace declaration (the parser then
    // processes namespaces).
    void UsesNamespaces() { m_namespaces = true; }
    bool Namespaces() const { return m_namespaces; }
    // For a document of size bytes that uses namespaces, the limit its
    // elements so far go beyond, or an empty text.
    std::string Work(std::size_t size) const;

private:
    int m_depth = 0;
    unsigned long long m_work = 0;
    bool m_namespaces = false;
};

// Whether a name written in a tag makes the parser process namespaces: a
// colon, or "xmlns" (the look over the bytes applies the same rule to the
// text of a tag outside its quoted values).
bool UsesNamespaces(std::u16string_view name);

}  // namespace altova::detail
